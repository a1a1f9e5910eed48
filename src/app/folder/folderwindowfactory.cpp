/*
 * Makes folder windows and passes later requests on to them. A window comes from
 * createFolderWindow with its folder already read, and windowAdded then finishes its set-up.
 * Requests for a given window arrive with the base type and are cast first, so null or another
 * kind of window is ignored.
 */
#include "app/folder/folderwindowfactory.h"

#include "app/editors/topiclistview.h"
#include "core/base/messageservice.h"

namespace topicraft::app {

QzMDIChild* FolderWindowFactory::createFolderWindow(const std::filesystem::path& file,
                                                    const std::filesystem::path& workDirectory,
                                                    const std::string& topic) {
    // Comes first because the window takes the directory over when it is constructed; if it can't
    // be made, there is no window. An empty file name skips openFile and leaves the new window
    // without a file read into it.
    std::optional<folder::ScratchDirectory> scratch =
        folder::ScratchDirectory::create(workDirectory);
    if (!scratch) {
        messages().error(msg::CantCreateTempFile, workDirectory.string());
        return nullptr;
    }
    auto* window = new FolderWindow(m_host, m_registries, std::move(*scratch));
    if (!file.empty() && !window->openFile(file)) {
        // The folder has said why; its window never shows.
        delete window;
        return nullptr;
    }
    window->setTopicAfterSetUp(topic);
    return window;
}

void FolderWindowFactory::windowAdded(QzMDIChild* folderWindow) {
    if (auto* window = qobject_cast<FolderWindow*>(folderWindow))
        window->finishSetUp();
}

void FolderWindowFactory::openTopic(QzMDIChild* folderWindow, const std::string& topic) {
    if (auto* window = qobject_cast<FolderWindow*>(folderWindow))
        window->openNamedTopic(topic);
}

void FolderWindowFactory::selectStoredTopic(QzMDIChild* folderWindow, int storedIndex) {
    auto* window = qobject_cast<FolderWindow*>(folderWindow);
    if (!window)
        return;
    // A folder just opened lists its topics in the order it stores them.
    folder::TopicListModel& list = window->folder().list();
    if (!list.validRow(storedIndex))
        return;
    // Cleared only after the row is known to exist, so a bad index leaves the selection as it was,
    // while a good one ends as the sole selected row.
    list.clearSelection();
    list.setSelected(storedIndex, true);
    window->listView()->scrollTo(window->listView()->model()->index(storedIndex, 0));
}

void FolderWindowFactory::showJumpTopic(QzMDIChild* folderWindow, const std::string& topic,
                                        bool selectOnly, std::optional<long> caret) {
    if (auto* window = qobject_cast<FolderWindow*>(folderWindow))
        window->showJumpTopic(topic, selectOnly, caret);
}

void FolderWindowFactory::programEnding(bool ask) {
    m_registries.compilers.endLeftRunning(ask);
}

} // namespace topicraft::app
