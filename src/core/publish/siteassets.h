#pragma once
// The files every site holds the same: its stylesheet and its search
// script. The script is the site's only JavaScript; every other page works
// without it.

#include <string_view>

namespace topicraft::publish {

// Sizes in rem and em only, so that the reader's text size scales the page.
std::string_view siteStylesheet();
// Reads the words list (site-words.js) and the query "?q=" of the search
// page, and lists the topics that hold every word asked for (a word of the
// query matches the words it begins).
std::string_view siteSearchScript();

} // namespace topicraft::publish
