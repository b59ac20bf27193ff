// Installing the page and playing it offline: registers the site's service
// worker (service_worker.js, written by the build), which keeps every file
// of the site after the first visit. When a newer version of the site has
// been installed while this page is open, onUpdate() is called: the page
// opened or reloaded after that is the new version.

const WORKER_URL = "service_worker.js";

export function keepOffline(onUpdate) {
  // Absent where the page is not a secure context (plain http other than
  // localhost, a file): the page works as before, online only.
  const container = navigator.serviceWorker;
  if (!container) return;
  // The first worker taking over a page loaded from the network is no update.
  const updating = container.controller !== null;
  container.addEventListener("controllerchange", () => {
    if (updating) onUpdate();
  });
  // After the page's own loads, which the worker's copying would slow.
  const register = () => container.register(WORKER_URL).catch(() => {});
  if (document.readyState === "complete") register();
  else window.addEventListener("load", register, { once: true });
}
