/*
 * Ties a scratch file to its owner's life: setting another path, clearing or destruction deletes
 * it from disk.
 */
#include "core/folder/entryextras.h"

namespace topicraft::folder {

EntryExtras::~EntryExtras() {
    clearScratchFile();
}

void EntryExtras::setScratchFile(const std::filesystem::path& path) {
    clearScratchFile();
    m_scratchFile = path;
}

void EntryExtras::clearScratchFile() {
    if (!m_scratchFile)
        return;
    // Takes the error, so a failed removal goes unreported.
    std::error_code ec;
    std::filesystem::remove(*m_scratchFile, ec);
    m_scratchFile.reset();
}

} // namespace topicraft::folder
