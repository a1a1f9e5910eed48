/*
 * Translates between command or reply texts and their enum values. parse() recognises a command by
 * how it begins and cuts out the argument, while openFile() and opnTopic() build the same texts
 * for sending. Text that matches no command keeps the kind Unknown.
 */
#include "app/shell/ddecommand.h"

#include "core/base/ansi.h"

namespace topicraft::app {

namespace {

constexpr std::string_view kOpenFile = "OpenFile(\"";
constexpr std::string_view kOpnTopic = "OpnTopic(\"";
constexpr std::string_view kClosing = "\")";

// The caller has already matched `prefix`, so it is removed by length alone and its letter case
// does not matter. `OpenFile("a.txt")` loses 10 characters in front and 2 behind, leaving a.txt.
std::string argumentOf(std::string_view text, std::string_view prefix) {
    text.remove_prefix(prefix.size());
    if (text.ends_with(kClosing))
        text.remove_suffix(kClosing.size());
    return std::string(text);
}

} // namespace

DdeCommand DdeCommand::parse(std::string_view text) {
    // The cut comes before the closing is looked for, so an overlong command normally loses its
    // end and keeps at most 309 - 10 = 299 bytes of argument.
    if (text.size() > kMaxLength)
        text = text.substr(0, kMaxLength);
    DdeCommand command;
    if (ansi::startsWithNoCase(text, "NoDdeAction"))
        command.kind = Kind::NoDdeAction;
    else if (ansi::startsWithNoCase(text, "RestoreMin"))
        command.kind = Kind::RestoreMin;
    else if (ansi::startsWithNoCase(text, kOpenFile)) {
        command.kind = Kind::OpenFile;
        command.argument = argumentOf(text, kOpenFile);
    } else if (ansi::startsWithNoCase(text, kOpnTopic)) {
        command.kind = Kind::OpnTopic;
        command.argument = argumentOf(text, kOpnTopic);
    }
    return command;
}

std::string_view DdeCommand::replyText(Reply reply) {
    switch (reply) {
    case Reply::Acknowledged:
        return "ACK";
    case Reply::Busy:
        return "BUSY";
    case Reply::NotProcessed:
        return "NOTPROCESSED";
    }
    return "NOTPROCESSED";
}

// Replies must match exactly, case included; on false `reply` is left as it was.
bool DdeCommand::parseReply(std::string_view text, Reply& reply) {
    for (Reply r : {Reply::Acknowledged, Reply::Busy, Reply::NotProcessed})
        if (text == replyText(r)) {
            reply = r;
            return true;
        }
    return false;
}

std::string DdeCommand::openFile(std::string_view path) {
    return std::string(kOpenFile) + std::string(path) + std::string(kClosing);
}

std::string DdeCommand::opnTopic(std::string_view text) {
    return std::string(kOpnTopic) + std::string(text) + std::string(kClosing);
}

} // namespace topicraft::app
