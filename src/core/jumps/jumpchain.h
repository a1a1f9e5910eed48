#pragma once
// The jump chain: one program-wide stack of the places jumps started from,
// which Go Back walks back. It is bounded: past 50 entries only the 25 newest
// stay, so a long session of jumping never grows it without end.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::jumps {

struct TJumpInfo {
    // The target of an entry for a text file editor.
    static constexpr std::string_view kTextWindow = "OPENTXTWIN";
    static constexpr std::size_t kMaxTarget = 255;

    std::string fileName; // folder file or text file the jump started from (UTF-8)
    std::string target;   // topic name (ANSI), or kTextWindow
    // Recorded by the topic list: going back selects the topic in its list
    // instead of reopening an editor at the caret.
    bool fromList = false;
    int caret = -1;
};

class JumpChain {
public:
    static constexpr std::size_t kMaxEntries = 50;
    static constexpr std::size_t kKeptEntries = 25;

    // Pushes `entry` (its target cut to 255 characters). Nothing is recorded
    // for a document without a file name, nor an entry equal to the top one
    // (file and target compared ignoring case). False when nothing was pushed.
    bool record(TJumpInfo entry);
    // The newest entry, taken off the chain.
    std::optional<TJumpInfo> pop();
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    // Oldest first.
    const std::vector<TJumpInfo>& entries() const { return m_entries; }

private:
    std::vector<TJumpInfo> m_entries;
};

} // namespace topicraft::jumps
