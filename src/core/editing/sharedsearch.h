#pragma once
// The program's one search record and the window that ran the last search.
// Editors and folder windows copy the record into their Find and Replace
// dialogs and store it back when a dialog is confirmed, so a search started
// in one window is offered in the next.

#include "core/editing/searchrecord.h"

#include <cstdint>

namespace topicraft::editing {

// Names a window for the search rules; 0 names none.
using WindowId = std::uint64_t;

class SharedSearch {
public:
    SearchRecord& record() { return m_record; }
    const SearchRecord& record() const { return m_record; }

    WindowId lastSearchWindow() const { return m_lastWindow; }
    void setLastSearchWindow(WindowId id) { m_lastWindow = id; }
    // The folder window whose Find, Replace or Select Topics Containing
    // dialog was confirmed last.
    WindowId lastSearchFolder() const { return m_lastFolder; }
    void setLastSearchFolder(WindowId id) { m_lastFolder = id; }

private:
    SearchRecord m_record;
    WindowId m_lastWindow = 0;
    WindowId m_lastFolder = 0;
};

} // namespace topicraft::editing
