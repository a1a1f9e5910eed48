#pragma once
// When a folder window's commands are available: the menu, tool bar, move
// buttons and context menus all ask here, so that the rules live in one
// place and hold after every operation. No Qt: the facts come from the
// folder and its list.

#include "app/editors/commandstate.h"

#include <optional>

namespace topicraft::folder {
class Folder;
}

namespace topicraft::app {

// The topic list's font stays within these point sizes.
constexpr int kSmallestListFont = 8;
constexpr int kLargestListFont = 18;

struct FolderCommandFacts {
    int topics = 0;
    int selected = 0;
    bool firstRowSelected = false;
    bool lastRowSelected = false;
    bool sorted = true;
    bool untitled = true;
    // Topics open at their last customized position (reset sizes needs it).
    bool openAtLastPosition = false;
    int listFontSize = 10;
    bool horizontalScrolling = false;

    static FolderCommandFacts of(const folder::Folder& folder);
};

// The state of command `id` in a folder window; nothing for a command that
// is not the folder window's.
std::optional<CommandState> folderCommandState(int id, const FolderCommandFacts& facts);

} // namespace topicraft::app
