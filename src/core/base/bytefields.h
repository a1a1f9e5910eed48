#pragma once
// Fields of the system's fixed binary records: words and longs (from
// littleendian.h), 32-bit floats, 16-bit flags and NUL-terminated texts in
// fixed-size fields.
//
// Texts. A field of `size` bytes holds a text and its NUL; a reader takes the
// text up to the first NUL, or to the end of the field when there is none.
// Writing stores at most size - 1 characters and fills the rest of the field
// with zeros, so that nothing of an earlier, longer text is left behind.
//
// Round trips. Records that keep the bytes they were read from (reserved
// bytes, odd flag values, bytes after a text's NUL) must come out of a read
// and an unchanged write byte-identical. The ...IfChanged writers serve them:
// they leave a field alone when it already reads as the wanted value.

#include "core/base/littleendian.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace topicraft {

inline float getFloat(const unsigned char* p) {
    return std::bit_cast<float>(getLong(p));
}
inline void putFloat(unsigned char* p, float v) {
    putLong(p, std::bit_cast<std::uint32_t>(v));
}
// Keeps the stored bits of an equal value (a negative zero stays negative).
inline void putFloatIfChanged(unsigned char* p, float v) {
    if (getFloat(p) != v)
        putFloat(p, v);
}

// A 16-bit flag: any non-zero word is on; written as 0 or 1.
inline bool getFlag(const unsigned char* p) {
    return getWord(p) != 0;
}
inline void putFlag(unsigned char* p, bool on) {
    putWord(p, on ? 1 : 0);
}
// Keeps a stored non-zero value other than 1 while the flag stays on.
inline void putFlagIfChanged(unsigned char* p, bool on) {
    if (getFlag(p) != on)
        putFlag(p, on);
}

// One bit of an option byte; the other bits stay as they are.
inline void setBit(unsigned char& byte, std::uint8_t bit, bool on) {
    byte = static_cast<unsigned char>(on ? (byte | bit) : (byte & ~bit));
}

// The text of a field: up to its first NUL or the end of the field.
inline std::string_view fieldText(const unsigned char* p, std::size_t size) {
    const char* s = reinterpret_cast<const char*>(p);
    const void* nul = std::memchr(s, 0, size);
    return {s, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - s) : size};
}
// The text as the field can hold it back: at most size - 1 characters, so a
// field without its NUL reads as the text that writing it would store.
inline std::string fittedText(const unsigned char* p, std::size_t size) {
    return size == 0 ? std::string() : std::string(fieldText(p, size - 1));
}
// Cuts `text` to size - 1 characters and zero-fills the rest of the field.
inline void putText(unsigned char* p, std::size_t size, std::string_view text) {
    if (size == 0)
        return;
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(p, text.data(), n);
    std::memset(p + n, 0, size - n);
}
// Leaves the field, padding included, alone when it already holds `text`.
inline void putTextIfChanged(unsigned char* p, std::size_t size, std::string_view text) {
    if (fittedText(p, size) != text)
        putText(p, size, text);
}

} // namespace topicraft
