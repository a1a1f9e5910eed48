#pragma once
// Files in the Windows LZ format (the SZDD files that COMPRESS.EXE makes and
// LZCopy expands), expanded in memory.

#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

bool isLzCompressed(std::string_view bytes);

// The expanded bytes; false when the data is not a sound SZDD file or
// expands to more than `limit` bytes (then `tooLarge`, when given, is set).
bool expandLz(std::string_view compressed, std::string& out, std::size_t limit = SIZE_MAX,
              bool* tooLarge = nullptr);

} // namespace topicraft::helpgen
