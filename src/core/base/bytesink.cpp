#include "core/base/bytesink.h"

#include "core/base/fileio.h"

#include <cerrno>
#include <cstring>

namespace topicraft {

bool ByteSink::write(const void* data, std::size_t n) {
    if (!m_ok)
        return false;
    if (n == 0)
        return true;
    if (!put(data, n)) {
        m_ok = false;
        return false;
    }
    m_position += static_cast<std::int64_t>(n);
    return true;
}

bool MemoryByteSink::put(const void* data, std::size_t n) {
    m_out.append(static_cast<const char*>(data), n);
    return true;
}

FdByteSink::FdByteSink(int fd, std::size_t bufferSize)
    : m_fd(fd), m_buffer(bufferSize ? bufferSize : 1) {}

bool FdByteSink::put(const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    // A piece as large as the buffer gains nothing from a copy into it.
    if (n >= m_buffer.size() && m_buffer.size() > 0) {
        if (!flush())
            return false;
        if (!fileio::writeAll(m_fd, p, n)) {
            m_errno = errno ? errno : EIO;
            fail();
            return false;
        }
        return true;
    }
    while (n > 0) {
        if (m_used == m_buffer.size() && !flush())
            return false;
        std::size_t k = std::min(m_buffer.size() - m_used, n);
        std::memcpy(m_buffer.data() + m_used, p, k);
        m_used += k;
        p += k;
        n -= k;
    }
    return true;
}

bool FdByteSink::flush() {
    if (!ok())
        return false;
    std::size_t n = m_used;
    m_used = 0;
    if (n && !fileio::writeAll(m_fd, m_buffer.data(), n)) {
        m_errno = errno ? errno : EIO;
        fail();
        return false;
    }
    return true;
}

} // namespace topicraft
