/*
 * Holds the out-of-line parts of the buffer: number formatting and growth.
 */
#include "core/helpgen/rtf/rtfbuffer.h"

#include <algorithm>
#include <charconv>

namespace topicraft::helpgen {

void RtfBuffer::appendNumber(long long n) {
    // Enough for any long long, whose longest form has 20 characters.
    constexpr std::size_t kDigits = 24;
    char* at = room(kDigits);
    commit(std::to_chars(at, at + kDigits, n).ptr);
}

void RtfBuffer::grow(std::size_t n) {
    // Doubling keeps repeated short appends cheap; the first allocation is at least 4096 bytes.
    const std::size_t capacity = std::max({m_size + n, 2 * m_capacity, std::size_t{4096}});
    auto fresh = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_size != 0)
        std::memcpy(fresh.get(), m_data.get(), m_size);
    m_data = std::move(fresh);
    m_capacity = capacity;
}

} // namespace topicraft::helpgen
