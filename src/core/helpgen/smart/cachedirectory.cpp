/*
 * Opens private cache directories and reaches their files through the open descriptor, so the full
 * path matters only while opening. Both open and subdirectory end in at, which makes or opens one
 * name, checks the descriptor and only then stores it; after a failure the object stays empty and
 * converts to false. Reading goes through openFile, which filters by type and owner. New files get
 * random names, which a caller can then rename to their final ones.
 */
#include "core/helpgen/smart/cachedirectory.h"

#include "core/base/fileio.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::helpgen {

namespace fs = std::filesystem;

namespace {

// Opens the directory `name` of `dirFd` without following a link, creating
// it first when missing.
fileio::UniqueFd openDirectoryAt(int dirFd, const char* name, CacheDirectory::Problem& problem) {
    using Problem = CacheDirectory::Problem;
    // EEXIST is the usual case on a later run; whatever already has the name, even a link or a
    // plain file, is sorted out by the steps below.
    if (::mkdirat(dirFd, name, 0700) != 0 && errno != EEXIST) {
        problem = Problem::Unusable;
        return {};
    }
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        problem = Problem::Unusable;
        return {};
    }
    if (S_ISLNK(st.st_mode)) {
        problem = Problem::Link;
        return {};
    }
    if (!S_ISDIR(st.st_mode)) {
        problem = Problem::NotDirectory;
        return {};
    }
    // The name may have come to mean something else since the stat, so the flags repeat both
    // conditions in the open itself.
    fileio::UniqueFd fd(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        problem = errno == ELOOP ? Problem::Link : Problem::Unusable;
    return fd;
}

// Asks the descriptor, not the name, so the answer holds for the very file that is then used.
bool ownRegularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

std::string randomPart() {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t n = random();
    std::string s(16, '0');
    // Takes four bits a digit, lowest first: 0x1f becomes "f1" and fourteen zeros. Sixteen digits
    // use up the 64 bits.
    for (char& c : s) {
        c = kDigits[n & 0xF];
        n >>= 4;
    }
    return s;
}

} // namespace

// The order decides what is reported: a directory of another user with loose permissions is
// Foreign, not Open.
CacheDirectory::Problem CacheDirectory::check(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return Problem::NotDirectory;
    if (st.st_uid != ::geteuid())
        return Problem::Foreign;
    // Mode 0750 leaves 050 under the mask and is refused; 0700 leaves 0 and passes.
    if ((st.st_mode & 077) != 0)
        return Problem::Open;
    return Problem::None;
}

CacheDirectory CacheDirectory::open(const fs::path& path, Problem& problem) {
    problem = Problem::None;
    CacheDirectory dir;
    const fs::path parent = path.parent_path();
    // A path ending in a slash has no filename and a bare name has no parent; both are refused
    // before anything is created.
    if (path.filename().empty() || parent.empty() || !fileio::makePrivateDirectories(parent)) {
        problem = Problem::Unusable;
        return dir;
    }
    fileio::UniqueFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd) {
        problem = Problem::Unusable;
        return dir;
    }
    return at(parentFd.get(), path.filename().string(), path, problem);
}

CacheDirectory CacheDirectory::at(int parentFd, const std::string& name, const fs::path& path,
                                  Problem& problem) {
    CacheDirectory dir;
    fileio::UniqueFd fd = openDirectoryAt(parentFd, name.c_str(), problem);
    if (!fd)
        return dir;
    problem = check(fd.get());
    if (problem != Problem::None)
        return dir;
    // Reached only when check found nothing; on the earlier returns the local descriptor closes
    // itself and the caller gets an empty object.
    dir.m_fd = std::move(fd);
    dir.m_path = path;
    return dir;
}

CacheDirectory CacheDirectory::subdirectory(std::string_view name, Problem& problem) const {
    problem = Problem::None;
    const std::string n(name);
    return at(m_fd.get(), n, m_path / n, problem);
}

// For existing files only: no mode is passed, so `flags` must not hold O_CREAT.
fileio::UniqueFd CacheDirectory::openFile(std::string_view name, int flags) const {
    const std::string n(name);
    fileio::UniqueFd fd(::openat(m_fd.get(), n.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
    if (fd && !ownRegularFile(fd.get()))
        fd.reset();
    return fd;
}

bool CacheDirectory::read(std::string_view name, std::string& out, bool& exists) const {
    out.clear();
    const std::string n(name);
    struct stat st {};
    // Settled before the open and without following a link, so that a link or another user's file
    // counts as present but unreadable.
    exists = ::fstatat(m_fd.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists)
        return false;
    fileio::UniqueFd fd = openFile(name, O_RDONLY);
    // The size is taken again from the descriptor, as the name may by now stand for another file.
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return false;
    out.resize(static_cast<std::size_t>(st.st_size));
    if (!fileio::readAllAt(fd.get(), out.data(), out.size(), 0)) {
        out.clear();
        return false;
    }
    return true;
}

fileio::UniqueFd CacheDirectory::createFile(std::string_view prefix, std::string_view suffix,
                                            std::string& name) const {
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = std::string(prefix) + randomPart() + std::string(suffix);
        fileio::UniqueFd fd(::openat(m_fd.get(), name.c_str(),
                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        // Only a name clash is worth another try; other errors end the loop at once.
        if (fd || errno != EEXIST)
            return fd;
    }
    return {};
}

bool CacheDirectory::writeNewFile(std::string_view prefix, std::string_view suffix,
                                  std::string_view bytes, std::string& name) const {
    fileio::UniqueFd fd = createFile(prefix, suffix, name);
    if (!fd)
        return false;
    // The close belongs to the test, since some file systems report a failed write only there.
    if (fileio::writeAll(fd.get(), bytes.data(), bytes.size()) && fd.close())
        return true;
    remove(name);
    return false;
}

bool CacheDirectory::rename(std::string_view from, std::string_view to) const {
    const std::string f(from), t(to);
    // An existing `to` is replaced in one step, so a reader finds either the old file or the new
    // one.
    return ::renameat(m_fd.get(), f.c_str(), m_fd.get(), t.c_str()) == 0;
}

void CacheDirectory::remove(std::string_view name) const {
    const std::string n(name);
    ::unlinkat(m_fd.get(), n.c_str(), 0);
}

std::vector<std::string> CacheDirectory::names() const {
    std::vector<std::string> out;
    // Opened afresh instead of duplicated: duplicates share one read position, so a second listing
    // would begin where the first ended.
    const int copy = ::openat(m_fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0)
        return out;
    // On success the stream owns the descriptor and closedir closes it; only after a failure must
    // it be closed by hand.
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return out;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n != "." && n != "..")
            out.emplace_back(n);
    }
    ::closedir(d);
    return out;
}

fileio::UniqueFd CacheDirectory::duplicate() const {
    return fileio::UniqueFd(m_fd ? ::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0) : -1);
}

} // namespace topicraft::helpgen
