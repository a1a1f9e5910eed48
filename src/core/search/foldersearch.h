#pragma once
// Find, Replace, Find Next and Select Topics Containing Text over all topics
// of one folder. The dialogs belong to the desktop program: it shows one on
// dialogRecord() and hands what the user confirmed to confirm(), then runs
// the command. A hit in a name selects the row; in Replace the name is
// renamed. A hit in a topic's text goes to an editor (IFolderSearchHost),
// and Find Next there brings the walk back here, on from the next row.
//
// The walk goes down the rows in list order from the first selected one,
// a name before its text, polling Escape (and the cancel window) between
// steps. Replacing names is refused in sorted presentation: a renamed row
// would move away from the walk.

#include "core/editing/sharedsearch.h"
#include "core/search/ifoldersearchhost.h"

#include <string>

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::search {

class SearchMatcher;

enum class SearchDialog { Find, Replace, SelectContaining };

enum class FindNextStep { Searched, OpenFindDialog, OpenReplaceDialog };

class FolderSearch {
public:
    FolderSearch(folder::Folder& folder, editing::SharedSearch& shared, editing::WindowId window,
                 IFolderSearchHost& host);

    // The record a dialog opens on.
    const editing::SearchRecord& dialogRecord() const { return m_shared.record(); }

    // Replace is refused (information 209) in sorted presentation; the
    // dialog is not shown then.
    bool replaceAllowed() const;

    // A dialog confirmed with OK: the record becomes the shared one (Select
    // Topics Containing keeps where a search starts as it was), this folder
    // the last searched one, and this folder's flags start afresh. False when
    // the search text is empty: nothing runs.
    bool confirm(SearchDialog dialog, const editing::SearchRecord& confirmed);

    // The commands after their confirmed dialog.
    void find();
    void replace();
    void selectContaining();
    // F3. `fromEditor`: an editor holding a hit of this walk gives it back,
    // so the start row's text is done as well.
    FindNextStep findNext(bool fromEditor = false);

    // The last hit went to an editor and the walk goes on from there.
    bool handedOver() const { return m_handedOver; }
    bool foundInName() const { return m_foundInName; }
    bool replaced() const { return m_replaced; }

private:
    // After a row's name: on to its text, on to the next row, or the end.
    enum class Step { Contents, NextRow, EndWalk };
    void startAtFirstRowUnlessContinuing();
    void walk(bool nameAtStart, bool contentAtStart);
    Step checkName(int row, const SearchMatcher& matcher);
    // False when the topic keeps its name; `ended` when the user ends the walk.
    bool rename(folder::QzAssociation& topic, const std::string& newName, bool& ended);

    folder::Folder& m_folder;
    editing::SharedSearch& m_shared;
    editing::WindowId m_window;
    IFolderSearchHost& m_host;
    bool m_foundInName = false;
    bool m_replaced = false;
    bool m_handedOver = false;
    // The topic whose editor took the last hit.
    const folder::QzAssociation* m_handedTopic = nullptr;
};

} // namespace topicraft::search
