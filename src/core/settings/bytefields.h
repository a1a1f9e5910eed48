#pragma once
// Fields of the preference file's fixed records: little-endian words and
// floats, and NUL-terminated texts in fixed-size fields.
//
// The put helpers leave a field's bytes alone when they already decode to the
// wanted value, so a record read from a file and written back unchanged is
// byte-identical even where the file held odd flag values or bytes after a
// text's terminator.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/base/littleendian.h"

namespace topicraft::settings {

using topicraft::getSignedWord;
using topicraft::getWord;
using topicraft::putSignedWord;
using topicraft::putWord;

inline float getFloat(const unsigned char* p) {
    std::uint32_t bits =
        static_cast<std::uint32_t>(getWord(p)) | (static_cast<std::uint32_t>(getWord(p + 2)) << 16);
    return std::bit_cast<float>(bits);
}
inline void putFloat(unsigned char* p, float v) {
    if (getFloat(p) == v)
        return;
    std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    putWord(p, static_cast<std::uint16_t>(bits & 0xFFFF));
    putWord(p + 2, static_cast<std::uint16_t>(bits >> 16));
}

// A 16-bit flag: any non-zero word is on; written as 0 or 1.
inline bool getFlag(const unsigned char* p) {
    return getWord(p) != 0;
}
inline void putFlag(unsigned char* p, bool on) {
    if (getFlag(p) != on)
        putWord(p, on ? 1 : 0);
}

// The text of a field of `size` bytes: up to its first NUL, and never more
// than size - 1 characters, the room a terminated text has.
inline std::string getText(const unsigned char* p, std::size_t size) {
    std::size_t n = 0;
    while (n + 1 < size && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}
// Cuts `text` to size - 1 characters and pads the field with zeros.
inline void putText(unsigned char* p, std::size_t size, std::string_view text) {
    if (size == 0 || getText(p, size) == text)
        return;
    std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(p, text.data(), n);
    std::memset(p + n, 0, size - n);
}

} // namespace topicraft::settings
