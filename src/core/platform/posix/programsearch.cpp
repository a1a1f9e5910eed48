/*
 * Resolves a program name to a regular file. A name with a slash is tested as it stands; a bare
 * one is joined to the directories of a colon-separated list until a candidate fits. The overload
 * without a list takes PATH and hands over to the other.
 */
#include "core/platform/posix/programsearch.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::platform {

namespace {

bool fits(const std::filesystem::path& p, SearchFor kind) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return kind == SearchFor::AnyFile || ::access(p.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::filesystem::path> findProgram(std::string_view name, std::string_view searchPath,
                                                 SearchFor kind) {
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        std::filesystem::path p(name);
        if (fits(p, kind))
            return p;
        return std::nullopt;
    }
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = searchPath.find(':', begin);
        // "a::b" gives the pieces "a", "" and "b". An empty list still gives one empty piece, so
        // the current directory is tried once.
        const std::string_view dir = searchPath.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        const std::filesystem::path candidate =
            (dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir)) / name;
        if (fits(candidate, kind))
            return candidate;
        if (end == std::string_view::npos)
            return std::nullopt;
        begin = end + 1;
    }
}

std::optional<std::filesystem::path> findProgram(std::string_view name, SearchFor kind) {
    // Only an unset PATH gets the fallback list; one set to nothing searches the current
    // directory.
    const char* path = std::getenv("PATH");
    return findProgram(name, path ? std::string_view(path) : std::string_view("/usr/bin:/bin"),
                       kind);
}

} // namespace topicraft::platform
