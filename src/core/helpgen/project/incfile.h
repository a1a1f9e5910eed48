#pragma once
// The INC file: a C header that lists every help topic's context string and
// context number, for programs that open the help file by topic; and the
// optional extra header whose lines the author shapes in the ~~GenIdFile
// topic. Both are written when the build's include-file option is on, in
// help mode, when the RTF writer writes the contents topic; the generated
// contents topic (when there is one) comes first, then the help topics in
// folder order, those left out by tags included.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {

class HelpBuild;
class HelpTopicTable;

// Writes both files as the build's options ask (nothing when the option is
// off or the build exports plain RTF). False after the message (28, 415, 416).
bool writeIncFiles(const HelpBuild& build);

// The extra headers that the folder's ~~GenIdFile topics name (whether or
// not the build will write them).
std::vector<std::filesystem::path> genIdFilePaths(const HelpBuild& build);

// The whole INC file.
std::string incFileText(const HelpTopicTable& table);
// The extra header: `templateText` once per topic, its place-holders
// %context-string, %context-number and %topic-name (any case) filled in;
// the template's own final line end is dropped and each entry ends with CR LF.
std::string genIdFileText(const HelpTopicTable& table, std::string_view templateText);

} // namespace topicraft::helpgen
