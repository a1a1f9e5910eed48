/*
 * Serves positioned reads from one open regular file; until an open has succeeded, reads and size
 * give -1.
 */
#include "core/folder/filebytesource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

bool FileByteSource::open(const std::filesystem::path& path) {
    // Non-blocking, so that opening a FIFO returns at once; the mode test
    // then refuses it.
    fileio::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Only a file that passed the tests replaces the held descriptor, so a failed open leaves an
    // earlier file usable.
    m_fd = std::move(fd);
    return true;
}

std::int64_t FileByteSource::readAt(std::int64_t offset, void* buffer, std::size_t n) const {
    if (!m_fd || offset < 0)
        return -1;
    // A signal may interrupt the read, which is then repeated; other errors return -1.
    for (;;) {
        const ssize_t r = ::pread(m_fd.get(), buffer, n, static_cast<off_t>(offset));
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

std::int64_t FileByteSource::size() const {
    struct stat st {};
    if (!m_fd || ::fstat(m_fd.get(), &st) != 0)
        return -1;
    return st.st_size;
}

} // namespace topicraft::folder
