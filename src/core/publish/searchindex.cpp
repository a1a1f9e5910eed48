/*
 * Builds the full-text index of a site and prints it as a script that assigns one object.
 * addPage() gives each page the next number, cuts its title and text into distinct lower-case
 * words with wordsOf(), and files the number under each word. script() writes the pages in number
 * order and the words sorted, so a number in a word's list is a position in the page list. A page
 * added after script() has run is not in the text it returned.
 */
#include "core/publish/searchindex.h"

#include "core/base/ansi.h"
#include "core/publish/sitetext.h"

#include <algorithm>
#include <unordered_set>

namespace topicraft::publish {

namespace {

// UTF-8 gives each byte of a multi-byte character a value of 0x80 or more, so testing single bytes
// never cuts a character in two.
bool wordByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// Lower case as the script's toLocaleLowerCase() gives it for the texts a
// folder can hold: through the ANSI table, which knows the Latin letters
// of Windows-1252.
std::string lowerUtf8(std::string_view word) {
    if (std::all_of(word.begin(), word.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(word);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    std::string ansiWord;
    // A word that does not convert to ANSI has only its A to Z lowered; its other characters stay
    // as they are.
    if (!ansi::fromUtf8(word, ansiWord)) {
        std::string out(word);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return ansi::toUtf8(ansi::lower(ansiWord));
}

} // namespace

std::vector<std::string> SearchIndex::wordsOf(std::string_view utf8) {
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    std::size_t i = 0;
    while (i < utf8.size()) {
        while (i < utf8.size() && !wordByte(static_cast<unsigned char>(utf8[i])))
            ++i;
        const std::size_t start = i;
        while (i < utf8.size() && wordByte(static_cast<unsigned char>(utf8[i])))
            ++i;
        if (i == start)
            continue;
        // Lowered before the duplicate test, so "Help help" gives the one word "help".
        std::string w = lowerUtf8(utf8.substr(start, i - start));
        if (seen.insert(w).second)
            words.push_back(std::move(w));
    }
    return words;
}

void SearchIndex::addPage(std::string_view href, std::string_view titleUtf8,
                          std::string_view html) {
    const std::size_t page = m_pages.size();
    m_pages.emplace_back(std::string(href), std::string(titleUtf8));
    std::string text(titleUtf8);
    text += ' ';
    text += plainTextOfHtml(html);
    // Each word comes once per page, so a list holds no page twice and its numbers ascend.
    for (std::string& w : wordsOf(text))
        m_words[std::move(w)].push_back(page);
}

std::string SearchIndex::script() const {
    std::string out = "var topicraftWords = {\"pages\": [\n";
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        out += "[" + jsString(m_pages[i].first) + ", " + jsString(m_pages[i].second) + "]";
        out += i + 1 < m_pages.size() ? ",\n" : "\n";
    }
    out += "],\n\"words\": {\n";
    // Sorted: a site published twice from the same folder is the same.
    std::vector<const std::pair<const std::string, std::vector<std::size_t>>*> sorted;
    // Pointers are sorted instead of copies of the words and their lists.
    sorted.reserve(m_words.size());
    for (const auto& w : m_words)
        sorted.push_back(&w);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    bool first = true;
    for (const auto* entry : sorted) {
        const auto& [word, pages] = *entry;
        if (!first)
            out += ",\n";
        first = false;
        out += jsString(word) + ": [";
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i)
                out += ',';
            out += std::to_string(pages[i]);
        }
        out += ']';
    }
    out += "\n}};\n";
    return out;
}

} // namespace topicraft::publish
