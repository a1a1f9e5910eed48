#pragma once
// Find, Replace and Find Next inside one edit window. The dialogs belong to
// the desktop program: it fills them from the shared record, and on OK hands
// the record to find() or replace(); findNext() says which dialog to open
// when it cannot run a search itself.
//
// A search runs forward from the end of the selection to the end of the text
// and never wraps. In replace mode each occurrence is replaced (after a Yes,
// when prompting); the run goes on only with all occurrences. Without
// prompting, a replacement never starts in a window other than the one that
// ran the last search: Find Next there opens the Replace dialog instead.

#include "core/editing/edittext.h"
#include "core/editing/sharedsearch.h"

#include <cstddef>
#include <string_view>

namespace topicraft::editing {

enum class FindNextStep {
    Searched,          // a search ran in this window
    OpenFindDialog,    // nothing to search for yet
    OpenReplaceDialog, // the last dialog was Replace and must be confirmed here
    FolderContinues,   // the folder window takes over its handed-over search
};

class EditorSearch {
public:
    EditorSearch(SharedSearch& shared, WindowId window);

    // The record to show in a Find or Replace dialog.
    const SearchRecord& dialogRecord() const { return m_shared.record(); }

    // Find (Ctrl+F) and Replace confirmed with OK: the record becomes the
    // shared one and the search runs. An empty search text does nothing.
    void find(EditText& edit, const SearchRecord& confirmed);
    void replace(EditText& edit, const SearchRecord& confirmed);
    // Find Next (F3).
    FindNextStep findNext(EditText& edit);

    // A folder-wide search hands its hit to this editor: the search runs
    // from the start of the text, and the next F3 goes back to the folder.
    void continueFolderSearch(EditText& edit, const SearchRecord& record);
    bool folderSearchHandedOver() const { return m_handedOver; }
    void endFolderSearch() { m_handedOver = false; }

    // Searches `text` from the top, ignoring case, and selects it: how a
    // page's anchor is found after a jump. False when it is not there.
    static bool selectFromTop(EditText& edit, std::string_view text);

private:
    void run(EditText& edit);

    SharedSearch& m_shared;
    WindowId m_window;
    // This window's copy of the record its last search ran with.
    SearchRecord m_record;
    bool m_handedOver = false;
};

} // namespace topicraft::editing
