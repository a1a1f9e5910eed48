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
#include <string>

namespace topicraft::helpgen {

class ReplacementFile {
public:
    explicit ReplacementFile(std::filesystem::path target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Before create(): the file this replacement replaces is kept under
    // `name` in the directory `dir` (a private one of the caller's on the
    // same file system) instead of being freed, and the file kept there by
    // the replacement before is taken as the new file and written over.
    // Freeing a large file (a discard of all its blocks on a file system
    // mounted with `discard`) and filling new blocks cost more than writing
    // into blocks held already. Only a regular file of ours that nothing
    // else names is written over or kept; where that or the file system
    // says no, the replacement goes as it does without.
    void recycleThrough(int dir, std::string name);
    // Makes the new file; false when it cannot be made or the target is
    // read-only (or neither a regular file nor a link).
    bool create();
    // Where the bytes go; valid after create().
    ByteSink& sink() { return *m_sink; }
    // Writes out what is buffered and hands all of it to the disk without
    // waiting, so that what the caller does before commit() overlaps the
    // disk's work; false (commit() then fails too) when writing failed.
    bool finish();
    // Flushes, syncs and renames the new file over the target; false (the
    // new file removed, the old one untouched) when any of it fails.
    bool commit();
    // The file the commit replaced, still open so that it is not freed yet;
    // see fileio::renameIntoPlace. Left here, it goes with the replacement.
    fileio::UniqueFd takeReplaced() { return std::move(m_replaced); }

private:
    void abandon();
    fileio::UniqueFd takeKept(const std::filesystem::path& temp);
    void keepReplaced();

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    fileio::UniqueFd m_fd;
    std::unique_ptr<FdByteSink> m_sink;
    fileio::UniqueFd m_replaced;
    int m_keepDir = -1;
    std::string m_keepName;
    bool m_recycled = false; // the new file is the one kept before
    bool m_kept = false;     // the target has its second name under m_keepName
};

} // namespace topicraft::helpgen
