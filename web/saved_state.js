// Where the person left off: the settings and the game in progress, kept
// in the browser's local storage as they change, so that the page opened
// anew without a link (from the home screen, a new tab) goes on from
// there. What a link holds is kept as that link's search string and read
// back through url_state.js like any link, so a stored game is checked as
// a link's is; the settings no link holds (the analysis's number of best
// moves, move numbers) are kept beside it. A link with a game or a setting
// wins over what is kept.

import { isGameLink } from "./url_state.js";

const STORAGE_KEY = "vantrel.last";

export class SavedState {
  #storage;
  #written = null;

  // storage: a Storage (localStorage), or null where the browser has none
  // for this page; then nothing is kept.
  constructor(storage) {
    this.#storage = storage;
  }

  // {search, lines, numbers} as last saved, or null; a record that is not
  // one (another program's, a damaged one) is null.
  load() {
    let record = null;
    try {
      record = JSON.parse(this.#storage?.getItem(STORAGE_KEY) ?? "null");
    } catch {
      return null;
    }
    if (typeof record?.search !== "string") return null;
    return {
      search: record.search,
      lines: Number.isInteger(record.lines) ? record.lines : null,
      numbers: record.numbers === true,
    };
  }

  // Keeps {search, lines, numbers}; a full or refused storage keeps nothing
  // and the page goes on.
  save({ search, lines, numbers }) {
    const text = JSON.stringify({ search, lines, numbers });
    if (text === this.#written || !this.#storage) return;
    try {
      this.#storage.setItem(STORAGE_KEY, text);
      this.#written = text;
    } catch {
      // Private browsing or a full quota: the link still holds the game.
    }
  }
}

// The search string the page starts from: the address's own when it is a
// link to a game (any setting or position), else the one kept, if any.
export function startingSearch(search, saved) {
  return isGameLink(search) || saved === null ? search : saved.search;
}
