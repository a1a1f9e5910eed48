#pragma once
// The folder file held open while its folder is open. The descriptor carries
// an exclusive advisory lock, so a second holder (another instance) is
// refused as a sharing violation would refuse it.

#include "core/folder/bytesource.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace topicraft::folder {

class FolderFile : public ByteSource {
public:
    FolderFile() = default;
    ~FolderFile() override { close(); }
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    // Opens for reading and writing with the exclusive lock; false when the
    // file is missing, not writable, or held by someone else.
    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    const std::filesystem::path& path() const { return m_path; }

    // Reads up to `n` bytes at `offset`; the count read (0 at or past the end, -1 on error).
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override;
    std::int64_t size() const override;

private:
    int m_fd = -1;
    std::filesystem::path m_path;
};

// True when the file exists and its owner write bit is clear: the read-only
// attribute, decided on the mode bits so the same rules hold for root.
bool isReadOnlyFile(const std::filesystem::path& path);

} // namespace topicraft::folder
