#pragma once
// The text a new special topic starts with: a short comment block about what
// the topic kind holds, built into the program.

#include <optional>
#include <string>
#include <string_view>

namespace topicraft::folder {

// For a name beginning with ~HelpAttributes, ~StartupHelpMacros, ~RtfMacros,
// ~CNTFileContents, ~HpjReplaceSection or ~HpjAddToSection (ignoring case),
// its built-in text up to the end marker, lines ending in CR LF; nothing for
// any other name.
std::optional<std::string> defaultTopicText(std::string_view name);

} // namespace topicraft::folder
