#pragma once
// A folder opened for one command, in a scratch directory of its own under
// the work directory; both go away with the object (the folder first).

#include "core/folder/folder.h"
#include "core/folder/scratchdirectory.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace topicraft::cli {

class OpenFolder {
public:
    // False after the message. A termination request that came while the
    // file was read fails the command here, before any output.
    bool open(const std::filesystem::path& path);
    // Opens the folder file, or makes a new folder when nothing stands under
    // the name yet; saveChanges() then writes it there.
    bool openOrCreate(const std::filesystem::path& path);
    // Saves a changed folder; a new one under the name it was made for.
    bool saveChanges();
    folder::Folder& folder() { return *m_folder; }
    // Ends the process for a command that has written all its output and
    // changed nothing: the output is flushed and the scratch directory
    // removed, but the folder is not taken apart topic by topic, which for a
    // large folder costs more than the rest of the run. The status becomes
    // kFailed when the output cannot be written.
    [[noreturn]] void exitNow(int status);

private:
    bool makeFolder();

    std::filesystem::path m_newPath; // where a new folder goes
    std::optional<folder::ScratchDirectory> m_scratch;
    std::unique_ptr<folder::Folder> m_folder;
};

} // namespace topicraft::cli
