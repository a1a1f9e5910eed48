#pragma once
// Text for DOS programs in their own character set, the OEM code page 850.
// Every character keeps its place: one the code page lacks becomes '?', as
// the Windows conversion leaves such characters.

#include <string>
#include <string_view>

namespace topicraft {

inline constexpr unsigned char kOemCopyright = 184;

// The comment line that ends a project file written without the conversion
// (in the ANSI set, code page 1252). A project file without it is in the
// OEM set, as every DOS compiler expects; our own compiler reads the line
// to know which of the two it is given.
inline constexpr std::string_view kAnsiProjectMark = "; Code page 1252 (ANSI), not OEM";

std::string toOem(std::string_view ansi);

// A single value the build inserts (a title, a path): converted as above,
// except that the first copyright sign stays one (byte 184) even where the
// conversion would have made it a plain 'c'.
std::string toOemValue(std::string_view ansi);

// OEM text back in the ANSI set; bytes without an ANSI form stay as they are.
std::string oemToAnsi(std::string_view oem);

} // namespace topicraft
