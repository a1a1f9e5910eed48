#include "app/folder/folderwindowfactory.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "resources/commandids.h"

namespace topicraft::app {

QzMDIChild* FolderWindowFactory::createFolderWindow(const std::filesystem::path& file,
                                                    const std::filesystem::path& workDirectory,
                                                    const std::string& topic) {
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
    window->finishSetUp();
    if (!topic.empty())
        openTopic(window, topic);
    return window;
}

void FolderWindowFactory::openTopic(QzMDIChild* folderWindow, const std::string& topic) {
    auto* window = qobject_cast<FolderWindow*>(folderWindow);
    if (!window)
        return;
    // The name comes from outside (a command line, a jump) in UTF-8.
    std::string name;
    if (!ansi::fromUtf8(topic, name))
        return;
    if (window->selectTopic(name))
        window->runCommand(cmd::OpenSelectedTopics);
}

} // namespace topicraft::app
