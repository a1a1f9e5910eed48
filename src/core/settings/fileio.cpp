/*
 * Reads whole files, replaces them through a temporary file and a rename, and creates private
 * directories. Failure is reported only as false, after the descriptor is closed and the temporary
 * file removed.
 */
#include "core/settings/fileio.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::settings {

namespace fs = std::filesystem;

bool readWholeFile(const fs::path& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Bytes read before the error are dropped, so a caller never sees half a file.
    if (!ok)
        out.clear();
    return ok;
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t defaultFileMode() {
    // umask can be read only by setting it, hence the second call that puts it back. A mask of 022
    // gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool replaceFile(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target = path;
    // rename would replace the link itself, so the file it leads to becomes the target.
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(path, ec);
        if (ec)
            return false;
    }

    mode_t mode = defaultFileMode();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // rename asks for write permission on the directory, not on the file, so a read-only file
        // has to be refused here.
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
            return false;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }

    fs::path dir = target.parent_path();
    std::string tmpl =
        (dir.empty() ? fs::path(".") : dir) / ("." + target.filename().string() + ".XXXXXX");
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file for its owner only, so the mode is set explicitly. The data is
    // synced before the rename gives it the real name.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(tmpl.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(tmpl.c_str());
    return ok;
}

bool makePrivateDirectories(const fs::path& dir) {
    if (dir.empty())
        return false;
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        return true;
    // The root is its own parent; comparing the two ends the recursion there.
    fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir && !makePrivateDirectories(parent))
        return false;
    // EEXIST may mean that another process just made the directory, or that a plain file has the
    // name; is_directory tells them apart.
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST)
        return fs::is_directory(dir, ec);
    return false;
}

} // namespace topicraft::settings
