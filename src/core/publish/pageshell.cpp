#include "core/publish/pageshell.h"

#include "core/base/ansi.h"
#include "core/base/stringtable.h"
#include "core/publish/htmlescape.h"
#include "core/publish/sitetext.h"

namespace topicraft::publish {

namespace {

std::string text(int id) {
    return escapeHtml(StringTable::text(id));
}

std::string link(std::string_view href) {
    return escapeHtml(href);
}

} // namespace

// m_title stays plain UTF-8 and is escaped at each use; m_copyright is HTML already and must not
// be escaped again. The header reads m_title, which is initialised before the body runs.
PageShell::PageShell(std::string_view helpTitle, std::string_view copyright)
    : m_title(ansi::toUtf8(helpTitle)), m_copyright(htmlEscaped(copyright)) {
    // The skip link's "#text" is the id of the main element in page(); rename both together. The
    // form sends its field as "q", so a search opens the search page with "?q=" and the words.
    m_header =
        "<body>\n<a class=\"skip\" href=\"#text\">" + text(msg::SiteSkipToText) +
        "</a>\n<header class=\"site\">\n<a class=\"help-title\" href=\"" +
        link(sitefile::kContents) + "\">" + escapeHtml(m_title) + "</a>\n<nav aria-label=\"" +
        text(msg::SiteContents) + "\">\n<a href=\"" + link(sitefile::kContents) + "\">" +
        text(msg::SiteContents) + "</a>\n<a href=\"" + link(sitefile::kIndex) + "\">" +
        text(msg::SiteIndex) + "</a>\n<form class=\"search\" action=\"" + link(sitefile::kSearch) +
        "\" method=\"get\" role=\"search\">\n<label for=\"site-q\">" + text(msg::SiteSearchLabel) +
        "</label>\n<input id=\"site-q\" name=\"q\" type=\"search\">\n<button "
        "type=\"submit\">" +
        text(msg::SiteSearch) + "</button>\n</form>\n</nav>\n</header>\n";
}

std::string PageShell::page(const PageParts& parts) const {
    std::string out;
    // The 1024 is only room for the markup around the parts; a longer page still grows as needed.
    out.reserve(parts.bodyHtml.size() + parts.nonScrollingHtml.size() + m_header.size() + 1024);
    std::string title = parts.title;
    // "Setup" in the help "Guide" becomes "Setup - Guide". A title equal to the help's is not
    // doubled, and an empty one gives way to it.
    if (!m_title.empty() && title != m_title)
        title = title.empty() ? m_title : title + " - " + m_title;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    out += escapeHtml(title);
    out += "</title>\n<link rel=\"stylesheet\" href=\"";
    out += link(sitefile::kStyle);
    out += "\">\n";
    // Deferred scripts run in document order, so the word list is there before the search script
    // starts.
    if (parts.searchScript) {
        out += "<script src=\"" + link(sitefile::kWords) + "\" defer></script>\n";
        out += "<script src=\"" + link(sitefile::kScript) + "\" defer></script>\n";
    }
    out += "</head>\n";
    out += m_header;
    if (!parts.nonScrollingHtml.empty()) {
        out += "<div class=\"nonscrolling\">\n";
        out += parts.nonScrollingHtml;
        out += "\n</div>\n";
    }
    out += "<main id=\"text\">\n";
    out += parts.bodyHtml;
    out += "\n</main>\n";
    // An empty href means no neighbour: at either end of a sequence one link remains, and without
    // both the whole element is left out.
    if (!parts.previous.href.empty() || !parts.next.href.empty()) {
        out += "<nav class=\"browse\" aria-label=\"" + text(msg::SiteBrowseLabel) + "\">\n";
        if (!parts.previous.href.empty())
            out += "<a rel=\"prev\" href=\"" + link(parts.previous.href) + "\">&laquo; " +
                   text(msg::SitePrevious) + ": " + escapeHtml(parts.previous.title) + "</a>\n";
        if (!parts.next.href.empty())
            out += "<a rel=\"next\" href=\"" + link(parts.next.href) + "\">" + text(msg::SiteNext) +
                   ": " + escapeHtml(parts.next.title) + " &raquo;</a>\n";
        out += "</nav>\n";
    }
    if (!m_copyright.empty())
        out += "<footer>\n<p>" + m_copyright + "</p>\n</footer>\n";
    out += "</body>\n</html>\n";
    return out;
}

} // namespace topicraft::publish
