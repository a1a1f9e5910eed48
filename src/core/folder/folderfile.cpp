/*
 * Keeps one folder file open under an exclusive flock and reads it by absolute offset. A
 * descriptor reaches m_fd through open(), which locks it first, or through adopt(), whose caller
 * has locked it; reads and size queries then use that descriptor, not the path.
 */
#include "core/folder/folderfile.h"

#include "core/base/fileio.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

bool FolderFile::lock(int fd) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

bool FolderFile::open(const std::filesystem::path& path) {
    // An flock belongs to the open file, so reopening the same path would be refused while the
    // former descriptor still held its lock.
    close();
    if (fileio::isReadOnlyFile(path))
        return false;
    fileio::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd)
        return false;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !lock(fd.get()))
        return false;
    m_fd = std::move(fd);
    m_path = path;
    return true;
}

void FolderFile::adopt(fileio::UniqueFd fd, const std::filesystem::path& path) {
    fileio::UniqueFd old = std::move(m_fd);
    m_fd = std::move(fd);
    m_path = path;
}

std::int64_t FolderFile::readAt(std::int64_t offset, void* buffer, std::size_t n) const {
    if (!m_fd || offset < 0)
        return -1;
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t r = pread(m_fd.get(), p + done, n - done,
                          static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (r < 0 && errno == EINTR)
            continue;
        // Bytes already read outrank a later error: a failure after 100 of 300 bytes returns 100,
        // just as a file ending there does.
        if (r < 0)
            return done ? static_cast<std::int64_t>(done) : -1;
        if (r == 0)
            break;
        done += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t FolderFile::size() const {
    struct stat st {};
    if (!m_fd || fstat(m_fd.get(), &st) != 0)
        return -1;
    return st.st_size;
}

} // namespace topicraft::folder
