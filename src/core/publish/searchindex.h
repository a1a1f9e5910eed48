#pragma once
// The full-text index the search page's script reads: every page with its
// title, and every word of the pages with the pages that hold it. It is
// written as a script (site-words.js) rather than data to fetch, so that a
// site opened from the disk, where browsers refuse to fetch files, searches
// as well as one on a server.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace topicraft::publish {

class SearchIndex {
public:
    // A page and its text (UTF-8, an HTML fragment); words are compared in
    // lower case, as the script compares them.
    void addPage(std::string_view href, std::string_view titleUtf8, std::string_view html);

    // The words of a text, lower case, each once, in the order met. A word
    // is a run of letters and digits (any non-ASCII character counts as a
    // letter).
    static std::vector<std::string> wordsOf(std::string_view utf8);

    // "var topicraftWords = {...};"
    std::string script() const;

private:
    std::vector<std::pair<std::string, std::string>> m_pages; // href, title
    std::unordered_map<std::string, std::vector<std::size_t>> m_words;
};

} // namespace topicraft::publish
