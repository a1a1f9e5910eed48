#pragma once
// The one file layer of the core: owning descriptors, complete reads and
// writes, private directories, the read-only rule, fsync of files and
// directories, exclusive creation that never follows a link, and the
// identity of files. Files the user keeps are replaced only by a complete,
// synced new file renamed into place, so a kill, a full disk or a power loss
// leaves either the old file or the new one.
//
// Every operation that can fail on a real disk passes through a fault seam,
// so tests make renames, links, writes and syncs fail on purpose.

#include "core/base/uniquefd.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace topicraft::fileio {

enum class Op { Create, Write, Sync, Rename, Link, Remove, Writeback };

// Tests install one to make operations fail: the errno to fail with, or 0.
class FaultInjector {
public:
    virtual ~FaultInjector() = default;
    virtual int failure(Op op, const std::filesystem::path& path) = 0;
};
// Installs `injector` (null: none) and returns the previous one.
FaultInjector* setFaultInjector(FaultInjector* injector);

// Writes all `n` bytes, retrying after interruptions; false (errno set) when
// the file system takes fewer.
bool writeAll(int fd, const void* data, std::size_t n);

// Reads exactly `n` bytes from `offset`, retrying after interruptions; false
// when the file ends first or a read fails.
bool readAllAt(int fd, void* data, std::size_t n, std::int64_t offset);
// The file's bytes; false (and `out` empty) when it is missing or unreadable.
bool readWholeFile(const std::filesystem::path& path, std::string& out);

// Why readRegularFile gave no bytes.
enum class ReadRefusal { None, Unreadable, NotRegular, TooLarge };
// The bytes of a regular file of at most `limit` bytes. A device, a FIFO or
// a directory under the name is refused without waiting for a writer or
// reading endless bytes, and a file that grows past the limit while it is
// read is refused as well. `out` is empty unless the result is None.
ReadRefusal readRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& out);

// Creates `path` with `flags` (O_RDWR or O_WRONLY) and `mode`; fails when
// anything, a symbolic link included, already stands under the name.
UniqueFd createExclusive(const std::filesystem::path& path, int flags, mode_t mode);
// Creates a new file beside `wanted`: `wanted` itself when that name is free
// and not `avoid`, else a unique variant with the same extension. `created`
// receives the name. Same guarantees as createExclusive.
UniqueFd createBeside(const std::filesystem::path& wanted, const std::filesystem::path& avoid,
                      int flags, mode_t mode, std::filesystem::path& created);

bool syncFile(int fd);
// How much of a file being written goes to the disk at a time ahead of its
// sync (FdByteSink::writeBackEvery): the disk writes one piece while the
// program fills the next, so the sync at the end waits only for the tail.
inline constexpr std::size_t kWritebackChunk = std::size_t{2} << 20;
// Starts the disk writing `length` bytes of the file from `offset`, without
// waiting. Durability still comes only from syncFile. True also where the
// file or its file system cannot do this (nothing was started); false, with
// errno, when writing failed.
bool startWriteback(int fd, std::int64_t offset, std::int64_t length);
// Makes a rename or a new name in `dir` durable.
bool syncDirectory(const std::filesystem::path& dir);
bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
bool linkFile(const std::filesystem::path& existing, const std::filesystem::path& newName);
// Removes a name (never what a link points at); true when it is gone.
bool removeFile(const std::filesystem::path& path);

// True when the file exists and its owner write bit is clear: the read-only
// attribute, decided on the mode bits so the same rules hold for root.
bool isReadOnlyFile(const std::filesystem::path& path);
// True when anything (a dangling link included) stands under the name.
bool nameExists(const std::filesystem::path& path);

// Two paths name the same file: the same device and inode when both exist,
// else the same absolute, normalised path compared exactly.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// The file a chain of symbolic links ends at (the path itself when it is no
// link, or when the chain is broken or loops).
std::filesystem::path resolveLinks(const std::filesystem::path& path);

// The directory holding `path` ("." for a bare name).
std::filesystem::path directoryOf(const std::filesystem::path& path);

// Creates `dir` with mode 0700 (private to the user); true when it exists
// as a directory afterwards. The second form makes missing parents too.
bool makePrivateDirectory(const std::filesystem::path& dir);
bool makePrivateDirectories(const std::filesystem::path& dir);
// Creates `dir` with mode 0700 or finds it, in a place others can write to
// (a shared /tmp): true only when it is a directory, not a link, owned by
// this user and closed to everyone else. A directory someone else made under
// our name must not receive what we keep in it.
bool claimPrivateDirectory(const std::filesystem::path& dir);

// Gives the file `existing` the second name `backup`: a hard link, or, on a
// file system without hard links, a complete synced copy. The original stays
// in place throughout. Fails when anything already stands under `backup`.
bool makeBackup(const std::filesystem::path& existing, const std::filesystem::path& backup);

// Replaces the file's contents with `bytes`, or creates it: a synced new
// file in the same directory renamed over the old one. Permission bits, and
// owner and group where the process may set them, are kept; a symbolic link
// keeps pointing at the file it named. A read-only file is refused.
//
// With a `backup` name, the old file (the one a link names) also becomes that
// backup (makeBackup) once the new file is complete, replacing whatever stood
// under the name; a backup name that is the file itself is passed over. When
// the backup cannot be made the file is left as it was (its old backup may be
// gone by then).
bool replaceFile(const std::filesystem::path& path, std::string_view bytes,
                 const std::filesystem::path& backup = {});
// The same for a file the program generates (help sources, compiler results,
// exports): a symbolic link standing under the name is replaced by the new
// file, never followed, so that no link placed in a shared directory can
// turn the output onto another file. A read-only file or anything but a
// regular file or a link under the name is refused.
bool replaceGeneratedFile(const std::filesystem::path& path, std::string_view bytes);
// The same for a file whose bytes are pieces that follow one another.
bool replaceGeneratedFile(const std::filesystem::path& path,
                          std::span<const std::string_view> pieces);
// Whether a failed write's errno says the file could not even be made (a
// missing or unreachable directory, no permission, a directory under the
// name), which is reported as the open failure rather than the write failure.
bool notCreated(int error);

// What a generated file may replace: nothing, a symbolic link (dangling or
// not), or a writable regular file. `exists` tells whether a regular file
// stands there, whose owner and rights the new file takes over.
bool generatedFileReplaceable(const std::filesystem::path& path, bool& exists);

// The regular file under `path` opened for reading (nothing for anything
// else, nor for a file too small to matter), to hold across the removal of
// its last name and hand to closeInBackground: the file system then frees
// it off the caller's path.
UniqueFd holdForRelease(const std::filesystem::path& path);

// Renames the complete, synced file `temp` over `target` and syncs the
// directory. The file it replaces is freed off the caller's path, after
// the directory sync (see backgroundclose.h), or, with `replaced`, handed
// to the caller to free when its own syncs are done: freeing a large file
// slows down every sync on the same disk while it lasts. False when the
// rename fails; `temp` is then the caller's to remove.
bool renameIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& target,
                     UniqueFd* replaced = nullptr);

// Gives the new file `fd` the owner, group and permission bits of the file
// `old` (where the process may set them); nothing when `old` is missing.
void copyOwnership(int fd, const std::filesystem::path& old);

} // namespace topicraft::fileio
