/*
 * Topic and file names are turned into the statements that a drop or a copy puts into text, and
 * statement arguments are turned back into names. Names inside brackets go through escapeArgument,
 * because a bare "]" would end the statement early; unescapeArgument is its counterpart when a
 * jump is followed. The remaining functions sort topics by name prefix, ignoring case: editors
 * that take quoted names, the contents topic, and link topics.
 */
#include "core/jumps/jumptext.h"

#include "core/base/ansi.h"
#include "core/folder/topicnames.h"

namespace topicraft::jumps {

namespace {

constexpr std::string_view kQuotedNameTopics[] = {"~RtfMacros", "~StartupHelpMacros",
                                                  "~HpjReplaceSection", "~HpjAddToSection",
                                                  "~HelpAttributes"};
constexpr std::string_view kContentsTopic = "~CNTFileContents";
// The blank at the end is part of the prefix, so a longer word that merely starts the same way
// does not match. Being in the list below as well, a text link also counts as a link topic.
constexpr std::string_view kTextLinkPrefix = "~~JUMPTXT ";
constexpr std::string_view kLinkPrefixes[] = {"~~JUMPFILE ", "~~JUMPQXN ", kTextLinkPrefix};

// A quoted text of the statement language: a double quote inside it is
// written twice, which is how the statement reader takes one back.
std::string quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

std::string escapeArgument(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The limit counts the backslashes too. Asking for both characters at once keeps an escape
        // from being split: with one place left, a "]" ends the text rather than leaving a lone
        // backslash. Longer text is cut there.
        const std::size_t need = c == ']' ? 2 : 1;
        if (out.size() + need > kMaxEscapedArgument)
            break;
        if (c == ']')
            out += '\\';
        out += c;
    }
    return out;
}

std::string unescapeArgument(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash directly before "]" is dropped. Others are kept, so the path
        // "C:\docs\a\]b" comes back as "C:\docs\a]b".
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ']')
            continue;
        out += text[i];
    }
    return out;
}

bool takesQuotedNames(std::string_view editorTopic) {
    for (std::string_view prefix : kQuotedNameTopics)
        if (ansi::startsWithNoCase(editorTopic, prefix))
            return true;
    return false;
}

bool asksJumpOrReference(std::string_view editorTopic) {
    return !ansi::startsWithNoCase(editorTopic, kContentsTopic);
}

std::string droppedTopicsText(DroppedAs kind, const std::vector<std::string>& names,
                              std::string_view folderFile) {
    std::string prefix;
    switch (kind) {
    case DroppedAs::Jump:
        prefix = "[~JUMP ";
        break;
    case DroppedAs::Reference:
        prefix = "[~REF ";
        break;
    case DroppedAs::FolderJump:
        // The folder file is escaped on its own and the "::" added outside it, so file and topic
        // name each have the full argument length to themselves.
        prefix = "[~JUMPQXN " + escapeArgument(folderFile) + "::";
        break;
    case DroppedAs::QuotedName:
        break;
    }
    std::string out;
    bool first = true;
    for (const std::string& name : names) {
        // Skipped before the separator is written, so a special topic leaves no empty line or
        // stray comma behind.
        if (folder::isSpecialTopicName(name))
            continue;
        // Separators go between names only. A and B as quoted names give "A", a comma and a line
        // feed, then "B", with nothing after the last.
        if (!first)
            out += kind == DroppedAs::QuotedName ? ",\n" : "\n";
        first = false;
        if (kind == DroppedAs::QuotedName)
            out += quoted(name);
        else
            out += prefix + escapeArgument(name) + "]";
    }
    return out;
}

std::string droppedFilesText(const std::vector<std::string>& files) {
    std::string out;
    for (const std::string& file : files) {
        // The text so far can serve as the test for the first file, because each file adds at
        // least the statement's own characters.
        if (!out.empty())
            out += '\n';
        out += "[~JUMPFILE " + escapeArgument(file) + "]";
    }
    return out;
}

std::string clipboardText(ClipboardPiece kind, const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        switch (kind) {
        case ClipboardPiece::Name:
            // A plain name stands outside any statement and is therefore not escaped.
            out += name;
            break;
        case ClipboardPiece::Jump:
            out += "[~JUMP " + escapeArgument(name) + "]";
            break;
        case ClipboardPiece::Reference:
            out += "[~REF " + escapeArgument(name) + "]";
            break;
        }
        // A single name gets no line break, so it can be pasted into the middle of a line. With
        // several, each one ends in a line break, the last included.
        if (names.size() > 1)
            out += "\r\n";
    }
    return out;
}

bool isLinkTopicName(std::string_view name) {
    for (std::string_view prefix : kLinkPrefixes)
        if (ansi::startsWithNoCase(name, prefix))
            return true;
    return false;
}

bool isTextLinkTopicName(std::string_view name) {
    // Tests the text prefix alone, since only these links need the text editor's hint; file and
    // folder links must not match here.
    return ansi::startsWithNoCase(name, kTextLinkPrefix);
}

} // namespace topicraft::jumps
