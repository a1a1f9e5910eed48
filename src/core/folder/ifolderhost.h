#pragma once
// What a folder tells, and asks of, the program around it: the window that
// shows it and the application shell. Every member has a neutral default so
// that headless users (the CLI, tests) implement only what they need.

#include "core/folder/rect16.h"

#include <filesystem>
#include <optional>
#include <string>

namespace topicraft::folder {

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
};

} // namespace topicraft::folder
