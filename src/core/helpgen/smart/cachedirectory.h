#pragma once
// A directory of the user's own that the program keeps data in between runs
// (the smart build cache). It is trusted only when it is a real directory
// (no symbolic link), owned by the user and closed to everyone else (no
// group or other permission bits); everything inside is reached from its
// open descriptor (openat) and never through a link, and a file counts only
// when it is a regular file of the user's. What fails these rules is not
// used and not changed: the caller tells why and goes on without it.

#include "core/base/uniquefd.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {

class CacheDirectory {
public:
    enum class Problem { None, Link, Foreign, Open, NotDirectory, Unusable };

    CacheDirectory() = default;
    // Opens `path`, creating it (mode 0700) and its missing parents first.
    static CacheDirectory open(const std::filesystem::path& path, Problem& problem);
    // Opens the subdirectory `name`, creating it (mode 0700) when missing.
    CacheDirectory subdirectory(std::string_view name, Problem& problem) const;

    explicit operator bool() const { return static_cast<bool>(m_fd); }
    const std::filesystem::path& path() const { return m_path; }
    // A descriptor of the directory of its own, for what reaches into it by
    // name relative to it (linkat, renameat); nothing when it cannot be had.
    fileio::UniqueFd duplicate() const;

    // The whole regular file of the user's under `name`; false when there is
    // none (`exists` false) or it is not one to trust (`exists` true).
    bool read(std::string_view name, std::string& out, bool& exists) const;
    // A regular file of the user's opened with `flags` (O_RDONLY, O_RDWR).
    fileio::UniqueFd openFile(std::string_view name, int flags) const;
    // A new file (mode 0600) under a fresh name "<prefix><random><suffix>",
    // which `name` receives.
    fileio::UniqueFd createFile(std::string_view prefix, std::string_view suffix,
                                std::string& name) const;
    // A new file holding `bytes` under a fresh name; false when it could not
    // be written whole (nothing is left behind then).
    bool writeNewFile(std::string_view prefix, std::string_view suffix, std::string_view bytes,
                      std::string& name) const;
    bool rename(std::string_view from, std::string_view to) const;
    void remove(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    static Problem check(int fd);
    // The directory `name` of `parentFd`, known as `path`.
    static CacheDirectory at(int parentFd, const std::string& name,
                             const std::filesystem::path& path, Problem& problem);

    fileio::UniqueFd m_fd;
    std::filesystem::path m_path;
};

} // namespace topicraft::helpgen
