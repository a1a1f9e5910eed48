/*
 * Reads and writes the record's two kinds of field in place: two-byte words, low byte first, and
 * texts that end at a zero byte or at the end of their field.
 */
#include "core/datetime/intlsettings.h"

#include <algorithm>
#include <cstring>

namespace topicraft::datetime {

std::uint16_t IntlSettings::word(std::size_t offset) const {
    return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
}

void IntlSettings::setWord(std::size_t offset, std::uint16_t value) {
    m_bytes[offset] = static_cast<std::uint8_t>(value & 0xff);
    m_bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::string_view IntlSettings::text(std::size_t offset, std::size_t size) const {
    const char* start = reinterpret_cast<const char*>(m_bytes.data() + offset);
    const void* zero = std::memchr(start, 0, size);
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : size;
    return {start, length};
}

void IntlSettings::setText(std::size_t offset, std::size_t size, std::string_view value) {
    const std::size_t length = std::min(value.size(), size - 1);
    std::memcpy(m_bytes.data() + offset, value.data(), length);
    // Clears the whole rest of the field, so no tail of a longer earlier text survives: "AM" in a
    // 20-byte field is followed by 18 zeros.
    std::memset(m_bytes.data() + offset + length, 0, size - length);
}

} // namespace topicraft::datetime
