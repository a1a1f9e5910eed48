#include "cli/openfolder.h"

#include "cli/cliapp.h"
#include "core/base/messageservice.h"
#include "core/base/termination.h"

namespace topicraft::cli {

bool OpenFolder::open(const std::filesystem::path& path) {
    if (auto work = folder::ScratchDirectory::workDirectory())
        m_scratch = folder::ScratchDirectory::create(*work);
    if (!m_scratch) {
        fail("cannot create a scratch directory");
        return false;
    }
    m_folder = std::make_unique<folder::Folder>(m_scratch->path());
    if (!m_folder->open(path))
        return false;
    if (terminationRequested()) {
        messages().error(msg::OperationCanceled);
        return false;
    }
    return true;
}

} // namespace topicraft::cli
