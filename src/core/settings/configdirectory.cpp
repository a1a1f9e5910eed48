/*
 * Picks the per-user settings directory from the environment, with the password database as a last
 * resort for the home, and creates it on request.
 */
#include "core/settings/configdirectory.h"

#include "core/base/fileio.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace topicraft::settings {

namespace {

// A variable set to nothing counts as unset, so the next choice gets its turn.
const char* nonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

} // namespace

std::filesystem::path ConfigDirectory::homeDirectory() {
    if (const char* home = nonEmptyEnv("HOME"))
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

std::filesystem::path ConfigDirectory::path() {
    if (const char* own = nonEmptyEnv("TOPICRAFT_HOME"))
        return own;
    // A relative XDG_CONFIG_HOME is invalid by XDG rules and is ignored.
    if (const char* xdg = nonEmptyEnv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "topicraft";
    std::filesystem::path home = homeDirectory();
    // Appending to an empty home would give a relative path that depends on the current directory.
    if (home.empty())
        return {};
    return home / ".config" / "topicraft";
}

bool ConfigDirectory::ensureExists(const std::filesystem::path& dir) {
    return fileio::makePrivateDirectories(dir);
}

} // namespace topicraft::settings
