#include "core/base/fileio.h"

#include "core/base/backgroundclose.h"
#include "core/base/bytesink.h"
#include "core/base/ownedtemporary.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::fileio {

namespace fs = std::filesystem;

namespace {

std::atomic<FaultInjector*> g_injector{nullptr};

// True when the seam makes `op` fail (errno set).
bool injected(Op op, const fs::path& path) {
    FaultInjector* f = g_injector.load(std::memory_order_relaxed);
    if (!f)
        return false;
    int e = f->failure(op, path);
    if (e == 0)
        return false;
    errno = e;
    return true;
}

} // namespace

FaultInjector* setFaultInjector(FaultInjector* injector) {
    return g_injector.exchange(injector);
}

bool writeAll(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        if (injected(Op::Write, {}))
            return false;
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return false;
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool readAllAt(int fd, void* data, std::size_t n, std::int64_t offset) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t got = ::pread(fd, p, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        n -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

namespace {

// The rest of the open file, at most `limit` bytes of it.
ReadRefusal readFrom(int fd, std::size_t limit, std::string& out) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.clear();
            return ReadRefusal::Unreadable;
        }
        if (n == 0)
            return ReadRefusal::None;
        if (static_cast<std::size_t>(n) > limit - out.size()) {
            out.clear();
            return ReadRefusal::TooLarge;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

bool readWholeFile(const fs::path& path, std::string& out) {
    out.clear();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd && readFrom(fd.get(), SIZE_MAX, out) == ReadRefusal::None;
}

ReadRefusal readRegularFile(const fs::path& path, std::size_t limit, std::string& out) {
    out.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return ReadRefusal::Unreadable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return ReadRefusal::Unreadable;
    if (!S_ISREG(st.st_mode))
        return ReadRefusal::NotRegular;
    if (static_cast<std::uintmax_t>(st.st_size) > limit)
        return ReadRefusal::TooLarge;
    out.reserve(static_cast<std::size_t>(st.st_size));
    return readFrom(fd.get(), limit, out);
}

UniqueFd createExclusive(const fs::path& path, int flags, mode_t mode) {
    if (injected(Op::Create, path))
        return UniqueFd();
    return UniqueFd(::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

UniqueFd createBeside(const fs::path& wanted, const fs::path& avoid, int flags, mode_t mode,
                      fs::path& created) {
    if (wanted != avoid && !sameFile(wanted, avoid)) {
        UniqueFd fd = createExclusive(wanted, flags, mode);
        if (fd || errno != EEXIST) {
            created = wanted;
            return fd;
        }
    }
    // The plain name is taken (a stale file, a link someone placed there, or
    // another save running now) or is the file being replaced: a unique
    // variant keeps the extension so that it is still recognisable.
    if (injected(Op::Create, wanted))
        return UniqueFd();
    const std::string ext = wanted.extension().string();
    std::string tmpl = fs::path(wanted).replace_extension().string() + ".XXXXXX" + ext;
    int fd = ::mkostemps(tmpl.data(), static_cast<int>(ext.size()), O_CLOEXEC);
    if (fd < 0)
        return UniqueFd();
    // mkostemps opens for reading and writing, which serves every caller.
    (void)flags;
    UniqueFd owned(fd);
    if (::fchmod(fd, mode) != 0) {
        ::unlink(tmpl.c_str());
        return UniqueFd();
    }
    created = tmpl;
    return owned;
}

bool syncFile(int fd) {
    if (injected(Op::Sync, {}))
        return false;
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool startWriteback(int fd, std::int64_t offset, std::int64_t length) {
    if (injected(Op::Writeback, {}))
        return false;
    while (::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE) != 0) {
        if (errno == EINTR)
            continue;
        // A pipe, or a file system without the call: the sync does it all.
        return errno == ESPIPE || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    }
    return true;
}

fs::path directoryOf(const fs::path& path) {
    fs::path dir = path.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

bool syncDirectory(const fs::path& dir) {
    if (injected(Op::Sync, dir))
        return false;
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return false;
    // Some file systems cannot sync a directory; the rename itself still stands.
    return ::fsync(fd.get()) == 0 || errno == EINVAL || errno == EROFS;
}

bool renameFile(const fs::path& from, const fs::path& to) {
    if (injected(Op::Rename, to))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool linkFile(const fs::path& existing, const fs::path& newName) {
    if (injected(Op::Link, newName))
        return false;
    return ::link(existing.c_str(), newName.c_str()) == 0;
}

bool removeFile(const fs::path& path) {
    if (injected(Op::Remove, path))
        return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool isReadOnlyFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return (st.st_mode & S_IWUSR) == 0;
}

bool nameExists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool sameFile(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    const bool ea = ::stat(a.c_str(), &sa) == 0;
    const bool eb = ::stat(b.c_str(), &sb) == 0;
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb)
        return false;
    std::error_code ec1, ec2;
    fs::path ca = fs::weakly_canonical(fs::absolute(a, ec1), ec1);
    fs::path cb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
    if (ec1 || ec2)
        return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
    return ca == cb;
}

fs::path resolveLinks(const fs::path& path) {
    fs::path p = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return p;
        fs::path next = fs::read_symlink(p, ec);
        if (ec)
            return path;
        p = next.is_absolute() ? next : directoryOf(p) / next;
    }
    return path;
}

bool makePrivateDirectory(const fs::path& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

bool makePrivateDirectories(const fs::path& dir) {
    if (dir.empty())
        return false;
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        return true;
    fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir && !makePrivateDirectories(parent))
        return false;
    return makePrivateDirectory(dir);
}

bool claimPrivateDirectory(const fs::path& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

void copyOwnership(int fd, const fs::path& old) {
    struct stat st {};
    if (::stat(old.c_str(), &st) != 0)
        return;
    // Only root may give a file away; for anyone else this keeps at least the
    // group where the user belongs to it. A refusal leaves our own ids.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
}

namespace {

// The file system cannot give a file a second name.
bool noHardLinks(int error) {
    return error == EPERM || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP ||
           error == EMLINK || error == ENOSYS;
}

bool copyToBackup(const fs::path& from, const fs::path& backup) {
    UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in)
        return false;
    UniqueFd out = createExclusive(backup, O_WRONLY, 0600);
    if (!out)
        return false;
    copyOwnership(out.get(), from);
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out.get(), buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ok = ok && syncFile(out.get());
    ok = out.close() && ok;
    if (!ok)
        removeFile(backup);
    return ok;
}

mode_t defaultFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool makeBackup(const fs::path& existing, const fs::path& backup) {
    return linkFile(existing, backup) || (noHardLinks(errno) && copyToBackup(existing, backup));
}

namespace {

// Writes `bytes` into a synced new file beside `target` and renames it over
// the name; `exists` says whether a regular file stands there to take the
// owner and rights from (and to keep as `backup`).
bool replaceAt(const fs::path& target, bool exists, std::span<const std::string_view> pieces,
               const fs::path& backup) {
    const fs::path dir = directoryOf(target);
    fs::path temp;
    UniqueFd fd = createBeside(dir / ("." + target.filename().string() + "." + ownerTag() + ".new"),
                               target, O_WRONLY, 0600, temp);
    if (!fd)
        return false;
    if (exists)
        copyOwnership(fd.get(), target);
    else
        ::fchmod(fd.get(), defaultFileMode());
    // No buffer: the bytes are all here and go out as they are.
    FdByteSink sink(fd.get(), 1);
    sink.writeBackEvery(kWritebackChunk);
    bool ok = true;
    for (std::string_view bytes : pieces)
        ok = ok && sink.write(bytes);
    ok = ok && syncFile(fd.get());
    ok = fd.close() && ok;
    if (ok && exists && !backup.empty() && !sameFile(backup, target)) {
        ok = removeFile(backup) && makeBackup(target, backup);
        // The backup's name reaches the disk before the file it keeps is replaced.
        syncDirectory(directoryOf(backup));
    }
    if (!ok || !renameIntoPlace(temp, target)) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

bool replaceFile(const fs::path& path, std::string_view bytes, const fs::path& backup) {
    const fs::path target = resolveLinks(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0))
        return false;
    if (!exists && errno != ENOENT)
        return false;
    return replaceAt(target, exists, std::span(&bytes, 1), backup);
}

bool generatedFileReplaceable(const fs::path& path, bool& exists) {
    exists = false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISLNK(st.st_mode))
        return true;
    exists = true;
    return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
}

bool notCreated(int error) {
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM ||
           error == EROFS || error == EISDIR;
}

bool replaceGeneratedFile(const fs::path& path, std::string_view bytes) {
    bool exists = false;
    return generatedFileReplaceable(path, exists) &&
           replaceAt(path, exists, std::span(&bytes, 1), {});
}

bool replaceGeneratedFile(const fs::path& path, std::span<const std::string_view> pieces) {
    bool exists = false;
    return generatedFileReplaceable(path, exists) && replaceAt(path, exists, pieces, {});
}

UniqueFd holdForRelease(const fs::path& path) {
    // Only a regular file is opened: opening a device can do things. A
    // small file is freed at once for less than a thread would cost.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < static_cast<off_t>(kWritebackChunk))
        return UniqueFd();
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
}

bool renameIntoPlace(const fs::path& temp, const fs::path& target, UniqueFd* replaced) {
    // Held open across the rename, the replaced file is not freed by it but
    // by the close behind the directory sync, which it would slow down.
    UniqueFd previous = holdForRelease(target);
    if (!renameFile(temp, target))
        return false;
    syncDirectory(directoryOf(target));
    if (replaced)
        *replaced = std::move(previous);
    else
        closeInBackground(std::move(previous));
    return true;
}

} // namespace topicraft::fileio
