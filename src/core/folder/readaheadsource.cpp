#include "core/folder/readaheadsource.h"

#include <algorithm>
#include <cstring>

namespace topicraft::folder {

namespace {

constexpr std::size_t kReadAhead = 256 * 1024;
// A read that starts at most this far past the end of the previous one
// continues it: between two texts lie only a name and a topic record.
constexpr std::int64_t kCloseBy = 512;

} // namespace

std::int64_t ReadAheadSource::readAt(std::int64_t offset, void* buffer, std::size_t n) const {
    if (offset < 0)
        return -1;
    const bool inBuffer = m_length > 0 && offset >= m_start &&
                          static_cast<std::uint64_t>(offset - m_start) + n <= m_length;
    if (!inBuffer) {
        const bool forward = m_next >= 0 && offset >= m_next && offset - m_next <= kCloseBy;
        auto direct = [&] {
            const std::int64_t got = m_source.readAt(offset, buffer, n);
            m_next = got >= 0 ? offset + got : -1;
            return got;
        };
        if (!forward || n >= kReadAhead)
            return direct();
        if (!m_buf)
            m_buf = std::make_unique_for_overwrite<unsigned char[]>(kReadAhead);
        m_length = 0;
        const std::int64_t got = m_source.readAt(offset, m_buf.get(), kReadAhead);
        // The bytes ahead may be what fails: the read asked for decides.
        if (got < 0)
            return direct();
        m_start = offset;
        m_length = std::min(static_cast<std::size_t>(got), kReadAhead);
    }
    const std::size_t from = static_cast<std::size_t>(offset - m_start);
    const std::size_t k = std::min(n, m_length - from);
    std::memcpy(buffer, m_buf.get() + from, k);
    m_next = offset + static_cast<std::int64_t>(k);
    return static_cast<std::int64_t>(k);
}

} // namespace topicraft::folder
