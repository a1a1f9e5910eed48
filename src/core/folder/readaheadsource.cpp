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

bool ReadAheadSource::continues(std::int64_t offset) const {
    return m_next >= 0 && offset >= m_next && offset - m_next <= kCloseBy;
}

bool ReadAheadSource::refill(std::int64_t offset, std::size_t want, std::size_t n) const {
    if (!m_buf)
        m_buf = std::make_unique_for_overwrite<unsigned char[]>(kReadAhead);
    m_length = 0;
    std::int64_t got = m_source.readAt(offset, m_buf.get(), want);
    // The bytes ahead may be what fails: the read asked for decides.
    if (got < 0 && want > n)
        got = m_source.readAt(offset, m_buf.get(), n);
    if (got < 0)
        return false;
    m_start = offset;
    m_length = std::min(static_cast<std::size_t>(got), want);
    return true;
}

std::int64_t ReadAheadSource::readAt(std::int64_t offset, void* buffer, std::size_t n) const {
    if (offset < 0)
        return -1;
    const bool inBuffer = m_length > 0 && offset >= m_start &&
                          static_cast<std::uint64_t>(offset - m_start) + n <= m_length;
    if (!inBuffer) {
        auto direct = [&] {
            const std::int64_t got = m_source.readAt(offset, buffer, n);
            m_next = got >= 0 ? offset + got : -1;
            return got;
        };
        if (!continues(offset) || n >= kReadAhead || !refill(offset, kReadAhead, kReadAhead))
            return direct();
    }
    const std::size_t from = static_cast<std::size_t>(offset - m_start);
    const std::size_t k = std::min(n, m_length - from);
    std::memcpy(buffer, m_buf.get() + from, k);
    m_next = offset + static_cast<std::int64_t>(k);
    return static_cast<std::int64_t>(k);
}

const char* ReadAheadSource::view(std::int64_t offset, std::size_t n) const {
    if (offset < 0 || n > kReadAhead)
        return nullptr;
    auto holds = [&] {
        return m_length > 0 && offset >= m_start &&
               static_cast<std::uint64_t>(offset - m_start) + n <= m_length;
    };
    // Reads that jump about take only their own bytes, as readAt's do.
    if (!holds() && !refill(offset, continues(offset) ? kReadAhead : n, n)) {
        m_next = -1;
        return nullptr;
    }
    if (!holds())
        return nullptr;
    m_next = offset + static_cast<std::int64_t>(n);
    return reinterpret_cast<const char*>(m_buf.get()) + (offset - m_start);
}

} // namespace topicraft::folder
