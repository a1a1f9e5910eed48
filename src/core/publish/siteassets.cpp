/*
 * Holds the stylesheet and the search script as raw string literals, returned as views of static
 * storage that stay valid for the whole run. Both depend on markup made elsewhere: the selectors
 * and element ids must match those the pages are written with. The script also needs the
 * topicraftWords object to be loaded before it runs.
 */
#include "core/publish/siteassets.h"

namespace topicraft::publish {

// Two rules carry behaviour rather than looks. An aside whose id begins with "popup-" is hidden
// until the address names it as the target, so a plain link opens it without script. The skip link
// lies off the left edge and comes into view only on keyboard focus.
std::string_view siteStylesheet() {
    return R"css(html { font-family: "Segoe UI", Tahoma, Arial, sans-serif; line-height: 1.45; }
body { margin: 0; color: #1a1a1a; background: #fff; }
a { color: #0645ad; }
a:focus, summary:focus, button:focus, input:focus { outline: 0.15em solid #e07000; outline-offset: 0.1em; }
.skip { position: absolute; left: -100em; }
.skip:focus { left: 0.5em; top: 0.5em; background: #fff; padding: 0.3em 0.6em; z-index: 10; }
header.site { display: flex; flex-wrap: wrap; align-items: center; gap: 0.5em 1.5em; padding: 0.6em 1em; background: #e8eef7; border-bottom: 0.0625em solid #b8c6dc; }
header.site .help-title { font-size: 1.25rem; font-weight: bold; text-decoration: none; color: #1a1a1a; }
header.site nav { display: flex; flex-wrap: wrap; align-items: center; gap: 0.5em 1em; }
form.search { display: inline-flex; gap: 0.4em; align-items: center; }
form input, form button { font-size: 1rem; }
.nonscrolling { position: sticky; top: 0; background: #f4f6f0; border-bottom: 0.0625em solid #c8d0b8; padding: 0.2em 1em; z-index: 5; }
main { padding: 0.5em 1em 1em; max-width: 50em; }
main h1, .nonscrolling h1 { font-size: 1.5rem; margin: 0.4em 0; }
main h2 { font-size: 1.15rem; margin: 0.8em 0 0.2em; }
main p { margin: 0.3em 0; }
main aside[id^="popup-"] { border: 0.0625em solid #999; background: #ffffe8; padding: 0.4em 0.8em; margin: 0.8em 0; }
main aside[id^="popup-"] h2 { margin-top: 0.2em; }
main aside[id^="popup-"]:not(:target) { display: none; }
nav.browse { display: flex; justify-content: space-between; gap: 1em; padding: 0.5em 1em; border-top: 0.0625em solid #ccc; max-width: 50em; }
nav.browse a[rel="next"] { margin-left: auto; }
footer { padding: 0.5em 1em; color: #555; font-size: 0.875rem; border-top: 0.0625em solid #ddd; }
ul.tree, ul.tree ul { list-style: none; padding-left: 1.2em; }
ul.tree { padding-left: 0; }
ul.tree summary { cursor: pointer; font-weight: bold; }
ul.tree li { margin: 0.15em 0; }
ul.keywords { list-style: none; padding-left: 0; }
ul.keywords ul { list-style: none; padding-left: 1.5em; }
ul.keywords li { margin: 0.1em 0; }
.letters a { margin-right: 0.4em; }
#search-results li { margin: 0.3em 0; }
)css";
}

// Each asked word collects the pages of the known words it begins, and the sets are then
// intersected: if "print" gives pages 1 and 3 and "pa" gives 3 and 4, only 3 is left. Object keys
// are strings, so they go through Number and a numeric sort, or page 10 would come before page 2.
// An empty query ends before the status is set. Titles go in as textContent, so markup in them
// shows as text.
std::string_view siteSearchScript() {
    return R"js("use strict";
(function () {
  var results = document.getElementById("search-results");
  var status = document.getElementById("search-status");
  var note = document.getElementById("search-note");
  if (!results || !status || typeof topicraftWords === "undefined") return;
  if (note) note.hidden = true;
  var query = new URLSearchParams(window.location.search).get("q") || "";
  var field = document.getElementById("search-q");
  if (field) field.value = query;
  var asked = query.toLocaleLowerCase().split(/[^\p{L}\p{N}]+/u).filter(function (w) { return w.length > 0; });
  if (asked.length === 0) return;
  var words = Object.keys(topicraftWords.words);
  var found = null;
  asked.forEach(function (w) {
    var pages = {};
    words.forEach(function (known) {
      if (known.lastIndexOf(w, 0) === 0)
        topicraftWords.words[known].forEach(function (p) { pages[p] = true; });
    });
    if (found === null) { found = pages; return; }
    var both = {};
    Object.keys(found).forEach(function (p) { if (pages[p]) both[p] = true; });
    found = both;
  });
  var hits = Object.keys(found || {}).map(Number).sort(function (a, b) { return a - b; });
  status.textContent = hits.length === 0 ? status.getAttribute("data-none")
    : status.getAttribute("data-count").replace("%d", String(hits.length));
  hits.forEach(function (p) {
    var page = topicraftWords.pages[p];
    var item = document.createElement("li");
    var link = document.createElement("a");
    link.href = page[0];
    link.textContent = page[1];
    item.appendChild(link);
    results.appendChild(item);
  });
})();
)js";
}

} // namespace topicraft::publish
