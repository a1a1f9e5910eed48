#pragma once
// Playing a folder's desktop back at set-up, after the folder file and its
// desktop file were read: the recorded topic windows open again at their
// places (the folder's host opens them), the recorded rows are selected
// again, and the window that was active is active again. Escape stops the
// opening; the rest still runs.

#include "core/folder/editorplacement.h"

#include <vector>

namespace topicraft::folder {

class Folder;
class QzAssociation;

class DesktopRestorer {
public:
    struct Conditions {
        // The application keeps a startup desktop: the marker 99 stands.
        bool applicationKeepsDesktops = false;
        // The rare flag NoRestoreFolder: no folder restores its desktop.
        bool noRestoreFolder = false;
        // The shell asked the folder window to start minimized.
        bool startMinimized = false;
    };

    // One window to open again.
    struct Window {
        QzAssociation* topic;
        EditorPlacement placement;
    };
    // The recorded windows in list order.
    static std::vector<Window> plan(const Folder& folder);

    // Runs the whole playback through the folder's host. Returns the number
    // of editors opened.
    static int restore(Folder& folder, const Conditions& conditions);
};

} // namespace topicraft::folder
