/*
 * Appends integers low byte first to one growing buffer. The compressed forms double the value and
 * use the lowest bit of the first byte as a length mark: 0 for the short form, 1 for the long one.
 */
#include "core/hlp/bytewriter.h"

#include <algorithm>

namespace topicraft::hlp {

void ByteWriter::u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
    u16(static_cast<std::uint16_t>(v >> 16));
}

void ByteWriter::stringz(std::string_view s) {
    m_bytes.append(s);
    u8(0);
}

void ByteWriter::fixedString(std::string_view s, std::size_t width) {
    // Keeps width - 1 below from wrapping round to a huge length.
    if (width == 0)
        return;
    std::string_view cut = s.substr(0, std::min(s.size(), width - 1));
    m_bytes.append(cut);
    zeros(width - cut.size());
}

void ByteWriter::cus(std::uint32_t v) {
    // 100 becomes the single byte 200; 300 becomes 601, stored as 0x59 0x02.
    v = std::min<std::uint32_t>(v, 0x7FFF);
    if (v < 128)
        u8(static_cast<std::uint8_t>(v * 2));
    else
        u16(static_cast<std::uint16_t>(v * 2 + 1));
}

void ByteWriter::css(std::int32_t v) {
    // The bias makes the value non-negative before doubling: -1 becomes (63 * 2) = 126 in one
    // byte, 100 becomes 32969 in two.
    v = std::clamp<std::int32_t>(v, -16384, 16383);
    if (v >= -64 && v < 64)
        u8(static_cast<std::uint8_t>((v + 64) * 2));
    else
        u16(static_cast<std::uint16_t>((v + 16384) * 2 + 1));
}

void ByteWriter::cul(std::uint32_t v) {
    v = std::min<std::uint32_t>(v, 0x7FFFFFFF);
    if (v < 32768)
        u16(static_cast<std::uint16_t>(v * 2));
    else
        u32(v * 2 + 1);
}

void ByteWriter::csl(std::int32_t v) {
    constexpr std::int32_t kBias = 1 << 30;
    v = std::clamp<std::int32_t>(v, -kBias, kBias - 1);
    // The long form converts to unsigned before doubling, as the biased value can reach 2^31 - 1
    // and would overflow a signed integer.
    if (v >= -16384 && v < 16384)
        u16(static_cast<std::uint16_t>((v + 16384) * 2));
    else
        u32(static_cast<std::uint32_t>(v + kBias) * 2 + 1);
}

// Overwrites in place without growing the buffer, so both bytes must have been appended before.
void ByteWriter::patchU16(std::size_t at, std::uint16_t v) {
    m_bytes[at] = static_cast<char>(v & 0xFF);
    m_bytes[at + 1] = static_cast<char>(v >> 8);
}

void ByteWriter::patchU32(std::size_t at, std::uint32_t v) {
    patchU16(at, static_cast<std::uint16_t>(v & 0xFFFF));
    patchU16(at + 2, static_cast<std::uint16_t>(v >> 16));
}

} // namespace topicraft::hlp
