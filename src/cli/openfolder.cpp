/*
 * Gives a command its folder together with a private scratch directory, and takes care of saving
 * and of the quick way out. Both open and openOrCreate go through makeFolder, so the scratch
 * directory exists before the folder that works in it. One of them must have succeeded before
 * saveChanges is called.
 */
#include "cli/openfolder.h"

#include "cli/cliapp.h"
#include "cli/standardoutput.h"
#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/base/termination.h"

#include <cstdio>
#include <cstdlib>

namespace topicraft::cli {

bool OpenFolder::makeFolder() {
    if (auto work = folder::ScratchDirectory::workDirectory())
        m_scratch = folder::ScratchDirectory::create(*work);
    if (!m_scratch) {
        fail("cannot create a scratch directory");
        return false;
    }
    m_folder = std::make_unique<folder::Folder>(m_scratch->path());
    return true;
}

bool OpenFolder::openOrCreate(const std::filesystem::path& path) {
    if (fileio::nameExists(path))
        return open(path);
    // Kept because a new folder is untitled and knows no file of its own; saveChanges takes the
    // name from here.
    m_newPath = path;
    return makeFolder();
}

bool OpenFolder::saveChanges() {
    if (m_folder->untitled())
        return m_folder->saveAs(m_newPath);
    return m_folder->save(folder::Folder::SaveMode::IfModified);
}

bool OpenFolder::open(const std::filesystem::path& path) {
    if (!makeFolder())
        return false;
    if (!m_folder->open(path))
        return false;
    if (terminationRequested()) {
        messages().error(msg::OperationCanceled);
        return false;
    }
    return true;
}

void OpenFolder::exitNow(int status) {
    if (!finishOutput())
        status = kFailed;
    std::fflush(stderr);
    // Everything the folder put on disk lies in its scratch directory; the
    // file and its lock go with the process.
    m_scratch.reset();
    std::_Exit(status);
}

} // namespace topicraft::cli
