/*
 * Collects keyword and page pairs and writes them as one HTML list under initial letters. add()
 * only stores; html() sorts pointers to the entries, folds equal keywords into groups and then
 * builds the letter row and the list side by side, joining them at the end. Text stays ANSI until
 * it is escaped for output, so comparing and finding initials work on single bytes.
 */
#include "core/publish/indexpage.h"

#include "core/base/ansi.h"
#include "core/publish/htmlescape.h"
#include "core/publish/sitetext.h"

#include <algorithm>
#include <unordered_set>

namespace topicraft::publish {

// Blanks around the keyword are cut first, so a blank one is never stored; initialOf() relies on
// that when it takes the first character. The entry's number is the count before it, which records
// the order of adding.
void IndexPage::add(std::string_view keyword, std::string_view href, std::string_view title) {
    keyword = ansi::trimBlanks(keyword);
    if (keyword.empty())
        return;
    m_entries.push_back(
        {std::string(keyword), std::string(href), std::string(title), m_entries.size()});
}

namespace {

// The letter a keyword is filed under: its first letter or digit, upper
// case; everything else under "#" ahead of the letters.
std::string initialOf(std::string_view keyword) {
    const auto c = static_cast<unsigned char>(keyword.front());
    // Bytes from 0xC0 up count as letters whatever isalnum() says of them, so accented capitals
    // get headings of their own.
    if (std::isalnum(c) || c >= 0xC0)
        return std::string(1, static_cast<char>(ansi::toUpper(c)));
    return "#";
}

// Makes an id from the initial: "A" gives "letter-A", while "#" (0x23) gives "letter--23". Link
// and heading both use this result, so they must keep sharing it.
std::string anchorOf(const std::string& initial) {
    std::string a = "letter-";
    for (const char c : initial) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            a += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            a += '-';
            a += kHex[u >> 4];
            a += kHex[u & 15];
        }
    }
    return a;
}

} // namespace

std::string IndexPage::html() const {
    if (m_entries.empty())
        return {};
    std::vector<const Entry*> sorted;
    sorted.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        sorted.push_back(&e);
    // Brings equal keywords together, which the grouping below needs because it looks at the last
    // group only. Ties keep the order of adding, so the first entry of a group gives the spelling.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
        const int c = ansi::compareNoCase(a->keyword, b->keyword);
        return c != 0 ? c < 0 : a->order < b->order;
    });

    // Keywords equal without regard to case are one, spelled as first met.
    struct Group {
        const Entry* first;
        std::vector<const Entry*> pages;
    };
    std::vector<Group> groups;
    std::unordered_set<std::string_view> seen; // the pages of the last group
    for (const Entry* e : sorted) {
        if (groups.empty() || !ansi::equalNoCase(groups.back().first->keyword, e->keyword))
            groups.push_back({e, {}});
        // Each page once, however often it gives the keyword; a keyword of
        // thousands of pages must not compare each with all the others.
        if (groups.back().pages.empty())
            seen.clear();
        // The set was emptied for a new group, so its first entry always goes in and no group is
        // without a page. The views point into m_entries, which does not change here.
        if (seen.insert(e->href).second)
            groups.back().pages.push_back(e);
    }

    std::string letters = "<p class=\"letters\">\n";
    std::string list;
    std::string current;
    for (const Group& g : groups) {
        const std::string initial = initialOf(g.first->keyword);
        if (initial != current) {
            // current is empty only before the first group, when there is no list to close yet.
            if (!current.empty())
                list += "</ul>\n";
            current = initial;
            const std::string anchor = anchorOf(initial);
            const std::string shown = htmlEscaped(initial);
            letters += "<a href=\"#" + anchor + "\">" + shown + "</a>\n";
            list += "<h2 id=\"" + anchor + "\">" + shown + "</h2>\n<ul class=\"keywords\">\n";
        }
        const std::string keyword = htmlEscaped(g.first->keyword);
        // With a single page the keyword itself is the link and the page's title is not shown.
        if (g.pages.size() == 1) {
            list += "<li><a href=\"" + htmlEscaped(g.pages.front()->href) + "\">" + keyword +
                    "</a></li>\n";
            continue;
        }
        list += "<li>" + keyword + "\n<ul>\n";
        for (const Entry* p : g.pages)
            list += "<li><a href=\"" + htmlEscaped(p->href) + "\">" + htmlEscaped(p->title) +
                    "</a></li>\n";
        list += "</ul>\n</li>\n";
    }
    // Closes the last letter's list; one is always open, since an index without entries returned
    // early.
    list += "</ul>\n";
    letters += "</p>\n";
    return letters + list;
}

} // namespace topicraft::publish
