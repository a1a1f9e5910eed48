#include "core/base/bytesink.h"

#include "core/base/fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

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

bool ByteSink::copyFrom(int fd, std::int64_t offset, std::size_t n) {
    if (!m_ok)
        return false;
    if (n == 0)
        return true;
    if (!putFrom(fd, offset, n)) {
        m_ok = false;
        return false;
    }
    m_position += static_cast<std::int64_t>(n);
    return true;
}

// Read and write, also in FdByteSink: copying inside the kernel
// (copy_file_range) was measured slower on ext4, where it is no clone but a
// copy in small pieces.
bool ByteSink::putFrom(int fd, std::int64_t offset, std::size_t n) {
    std::vector<char> buffer(std::min<std::size_t>(n, 1 << 16));
    while (n > 0) {
        const ssize_t got = ::pread(fd, buffer.data(), std::min(buffer.size(), n), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !put(buffer.data(), static_cast<std::size_t>(got)))
            return false;
        offset += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool MemoryByteSink::put(const void* data, std::size_t n) {
    m_out.append(static_cast<const char*>(data), n);
    return true;
}

FdByteSink::FdByteSink(int fd, std::size_t bufferSize)
    : m_fd(fd), m_buffer(bufferSize ? bufferSize : 1) {}

void FdByteSink::writeBackEvery(std::size_t chunk) {
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at < 0 || chunk == 0)
        return;
    m_chunk = chunk;
    // Bytes still in the buffer are counted when they reach the file.
    m_fileEnd = m_writtenBack = static_cast<std::int64_t>(at);
}

// `n` more bytes are in the file: hands a completed piece to the disk.
bool FdByteSink::wrote(std::size_t n) {
    m_fileEnd += static_cast<std::int64_t>(n);
    if (m_chunk == 0 || m_fileEnd - m_writtenBack < static_cast<std::int64_t>(m_chunk))
        return true;
    if (!fileio::startWriteback(m_fd, m_writtenBack, m_fileEnd - m_writtenBack)) {
        m_errno = errno ? errno : EIO;
        return false;
    }
    m_writtenBack = m_fileEnd;
    return true;
}

bool FdByteSink::flushToDisk() {
    if (!flush())
        return false;
    if (m_chunk == 0 || m_fileEnd == m_writtenBack)
        return true;
    if (!fileio::startWriteback(m_fd, m_writtenBack, m_fileEnd - m_writtenBack)) {
        m_errno = errno ? errno : EIO;
        fail();
        return false;
    }
    m_writtenBack = m_fileEnd;
    return true;
}

// Large pieces go out a writeback chunk at a time, so the disk starts on
// the first while the rest is still being copied.
bool FdByteSink::writeOut(const char* p, std::size_t n) {
    while (n > 0) {
        const std::size_t k = m_chunk ? std::min(n, m_chunk) : n;
        if (!fileio::writeAll(m_fd, p, k)) {
            m_errno = errno ? errno : EIO;
            return false;
        }
        if (!wrote(k))
            return false;
        p += k;
        n -= k;
    }
    return true;
}

bool FdByteSink::put(const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    // A piece as large as the buffer gains nothing from a copy into it.
    if (n >= m_buffer.size() && m_buffer.size() > 0) {
        if (!flush())
            return false;
        if (!writeOut(p, n)) {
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

bool FdByteSink::putFrom(int fd, std::int64_t offset, std::size_t n) {
    while (n > 0) {
        if (m_used == m_buffer.size() && !flush())
            return false;
        const std::size_t room = std::min(m_buffer.size() - m_used, n);
        const ssize_t got = ::pread(fd, m_buffer.data() + m_used, room, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        m_used += static_cast<std::size_t>(got);
        offset += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool FdByteSink::flush() {
    if (!ok())
        return false;
    std::size_t n = m_used;
    m_used = 0;
    if (n && !writeOut(m_buffer.data(), n)) {
        fail();
        return false;
    }
    return true;
}

} // namespace topicraft
