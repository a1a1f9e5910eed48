#pragma once
// Makes folder windows for the frame. The folder window comes with its own
// part of the program; until one is installed, opening a folder is refused
// with a message.

#include <filesystem>
#include <optional>
#include <string>

namespace topicraft::app {

class QzMDIChild;

class IFolderWindowFactory {
public:
    virtual ~IFolderWindowFactory() = default;
    // A new folder window for `file` (empty: a new untitled folder) with
    // `workDirectory` for its scratch directory; `topic` is opened once the
    // folder is loaded. Nothing after reporting why it can not be opened.
    virtual QzMDIChild* createFolderWindow(const std::filesystem::path& file,
                                           const std::filesystem::path& workDirectory,
                                           const std::string& topic) = 0;
    // The window made by createFolderWindow() now stands in the frame: its
    // set-up runs (a desktop played back, the topic opened).
    virtual void windowAdded(QzMDIChild* /*folderWindow*/) {}
    // Opens `topic` in an open folder window.
    virtual void openTopic(QzMDIChild* folderWindow, const std::string& topic) = 0;
    // Selects the topic at `storedIndex` in the folder's stored order alone
    // and brings it into view.
    virtual void selectStoredTopic(QzMDIChild* /*folderWindow*/, int /*storedIndex*/) {}
    // A jump's end in an open folder window: `topic` selected alone in the
    // list (`selectOnly`), or opened with its caret at `caret`.
    virtual void showJumpTopic(QzMDIChild* folderWindow, const std::string& topic,
                               bool /*selectOnly*/, std::optional<long> /*caret*/) {
        openTopic(folderWindow, topic);
    }
    // The program ends, its documents closed: what the folder windows
    // started and left running is settled (`ask`: the user may be asked).
    virtual void programEnding(bool /*ask*/) {}
};

} // namespace topicraft::app
