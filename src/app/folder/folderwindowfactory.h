#pragma once
// The folder windows of the program: made for the frame when it opens or
// creates a folder, each with its own scratch directory, all sharing the
// open-folder registry (one window a file) and the topic editor registry.

#include "app/folder/folderwindow.h"
#include "app/shell/ifolderwindowfactory.h"

namespace topicraft::app {

class IDocumentHost;

class FolderWindowFactory : public IFolderWindowFactory {
public:
    explicit FolderWindowFactory(IDocumentHost& host) : m_host(host) {}

    QzMDIChild* createFolderWindow(const std::filesystem::path& file,
                                   const std::filesystem::path& workDirectory,
                                   const std::string& topic) override;
    void windowAdded(QzMDIChild* folderWindow) override;
    void openTopic(QzMDIChild* folderWindow, const std::string& topic) override;
    void selectStoredTopic(QzMDIChild* folderWindow, int storedIndex) override;
    void showJumpTopic(QzMDIChild* folderWindow, const std::string& topic, bool selectOnly,
                       std::optional<long> caret) override;
    // A help compiler still running is asked about.
    void programEnding(bool ask) override;

    FolderWindow::Registries& registries() { return m_registries; }

private:
    IDocumentHost& m_host;
    FolderWindow::Registries m_registries;
};

} // namespace topicraft::app
