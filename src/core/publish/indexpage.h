#pragma once
// The K keywords of the help topics as the site's index page: every keyword
// once, in the order the help viewer's index lists them (letter case aside),
// with the topics that carry it, under a row of initial letters to jump by.

#include <string>
#include <string_view>
#include <vector>

namespace topicraft::publish {

class IndexPage {
public:
    // One keyword of one topic; `keyword` and `title` are the folder's ANSI
    // text, `href` the topic's page. A keyword given twice for the same page
    // counts once.
    void add(std::string_view keyword, std::string_view href, std::string_view title);

    // The list (escaped HTML); empty when no topic has a keyword.
    std::string html() const;
    bool empty() const { return m_entries.empty(); }

private:
    struct Entry {
        std::string keyword, href, title; // ANSI
        std::size_t order;                // of adding: pages in folder order
    };
    std::vector<Entry> m_entries;
};

} // namespace topicraft::publish
