#pragma once
// Little-endian words and longs in the system's binary files. The other kinds
// of field (floats, flags, texts) are in bytefields.h, which includes this.

#include <cstdint>

namespace topicraft {

inline std::uint16_t getWord(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t getSignedWord(const unsigned char* p) {
    return static_cast<std::int16_t>(getWord(p));
}
// A long is stored low word first.
inline std::uint32_t getLong(const unsigned char* p) {
    return static_cast<std::uint32_t>(getWord(p)) |
           (static_cast<std::uint32_t>(getWord(p + 2)) << 16);
}
inline void putWord(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void putSignedWord(unsigned char* p, std::int16_t v) {
    putWord(p, static_cast<std::uint16_t>(v));
}
inline void putLong(unsigned char* p, std::uint32_t v) {
    putWord(p, static_cast<std::uint16_t>(v & 0xFFFF));
    putWord(p + 2, static_cast<std::uint16_t>(v >> 16));
}

} // namespace topicraft
