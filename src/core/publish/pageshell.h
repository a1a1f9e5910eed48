#pragma once
// What every page of the site shares around its own text: the document
// head, the help title (a link to the contents) and the site's navigation
// with the search form, the topic's browse sequence as previous and next
// links, and the copyright at the foot. Topic pages, the contents, the index
// and the search page all come out of it, so every page looks and links the
// same.

#include <string>
#include <string_view>

namespace topicraft::publish {

// The site's own files beside the topic pages. No page stem of a context
// string can take these names, in any letter case ("-" is followed by two
// hexadecimal digits there), except the contents page, whose name browsers
// and servers look for.
namespace sitefile {
inline constexpr std::string_view kContents = "index.html";
inline constexpr std::string_view kIndex = "keyword-index.html";
inline constexpr std::string_view kSearch = "search-topics.html";
inline constexpr std::string_view kStyle = "site-style.css";
inline constexpr std::string_view kScript = "site-search.js";
inline constexpr std::string_view kWords = "site-words.js";
} // namespace sitefile

struct PageLinkTo {
    std::string href;  // empty: no such neighbour
    std::string title; // UTF-8
};

struct PageParts {
    std::string title;                 // UTF-8, for the document's title
    std::string_view nonScrollingHtml; // shown above the text, staying in view
    std::string_view bodyHtml;
    PageLinkTo previous, next; // the browse sequence
    // The search page's script and its word list.
    bool searchScript = false;
};

class PageShell {
public:
    // Title and copyright as the folder's HelpGenOptions hold them (ANSI).
    PageShell(std::string_view helpTitle, std::string_view copyright);

    std::string page(const PageParts& parts) const;
    const std::string& helpTitle() const { return m_title; }

private:
    std::string m_title;     // UTF-8
    std::string m_copyright; // escaped
    std::string m_header;    // the part before the page's own
};

} // namespace topicraft::publish
