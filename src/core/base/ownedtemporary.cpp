/*
 * Builds owner tags for temporary names, finds them again in file names and removes what dead
 * owners left. A tag joins the boot digits to the process id. removeDeadTemporaries walks one
 * directory and deletes an entry only if its name has a known shape and a tag, it belongs to this
 * user, its type fits the shape and ownerGone confirms the owner is gone. Boot digits and start
 * time are read once per process and kept.
 */
#include "core/base/ownedtemporary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::fileio {

namespace {

constexpr std::size_t kBootDigits = 8;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string readBootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string line, digits;
    std::getline(in, line);
    for (char c : line)
        if (isHexDigit(c) && digits.size() < kBootDigits)
            digits += c;
    // Without a boot id every tag looks like this boot's, and only a
    // process that is gone counts as gone: nothing live is ever removed.
    return digits.size() == kBootDigits ? digits : std::string(kBootDigits, '0');
}

const std::string& bootDigits() {
    static const std::string digits = readBootId();
    return digits;
}

// When this machine started, in seconds since the epoch; 0 when unknown.
long long bootTime() {
    static const long long seconds = [] {
        std::ifstream in("/proc/stat");
        std::string word;
        while (in >> word)
            if (word == "btime") {
                long long t = 0;
                in >> t;
                return t;
            }
        return 0LL;
    }();
    return seconds;
}

// A tag "<8 hex digits>-<digits>" starting at `at`, ended by a dot; its
// length, or 0.
std::size_t tagLength(std::string_view s, std::size_t at) {
    std::size_t i = at;
    while (i < s.size() && i - at < kBootDigits && isHexDigit(s[i]))
        ++i;
    // Traced on "0a1b2c3d-417.new" from 0: eight hex digits, the hyphen, then "417" up to the dot
    // give 8 + 1 + 3 = 12. A name that ends right after the process id has no tag.
    if (i - at != kBootDigits || i >= s.size() || s[i] != '-')
        return 0;
    const std::size_t pidStart = ++i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    if (i == pidStart || i - pidStart > 10 || i >= s.size() || s[i] != '.')
        return 0;
    return i - at;
}

} // namespace

const std::string& ownerTag() {
    // Computed again after a fork: the child is another owner.
    static thread_local pid_t pid = 0;
    // Each thread has its own copy, so rebuilding the tag needs no lock.
    static thread_local std::string tag;
    if (pid != ::getpid()) {
        pid = ::getpid();
        tag = bootDigits() + "-" + std::to_string(pid);
    }
    return tag;
}

std::string_view ownerTagOf(std::string_view name) {
    // The tag is the last dot-separated piece that has its shape.
    for (std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0;
         dot = name.rfind('.', dot - 1)) {
        if (const std::size_t n = tagLength(name, dot + 1))
            return name.substr(dot + 1, n);
    }
    return {};
}

bool ownerGone(std::string_view tag, long long modifiedSeconds) {
    if (tag.size() <= kBootDigits + 1)
        return false;
    const std::string_view boot = tag.substr(0, kBootDigits);
    if (boot != bootDigits()) {
        const long long started = bootTime();
        // With an unknown start time (0) the owner counts as still there, so the file stays.
        return started > 0 && modifiedSeconds < started;
    }
    const long long pid = std::atoll(std::string(tag.substr(kBootDigits + 1)).c_str());
    if (pid <= 0 || pid == ::getpid())
        return false;
    // Signal 0 delivers nothing and only tests for the process. Failure with EPERM means it exists
    // under another user, so ESRCH alone proves it gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void removeDeadTemporaries(const std::filesystem::path& dir, bool directories) {
    const int dfd =
        ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (dfd < 0)
        return;
    // On success the stream owns the descriptor and closedir closes it, so it is closed by hand
    // only when this call fails.
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        ::close(dfd);
        return;
    }
    const uid_t me = ::getuid();
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        const bool fileShape =
            (name.starts_with('.') && name.ends_with(".new")) || name.ends_with(".$QX");
        const bool directoryShape = directories && name.starts_with(kScratchPrefix);
        const std::string_view tag = ownerTagOf(name);
        if (tag.empty() || !(fileShape || directoryShape))
            continue;
        struct stat st {};
        // The entry itself is examined, not a link's target, so a symbolic link is neither a
        // regular file nor a directory in the test below.
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != me)
            continue;
        const bool isDirectory = S_ISDIR(st.st_mode);
        // Shape and type must agree: a directory named like a "*.new" file stays, and so does a
        // plain file with the scratch prefix unless it also has a file shape.
        if (!((fileShape && S_ISREG(st.st_mode)) || (directoryShape && isDirectory)) ||
            !ownerGone(tag, st.st_mtim.tv_sec))
            continue;
        if (!isDirectory) {
            ::unlinkat(dfd, e->d_name, 0);
            continue;
        }
        // remove_all takes links inside as names, never what they point at.
        std::error_code ec;
        const std::filesystem::path sub = dir / std::string(name);
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(sub, ec)))
            std::filesystem::remove_all(sub, ec);
    }
    ::closedir(d);
}

} // namespace topicraft::fileio
