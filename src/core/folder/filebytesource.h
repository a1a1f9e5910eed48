#pragma once
// A file opened for reading only, as a byte source: the text files that an
// import reads. Only regular files are taken, so a name that stands for a
// pipe or a device cannot stall the import.

#include "core/base/bytesource.h"
#include "core/base/uniquefd.h"

#include <filesystem>

namespace topicraft::folder {

class FileByteSource : public ByteSource {
public:
    // False when the file cannot be opened or is no regular file.
    bool open(const std::filesystem::path& path);

    // One read: it may deliver fewer bytes than asked.
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override;
    std::int64_t size() const override;

private:
    fileio::UniqueFd m_fd;
};

} // namespace topicraft::folder
