/*
 * The history is a vector used as a stack: record() filters, shortens and pushes, pop() takes the
 * newest entry back.
 */
#include "core/jumps/jumpchain.h"

#include "core/base/ansi.h"
#include "core/base/memoryguard.h"

#include <iterator>

namespace topicraft::jumps {

namespace {

// The caret counts as well, so two jumps from different positions in one topic are both kept.
bool samePlace(const TJumpInfo& a, const TJumpInfo& b) {
    return ansi::equalNoCase(a.fileName, b.fileName) && ansi::equalNoCase(a.target, b.target) &&
           a.fromList == b.fromList && a.caret == b.caret;
}

} // namespace

bool JumpChain::record(TJumpInfo entry) {
    if (entry.fileName.empty() || ansi::equalNoCase(entry.fileName, "Untitled"))
        return false;
    // Cut before the comparison, because the entries on the chain are already cut.
    if (entry.target.size() > TJumpInfo::kMaxTarget)
        entry.target.resize(TJumpInfo::kMaxTarget);
    if (!m_entries.empty() && samePlace(m_entries.back(), entry))
        return false;
    // Checked before the push: at 51 entries the 26 oldest go, and the new one makes 26.
    if (m_entries.size() > kMaxEntries)
        m_entries.erase(m_entries.begin(),
                        m_entries.begin() +
                            static_cast<std::ptrdiff_t>(m_entries.size() - kKeptEntries));
    return guardMemory([&] {
        m_entries.push_back(std::move(entry));
        return true;
    });
}

std::optional<TJumpInfo> JumpChain::pop() {
    if (m_entries.empty())
        return std::nullopt;
    TJumpInfo top = std::move(m_entries.back());
    m_entries.pop_back();
    return top;
}

} // namespace topicraft::jumps
