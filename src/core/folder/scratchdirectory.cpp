/*
 * Locates and claims the per-user work directory, and makes scratch directories that are deleted
 * along with the object owning them. An empty path marks an object that owns nothing, so a
 * moved-from one deletes nothing. Errors during deletion are dropped.
 */
#include "core/folder/scratchdirectory.h"

#include "core/base/fileio.h"
#include "core/base/ownedtemporary.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace topicraft::folder {

std::filesystem::path ScratchDirectory::workDirectoryPath() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    // The user id in the name keeps users who share one temporary directory apart.
    return base / ("ZESTTEMP-" + std::to_string(getuid()));
}

std::optional<std::filesystem::path> ScratchDirectory::workDirectory() {
    std::filesystem::path dir = workDirectoryPath();
    if (!fileio::claimPrivateDirectory(dir))
        return std::nullopt;
    return dir;
}

std::optional<ScratchDirectory> ScratchDirectory::create(const std::filesystem::path& parent) {
    // The scratch directories of killed runs go when the next one starts.
    fileio::removeDeadTemporaries(parent, true);
    std::string tmpl =
        (parent / (std::string(fileio::kScratchPrefix) + fileio::ownerTag() + ".XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so tmpl holds the real name afterwards.
    if (!mkdtemp(tmpl.data()))
        return std::nullopt;
    return ScratchDirectory(std::filesystem::path(tmpl));
}

ScratchDirectory& ScratchDirectory::operator=(ScratchDirectory&& other) noexcept {
    if (this != &other) {
        std::error_code ec;
        // The directory held so far has to go first, since its path is about to be overwritten.
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
        m_path = std::move(other.m_path);
        other.m_path.clear();
    }
    return *this;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

} // namespace topicraft::folder
