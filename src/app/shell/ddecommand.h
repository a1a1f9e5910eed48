#pragma once
// The commands the local socket takes from other programs, the DDE execute
// strings of the Windows shell, and the three replies.

#include <string>
#include <string_view>

namespace topicraft::app {

struct DdeCommand {
    enum class Kind { NoDdeAction, RestoreMin, OpenFile, OpnTopic, Unknown };
    enum class Reply { Acknowledged, Busy, NotProcessed };

    // A command is read up to this many bytes.
    static constexpr size_t kMaxLength = 309;

    Kind kind = Kind::Unknown;
    std::string argument; // path or jump text of OpenFile and OpnTopic

    // Names compared ignoring case; the closing `")` is dropped when present.
    static DdeCommand parse(std::string_view text);
    static std::string_view replyText(Reply reply);
    static bool parseReply(std::string_view text, Reply& reply);
    // `OpenFile("path")`
    static std::string openFile(std::string_view path);
    // `OpnTopic("text")`
    static std::string opnTopic(std::string_view text);
};

} // namespace topicraft::app
