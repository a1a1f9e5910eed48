#pragma once
// The [WINDOWS] lines of the project file, one per DefineWin statement, in
// the form the help compiler reads: name, caption, position, sizing word,
// colours and the on-top/auto-size flags.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class HelpBuild;

// Appends the lines of every DefineWin of the build (each ending CR LF) and
// tells whether one of them is the main window. False after the message; the
// statement at fault is then opened where the author can fix it.
bool appendWindowLines(HelpBuild& build, std::string& out, bool& mainDefined);

// A position factor in help-compiler units (0 to 1023); nothing when the
// text is not a decimal number from 0 to 1. Empty counts as 0.
std::optional<int> windowFactor(std::string_view text);

// The sizing word: maximize, the buttons named anywhere in `buttons`, and the
// flag the main window needs when it carries buttons.
std::uint16_t windowSizingWord(bool isMain, bool maximize, std::string_view buttons);

} // namespace topicraft::helpgen
