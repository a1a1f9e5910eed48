#include "core/folder/sourcecursor.h"

#include "core/base/littleendian.h"

#include <cstring>

namespace topicraft::folder {

std::size_t SourceCursor::read(void* out, std::size_t n) {
    auto* dst = static_cast<unsigned char*>(out);
    if (m_pos >= m_bufStart && m_pos + static_cast<std::int64_t>(n) <=
                                   m_bufStart + static_cast<std::int64_t>(m_buf.size())) {
        std::memcpy(dst, m_buf.data() + (m_pos - m_bufStart), n);
        m_pos += static_cast<std::int64_t>(n);
        return n;
    }
    std::size_t done = 0;
    while (done < n) {
        std::int64_t bufEnd = m_bufStart + static_cast<std::int64_t>(m_buf.size());
        if (m_pos >= m_bufStart && m_pos < bufEnd) {
            std::size_t off = static_cast<std::size_t>(m_pos - m_bufStart);
            std::size_t k = m_buf.size() - off;
            if (k > n - done)
                k = n - done;
            std::memcpy(dst + done, m_buf.data() + off, k);
            done += k;
            m_pos += static_cast<std::int64_t>(k);
            continue;
        }
        // Refill at the current position; a long request is read in one go.
        std::size_t want = n - done > m_window ? n - done : m_window;
        m_buf.resize(want);
        std::int64_t got = m_source.readAt(m_pos, m_buf.data(), want);
        m_bufStart = m_pos;
        m_buf.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        if (got <= 0)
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
