#pragma once
// How the folder-wide search compares: the search text against names and
// pieces of contents, both lowered by the ANSI table unless the search is
// case sensitive; and the new name a replacement gives a topic.

#include <cstddef>
#include <string>
#include <string_view>

namespace topicraft::search {

class SearchMatcher {
public:
    SearchMatcher(std::string_view text, bool caseSensitive);

    // Where the search text first occurs in `piece` from `from` on, or npos.
    std::size_t find(std::string_view piece, std::size_t from = 0) const;
    bool matches(std::string_view piece) const { return find(piece) != std::string::npos; }
    std::size_t size() const { return m_needle.size(); }
    bool empty() const { return m_needle.empty(); }

    // Every occurrence in `name` (left to right, none overlapping) replaced
    // by `replacement`, the parts between copied from the name as it was;
    // cut at 255 characters, then blanks trimmed. Empty when nothing is left.
    std::string replacedName(std::string_view name, std::string_view replacement) const;

private:
    std::string m_needle;
    bool m_fold;
};

} // namespace topicraft::search
