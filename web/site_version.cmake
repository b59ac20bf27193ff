# Writes the site's service worker (run with cmake -P by the browser build
# once the engine and the page's files are in the site folder): the list of
# the site's files and a version made from their contents, so that each
# build that changes any of them publishes a new worker, and a page kept
# offline picks up the new version. Arguments: -DSITE_DIR, -DFILES (names
# joined by "|"), -DTEMPLATE, -DOUTPUT.
string(REPLACE "|" ";" names "${FILES}")
list(SORT names)
set(digests "")
set(quoted "")
foreach(name ${names})
  file(SHA256 "${SITE_DIR}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND quoted "\"${name}\"")
endforeach()
string(SHA256 whole "${digests}")
# Twelve hexadecimal digits tell builds apart.
string(SUBSTRING "${whole}" 0 12 VANTREL_SITE_VERSION)
list(JOIN quoted ", " VANTREL_SITE_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
