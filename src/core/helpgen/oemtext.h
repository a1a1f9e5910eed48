#pragma once
// Text for DOS programs in their own character set, the OEM code page 850.
// Every character keeps its place: one the code page lacks becomes '?', as
// the Windows conversion leaves such characters.

#include <string>
#include <string_view>

namespace topicraft::helpgen {

inline constexpr unsigned char kOemCopyright = 184;

std::string toOem(std::string_view ansi);

// A single value the build inserts (a title, a path): converted as above,
// except that the first copyright sign stays one (byte 184) even where the
// conversion would have made it a plain 'c'.
std::string toOemValue(std::string_view ansi);

} // namespace topicraft::helpgen
