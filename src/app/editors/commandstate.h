#pragma once
// How a command shows in the menus: enabled or grayed, and its check mark.

namespace topicraft::app {

struct CommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;

    static CommandState on(bool enabled = true) { return {enabled, false, false}; }
    static CommandState check(bool checked, bool enabled = true) {
        return {enabled, true, checked};
    }
};

} // namespace topicraft::app
