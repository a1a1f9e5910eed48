#pragma once
// What a folder tells, and asks of, the program around it: the window that
// shows it and the application shell. Every member has a neutral default so
// that headless users (the CLI, tests) implement only what they need.

#include "core/folder/editorplacement.h"
#include "core/folder/folderheader.h"
#include "core/folder/rect16.h"
#include "core/settings/logfont.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace topicraft::folder {

class ITopicEditor;
class QzAssociation;

class IFolderHost {
public:
    virtual ~IFolderHost() = default;

    // Reading: called every 20 topics.
    virtual void readProgress(int /*topicsRead*/) {}
    // The folder window's current rectangle, when it has a window.
    virtual std::optional<Rect16> windowRect() const { return std::nullopt; }
    // The folder is now open or closed under this path (recent files, startup desktop).
    virtual void folderOpened(const std::filesystem::path& /*path*/) {}
    virtual void folderClosed(const std::filesystem::path& /*path*/, const std::string& /*title*/) {
    }
    // The application records the desktop of every folder it closes.
    virtual bool recordAllDesktops() const { return false; }
    // The window comes to the front before a question about it.
    virtual void bringToFront() {}
    // Save As failed beyond repair: the window closes without further questions.
    virtual void closeWithoutQuestions() {}

    // --- the desktop image ---------------------------------------------------
    // Opens an editor for the topic at the placement the desktop recorded
    // (playing back a desktop); null when none was opened.
    virtual ITopicEditor* openRestoredTopic(QzAssociation& /*topic*/,
                                            const EditorPlacement& /*placement*/) {
        return nullptr;
    }
    // The window minimizes itself (the shell asked the folder to start so).
    virtual void minimizeWindow() {}

    // --- changed folder options ----------------------------------------------
    // Whether the topic font can be made; false after nothing was changed.
    virtual bool canMakeTopicFont(const settings::LogFont& /*font*/, int /*pointSize*/) {
        return true;
    }
    // The folder's title changed: the window shows it, or the path when empty.
    virtual void titleChanged() {}
    // The leading header options become the defaults of new folders.
    virtual void setNewFolderDefaults(
        std::span<const unsigned char, FolderHeader::kNewFolderDefaultsSize> /*bytes*/) {}
    // Force Word Wrap's answer becomes the word wrap of new folders too.
    virtual void setNewFolderWordWrap(bool /*on*/) {}
    // Row icons depend on options that changed.
    virtual void repaintList() {}
};

} // namespace topicraft::folder
