// The folder window's search over all its topics. The dialogs, the cancel
// window and the editors that take a hit are FolderSearchCommands'; the
// window makes it at the first search and hands it the commands.
#include "app/folder/folderwindow.h"
#include "app/search/foldersearchcommands.h"

namespace topicraft::app {

void FolderWindow::runSearchCommand(int id, bool fromEditor) {
    if (!m_search)
        m_search = std::make_unique<FolderSearchCommands>(*this, host(), this,
                                                          [this] { return mdiArea(); });
    m_search->run(id, fromEditor);
}

bool FolderWindow::folderSearchRunning() const {
    return m_search && m_search->handedOverToEditor();
}

} // namespace topicraft::app
