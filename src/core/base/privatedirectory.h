#pragma once
// A directory of the user's own that the program keeps data in between runs
// (the smart build cache, the recovery copies of unsaved documents). It is trusted only when it is
// a real directory (no symbolic link), owned by the user and closed to everyone else (no group or
// other permission bits); everything inside is reached from its open descriptor (openat) and never
// through a link, and a file counts only when it is a regular file of the user's. What fails these
// rules is not used and not changed: the caller tells why and goes on without it.

#include "core/base/uniquefd.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::fileio {

class PrivateDirectory {
public:
    enum class Problem { None, Link, Foreign, Open, NotDirectory, Unusable };

    PrivateDirectory() = default;
    // Opens `path`, creating it (mode 0700) and its missing parents first.
    static PrivateDirectory open(const std::filesystem::path& path, Problem& problem);
    // Opens the subdirectory `name`, creating it (mode 0700) when missing.
    PrivateDirectory subdirectory(std::string_view name, Problem& problem) const;

    // The string-table id of the reason a directory is not used (the
    // message that names it is the caller's).
    static int problemText(Problem problem);

    explicit operator bool() const { return static_cast<bool>(m_fd); }
    const std::filesystem::path& path() const { return m_path; }

    // The whole regular file of the user's under `name`; false when there is
    // none (`exists` false) or it is not one to trust (`exists` true).
    bool read(std::string_view name, std::string& out, bool& exists) const;
    // A regular file of the user's opened with `flags` (O_RDONLY, O_RDWR).
    UniqueFd openFile(std::string_view name, int flags) const;
    // A new file (mode 0600) under a fresh name "<prefix><random><suffix>",
    // which `name` receives.
    UniqueFd createFile(std::string_view prefix, std::string_view suffix, std::string& name) const;
    // A new file holding `bytes` under a fresh name; false when it could not
    // be written whole (nothing is left behind then). `durable`: synced to
    // the disk before it counts as written.
    bool writeNewFile(std::string_view prefix, std::string_view suffix, std::string_view bytes,
                      std::string& name, bool durable = false) const;
    bool rename(std::string_view from, std::string_view to) const;
    // Makes the renames and removals so far durable.
    bool sync() const;
    void remove(std::string_view name) const;
    std::vector<std::string> names() const;
    // 16 random hexadecimal digits, the fresh part of createFile's names.
    static std::string randomPart();

private:
    static Problem check(int fd);
    // The directory `name` of `parentFd`, known as `path`.
    static PrivateDirectory at(int parentFd, const std::string& name,
                               const std::filesystem::path& path, Problem& problem);

    UniqueFd m_fd;
    std::filesystem::path m_path;
};

} // namespace topicraft::fileio
