#pragma once
// The texts of jump statements that the program writes for the author:
// statements inserted when topics or files are dropped on a topic editor,
// and the names and statements the folder window copies to the clipboard.
// Names are ANSI bytes; a "]" inside an argument gets a backslash, so that
// the statement ends at its own bracket.

#include <string>
#include <string_view>
#include <vector>

namespace topicraft::jumps {

// What a drop of topics on a topic editor inserts.
enum class DroppedAs {
    Jump,       // [~JUMP name]
    Reference,  // [~REF name]
    FolderJump, // [~JUMPQXN folder::name], a topic of another folder
    QuotedName, // "name" (a double quote in it doubled), for the statement topics
};

// At most this many characters are produced for one escaped argument.
inline constexpr std::size_t kMaxEscapedArgument = 1022;

// `text` with a backslash before each "]", cut (never inside an escape) to
// kMaxEscapedArgument characters.
std::string escapeArgument(std::string_view text);
// The argument as written back to the name: each "\]" becomes "]".
std::string unescapeArgument(std::string_view text);

// Topics whose statements name topics by quoted name (~HelpAttributes and
// the macro and project topics) take quoted names instead of jumps.
bool takesQuotedNames(std::string_view editorTopic);
// A drop of this folder's topics asks between a jump and a reference,
// except in the contents topic, where only jumps make sense.
bool asksJumpOrReference(std::string_view editorTopic);

// The text for the dropped topics `names` in order; special topics are
// passed over. `folderFile` (ANSI) names the source folder of FolderJump.
std::string droppedTopicsText(DroppedAs kind, const std::vector<std::string>& names,
                              std::string_view folderFile = {});
// One [~JUMPFILE file] line per dropped file (ANSI names).
std::string droppedFilesText(const std::vector<std::string>& files);

// What a clipboard command of the folder window puts there.
enum class ClipboardPiece { Name, Jump, Reference };
// One piece per name; with more than one name each piece ends in CR LF.
std::string clipboardText(ClipboardPiece kind, const std::vector<std::string>& names);

// A topic that stands for a file or another folder's topic.
bool isLinkTopicName(std::string_view name);
bool isTextLinkTopicName(std::string_view name);

} // namespace topicraft::jumps
