/*
 * Plays back the desktop flags and placements held in the topics' window records. restore first
 * settles from the header's restore word whether there is anything to play back, then opens the
 * windows plan lists, sets the selection and caret, and activates a window. Both ways through
 * restore end by resetting every topic's desktop, so whatever reads the flags has to run before
 * that.
 */
#include "core/folder/desktoprestorer.h"

#include "core/base/messageservice.h"
#include "core/base/termination.h"
#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"

namespace topicraft::folder {

namespace {

bool hasFlag(const QzAssociation* e, std::uint16_t flag) {
    return (e->value().record().desktopFlags() & flag) != 0;
}

void clearRestoreWord(Folder& folder) {
    folder.header().setWord(FolderHeader::RestoreDesktop, 0);
    folder.setDesktopChanged();
}

} // namespace

std::vector<DesktopRestorer::Window> DesktopRestorer::plan(const Folder& folder) {
    std::vector<Window> out;
    for (QzAssociation* e : folder.index().listTopics()) {
        if (!hasFlag(e, TopicWindowRecord::WindowOpen))
            continue;
        const TopicWindowRecord& r = e->value().record();
        EditorPlacement p;
        p.rect = r.rect();
        p.selectionStart = r.selectionStart();
        p.selectionEnd = r.selectionEnd();
        p.minimized = hasFlag(e, TopicWindowRecord::Minimized);
        p.iconX = r.iconX();
        p.iconY = r.iconY();
        out.push_back({e, p});
    }
    return out;
}

int DesktopRestorer::restore(Folder& folder, const Conditions& c) {
    FolderHeader& h = folder.header();
    // A marker left by a recording counts only while the application still keeps desktops.
    // Otherwise the word becomes 0 here and the early return below drops the recorded state.
    if (h.restoreDesktop() == FolderHeader::kRecordedForApplication && !c.applicationKeepsDesktops)
        clearRestoreWord(folder);
    if (c.noRestoreFolder && h.restoreDesktop() != 0)
        clearRestoreWord(folder);
    TopicIndex& index = folder.index();
    if (h.restoreDesktop() == 0) {
        index.resetAllDesktops();
        return 0;
    }

    folder.setRestoring(true);
    messages().longOperationOn(StringTable::text(msg::RestoringDesktop));
    TopicListModel& list = folder.list();
    // An index into rows is used as a row number of the list, so both must be in the same order.
    const std::vector<QzAssociation*> rows = index.listTopics();
    // While the windows open, the selection shows the topics being opened. The recorded selection
    // replaces it afterwards, but not after a cancel.
    list.clearSelection();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        if (hasFlag(rows[row], TopicWindowRecord::WindowOpen))
            list.setSelected(row, true);
    int opened = 0;
    bool cancelled = false;
    // plan runs once, before the first window opens, and copies the placements, so changes to the
    // records during the loop do not reach it. The topic pointers still refer to the index's own
    // entries.
    for (const Window& w : plan(folder)) {
        messages().processPending();
        // A request to end the program stops the opening as Escape does.
        if (messages().escape() || terminationRequested()) {
            cancelled = true;
            break;
        }
        if (folder.host().openRestoredTopic(*w.topic, w.placement))
            ++opened;
    }
    // The present caret row stands when the opening was cancelled or no topic carries the caret
    // flag.
    int caret = list.caretRow();
    if (!cancelled) {
        list.clearSelection();
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            if (hasFlag(rows[row], TopicWindowRecord::SelectedRow))
                list.setSelected(row, true);
            if (hasFlag(rows[row], TopicWindowRecord::CaretRow))
                caret = row;
        }
    }
    messages().longOperationOff();
    if (caret >= 0 && caret < list.count())
        list.setCaretRow(caret);
    // Only now, as the row loop above still needed the flags.
    index.resetAllDesktops();
    if (h.restoreDesktop() == FolderHeader::kRecordedForApplication)
        clearRestoreWord(folder);
    folder.setRestoring(false);

    const std::string last =
        h.fixedString(FolderHeader::LastActiveTopic, FolderHeader::kLastActiveTopicSize);
    // The name may match no topic, or its editor may not have opened, as after a cancel; the
    // folder window then comes to the front instead, unless it is to start minimized.
    const QzAssociation* active = last.empty() ? nullptr : index.find(last);
    if (ITopicEditor* ed = active ? folder.editorOf(*active) : nullptr)
        ed->activate();
    else if (!c.startMinimized)
        folder.host().bringToFront();
    // Comes last, so it also applies after an editor was activated.
    if (c.startMinimized)
        folder.host().minimizeWindow();
    return opened;
}

} // namespace topicraft::folder
