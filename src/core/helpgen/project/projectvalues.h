#pragma once
// Values the build writes into one line of the project file. A line break
// in one of them would start a line of its own, which the compiler reads as
// an option or a section the author never wrote.

#include <string>
#include <string_view>

namespace topicraft::helpgen {

// True when the text holds a byte below 32 or DEL.
bool holdsControlCharacter(std::string_view text);
// The text with each such byte replaced by `replacement`.
std::string withControlsAs(std::string_view text, char replacement);

} // namespace topicraft::helpgen
