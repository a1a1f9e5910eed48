/*
 * Compares each proposed output with the folder's own file and its backup, and reports the first
 * clash; the single-output form passes its path on as a span of one.
 */
#include "core/folder/outputguard.h"

#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"

namespace topicraft::folder {

namespace fs = std::filesystem;

bool outputsClearOfFolder(const Folder& folder, std::span<const fs::path> outputs) {
    if (folder.untitled() || folder.path().empty())
        return true;
    // A save through a link keeps its backup beside the file the link names.
    const fs::path own[] = {folder.path(), Folder::backupName(fileio::resolveLinks(folder.path()))};
    // A name of the folder's that does not exist on disk is passed over, so a folder without a
    // backup rejects nothing on its account.
    for (const fs::path& output : outputs)
        for (const fs::path& file : own)
            if (fileio::nameExists(file) && fileio::sameFile(output, file)) {
                messages().error(msg::OutputIsFolder, output.string(), file.string());
                return false;
            }
    return true;
}

bool outputClearOfFolder(const Folder& folder, const fs::path& output) {
    return outputsClearOfFolder(folder, std::span<const fs::path>(&output, 1));
}

} // namespace topicraft::folder
