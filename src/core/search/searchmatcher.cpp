/*
 * Finds the search text in names and text pieces and builds the name a replacement gives. The
 * needle is folded once at construction, the searched text on each call.
 */
#include "core/search/searchmatcher.h"

#include "core/base/ansi.h"

namespace topicraft::search {

namespace {
constexpr std::size_t kMaxName = 255;
}

SearchMatcher::SearchMatcher(std::string_view text, bool caseSensitive)
    : m_needle(caseSensitive ? std::string(text) : ansi::lower(text)), m_fold(!caseSensitive) {}

std::size_t SearchMatcher::find(std::string_view piece, std::size_t from) const {
    if (m_needle.empty())
        return std::string::npos;
    if (!m_fold)
        return piece.find(m_needle, from);
    return ansi::lower(piece).find(m_needle, from);
}

std::string SearchMatcher::replacedName(std::string_view name, std::string_view replacement) const {
    // An empty needle would match without moving on, and the loop below would never end.
    if (m_needle.empty())
        return std::string(ansi::trimBlanks(name.substr(0, kMaxName)));
    const std::string hay = m_fold ? ansi::lower(name) : std::string(name);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = hay.find(m_needle); at != std::string::npos;
         at = hay.find(m_needle, from)) {
        out.append(name.substr(from, at - from));
        out.append(replacement);
        // Resumes after the match, never inside the replacement: a replaced by aa turns banana
        // into baanaanaa.
        from = at + m_needle.size();
    }
    out.append(name.substr(from));
    if (out.size() > kMaxName)
        out.resize(kMaxName);
    return std::string(ansi::trimBlanks(out));
}

} // namespace topicraft::search
