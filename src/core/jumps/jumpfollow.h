#pragma once
// Following a jump statement: which statement a double-click in a topic's
// text lies in, and what it leads to; and the target a link topic names on
// its first line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::jumps {

struct JumpTarget {
    // A topic of the folder that holds the statement (ANSI name), or an
    // outside target: a file (relative to the folder file's directory when
    // not absolute), optionally followed by "::" and a topic name or
    // "OPENTXTWIN".
    enum class Kind { Topic, Outside };
    Kind kind = Kind::Topic;
    std::string target;

    bool operator==(const JumpTarget&) const = default;
};

// The statement around `caret` in `text` (a topic's bytes; the caret counts
// bytes): one whose "[" lies before the caret on the caret's line and whose
// closing "]" lies at or after it. Nothing when there is none, when it is not
// a jump the editor follows ([~JUMPTO and [~REFTO are not), or when its
// argument is longer than such a statement may hold.
std::optional<JumpTarget> jumpAt(std::string_view text, std::size_t caret);

// The target of link topic `name` whose text is `content`: its first line,
// trimmed; a text-file link opens in a text editor. Nothing for an empty line.
std::optional<std::string> linkTopicTarget(std::string_view name, std::string_view content);

// `target` with the text editor's hint: "::OPENTXTWIN" appended.
std::string withTextWindowHint(std::string_view target);

} // namespace topicraft::jumps
