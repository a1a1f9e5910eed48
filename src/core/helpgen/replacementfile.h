#pragma once
// A file of the build written as a stream (the RTF file can be hundreds of
// megabytes) that replaces its old version only once it is complete: the
// bytes go into a new file beside the target, which is synced and renamed
// over it. Until commit() succeeds the old file stands as it was; a
// replacement abandoned on the way removes its half-written file. The file
// is generated: a symbolic link under its name is replaced, never followed.

#include "core/base/bytesink.h"
#include "core/base/uniquefd.h"

#include <filesystem>
#include <memory>

namespace topicraft::helpgen {

class ReplacementFile {
public:
    explicit ReplacementFile(std::filesystem::path target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the new file; false when it cannot be made or the target is
    // read-only (or neither a regular file nor a link).
    bool create();
    // Where the bytes go; valid after create().
    ByteSink& sink() { return *m_sink; }
    // Flushes, syncs and renames the new file over the target; false (the
    // new file removed, the old one untouched) when any of it fails.
    bool commit();
    // The file the commit replaced, still open so that it is not freed yet;
    // see fileio::renameIntoPlace. Left here, it goes with the replacement.
    fileio::UniqueFd takeReplaced() { return std::move(m_replaced); }

private:
    void abandon();

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    fileio::UniqueFd m_fd;
    std::unique_ptr<FdByteSink> m_sink;
    fileio::UniqueFd m_replaced;
};

} // namespace topicraft::helpgen
