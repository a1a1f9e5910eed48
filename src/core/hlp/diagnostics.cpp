/*
 * Turns findings into bounded single lines and counts them. error() and warning() raise their
 * counter, let finding() compose the text and hand it to add(), which cleans, shortens and stores
 * it; unreadable() goes through error(), while note() skips the counters.
 */
#include "core/hlp/diagnostics.h"

#include "core/hlp/project.h"

#include <algorithm>
#include <string_view>

namespace topicraft::hlp {

void Diagnostics::add(std::string line) {
    // A line break inside a title or file name would otherwise split one finding into two lines.
    for (char& c : line)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    if (line.size() > kMaxLine)
        line = line.substr(0, kMaxLine - 3) + "...";
    // After 1000 lines a single notice is stored and the rest is dropped. The counters are raised
    // before add() is called, so errorCount() stays right and a run with dropped errors still
    // counts as failed.
    if (m_lines.size() >= kMaxLines) {
        if (!m_truncated)
            m_lines.emplace_back("Further messages left out.");
        m_truncated = true;
        return;
    }
    m_lines.push_back(std::move(line));
}

namespace {

// Places name a topic by its title, which may be long; the reason is what
// the author must read, so where a line would be too long the place gives
// way. A quoted title keeps its closing quote.
std::string finding(std::string_view kind, std::string_view where, std::string_view what) {
    std::string line(kind);
    if (!where.empty()) {
        constexpr std::size_t kShortestPlace = 24;
        // The 2 is for the ": " after the place. With "Error: " (7) and a reason of 150
        // characters, 159 are fixed and the place gets 38. A very long reason still leaves the
        // place 24, and add() then cuts the end of the line.
        const std::size_t fixed = line.size() + 2 + what.size();
        const std::size_t room =
            std::max(kShortestPlace, fixed < Diagnostics::kMaxLine ? Diagnostics::kMaxLine - fixed
                                                                   : std::size_t{0});
        if (where.size() <= room) {
            line += where;
        } else {
            // The tail counts towards the room: of 38 characters a quoted title keeps its first
            // 34, followed by the dots and the quote.
            const std::string_view tail = where.back() == '\'' ? "...'" : "...";
            line += where.substr(0, room - tail.size());
            line += tail;
        }
        line += ": ";
    }
    line += what;
    return line;
}

} // namespace

void Diagnostics::error(const std::string& where, const std::string& what) {
    ++m_errors;
    add(finding("Error: ", where, what));
}

void Diagnostics::warning(const std::string& where, const std::string& what) {
    ++m_warnings;
    add(finding("Warning: ", where, what));
}

void Diagnostics::unreadable(const std::string& where, const std::string& kind,
                             const std::filesystem::path& file, fileio::ReadRefusal why) {
    const std::string name = file.string();
    switch (why) {
    case fileio::ReadRefusal::NotRegular:
        error(where, "the " + kind + " " + name + " is not a regular file");
        break;
    case fileio::ReadRefusal::TooLarge:
        error(where, "the " + kind + " " + name + " is larger than the " +
                         std::to_string(kMaxSourceSize >> 20) + " MB (" +
                         std::to_string(kMaxSourceSize) + " bytes) the compiler reads of a source");
        break;
    // None shares this branch so that a call always records an error, whatever reason it is given.
    case fileio::ReadRefusal::Unreadable:
    case fileio::ReadRefusal::None:
        error(where, "cannot read the " + kind + " " + name);
        break;
    }
}

void Diagnostics::note(const std::string& text) {
    // A summary must never be taken for a finding.
    add("  " + text);
}

} // namespace topicraft::hlp
