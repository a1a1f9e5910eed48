#include "core/folder/sourcecursor.h"

#include "core/base/littleendian.h"

#include <algorithm>
#include <cstring>

namespace topicraft::folder {

SourceCursor::SourceCursor(const ByteSource& source, ReadSizes sizes)
    : m_source(source), m_sizes(sizes) {
    // A read of nothing would never advance, and clamping needs largest >= smallest.
    if (m_sizes.smallest == 0)
        m_sizes.smallest = 1;
    if (m_sizes.largest < m_sizes.smallest)
        m_sizes.largest = m_sizes.smallest;
}

void SourceCursor::seek(std::int64_t pos) {
    // Each forward seek is the reader leaving one place for the next: the
    // distance between their targets is the spacing that decides how large the
    // next read is. A backward seek starts the measure again from its target.
    if (pos >= m_pos && m_lastSeek >= 0 && pos >= m_lastSeek) {
        const std::int64_t distance = pos - m_lastSeek;
        m_spacing = m_spacing < 0 ? distance : m_spacing + (distance - m_spacing) / 4;
    }
    m_lastSeek = pos >= 0 ? pos : -1;
    m_pos = pos;
}

bool SourceCursor::refill(std::size_t atLeast) {
    // Reading on where the buffer ends means the reader takes every byte:
    // as dense as it gets.
    const bool continues =
        m_length > 0 && m_pos == m_bufStart + static_cast<std::int64_t>(m_length);
    const bool dense = continues || (m_spacing >= 0 && m_spacing <= m_sizes.denseSpacing);
    // Doubling rather than jumping to the largest read keeps a small file, or
    // a short dense stretch, from costing a large read it does not fill.
    m_window =
        dense ? std::clamp(m_window * 2, m_sizes.smallest, m_sizes.largest) : m_sizes.smallest;
    const std::size_t want = std::max(m_window, atLeast);
    if (want > m_capacity) {
        m_buf = std::make_unique_for_overwrite<unsigned char[]>(want);
        m_capacity = want;
    }
    const std::int64_t got = m_source.readAt(m_pos, m_buf.get(), want);
    m_bufStart = m_pos;
    m_length = got > 0 ? std::min(static_cast<std::size_t>(got), want) : 0;
    return got > 0;
}

std::size_t SourceCursor::readThrough(void* out, std::size_t n) {
    auto* dst = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < n) {
        if (const std::size_t avail = buffered()) {
            const std::size_t k = std::min(avail, n - done);
            std::memcpy(dst + done, m_buf.get() + (m_pos - m_bufStart), k);
            done += k;
            m_pos += static_cast<std::int64_t>(k);
            continue;
        }
        const std::size_t rest = n - done;
        if (rest > m_sizes.largest) {
            // Too long for the buffer: straight into the caller's memory, so
            // the buffer stays within its bound.
            const std::int64_t got = m_source.readAt(m_pos, dst + done, rest);
            if (got <= 0)
                break;
            const std::size_t k = std::min(static_cast<std::size_t>(got), rest);
            done += k;
            m_pos += static_cast<std::int64_t>(k);
            continue;
        }
        if (!refill(rest))
            break;
    }
    return done;
}

bool SourceCursor::readWord(std::uint16_t& v) {
    unsigned char b[2];
    if (!readExact(b, 2))
        return false;
    v = getWord(b);
    return true;
}

} // namespace topicraft::folder
