#pragma once
// The folder file held open while its folder is open. The descriptor carries
// an exclusive advisory lock, so a second holder (another instance) is
// refused as a sharing violation would refuse it. A save hands over a new,
// already locked descriptor, so the lock never lapses.

#include "core/base/bytesource.h"
#include "core/base/uniquefd.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace topicraft::folder {

class FolderFile : public ByteSource {
public:
    FolderFile() = default;
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    // Opens for reading and writing with the exclusive lock; false when the
    // file is missing, read-only, no regular file, or held by someone else.
    bool open(const std::filesystem::path& path);
    // Takes over `fd`, which the caller has locked already, closing (and so
    // unlocking) the file held before only afterwards.
    void adopt(fileio::UniqueFd fd, const std::filesystem::path& path);
    void close() { m_fd.reset(); }
    bool isOpen() const { return static_cast<bool>(m_fd); }
    int handle() const { return m_fd.get(); }
    const std::filesystem::path& path() const { return m_path; }

    // Takes the lock on a descriptor the way open() does; false when another
    // holder has it.
    static bool lock(int fd);

    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override;
    std::int64_t size() const override;

private:
    fileio::UniqueFd m_fd;
    std::filesystem::path m_path;
};

} // namespace topicraft::folder
