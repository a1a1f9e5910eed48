/*
 * Turns the state of a folder's open editors and topic list into window records, desktop flags and
 * header words, steered by the folder's recording flag. start sets the flag, closeEditors passes
 * each editor to recordEditor before closing it, markRows adds the list rows, and stop takes the
 * temporary parts back. After closeAndRecord succeeds the recording is still on, so stop is owed
 * once the image is stored.
 */
#include "core/folder/desktoprecorder.h"

#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"

namespace topicraft::folder {

bool DesktopRecorder::closeAndRecord(Folder& folder, bool applicationKeepsDesktops) {
    start(folder, applicationKeepsDesktops);
    if (!closeEditors(folder)) {
        stop(folder);
        return false;
    }
    markRows(folder);
    return true;
}

bool DesktopRecorder::start(Folder& folder, bool applicationKeepsDesktops) {
    FolderHeader& h = folder.header();
    // The marker replaces only a 0, so a folder's own restore setting survives and stop can tell
    // the two apart.
    if (applicationKeepsDesktops && h.restoreDesktop() == 0)
        h.setWord(FolderHeader::RestoreDesktop, FolderHeader::kRecordedForApplication);
    if (h.restoreDesktop() != 0) {
        // recordEditor fills this name only while it is empty; a name left from an earlier
        // recording would keep the new one out.
        h.setFixedString(FolderHeader::LastActiveTopic, FolderHeader::kLastActiveTopicSize, "");
        folder.setRecording(true);
        folder.setDesktopChanged();
    }
    return folder.recording();
}

bool DesktopRecorder::closeEditors(Folder& folder) {
    for (const Folder::OpenEditor& open : folder.openEditors()) {
        if (!open.editor->agreeToClose())
            return false;
        if (folder.recording())
            recordEditor(folder, *open.topic, *open.editor);
        open.editor->close();
    }
    return true;
}

void DesktopRecorder::recordEditor(Folder& folder, QzAssociation& topic,
                                   const ITopicEditor& editor) {
    FolderHeader& h = folder.header();
    TopicWindowRecord& r = topic.value().record();
    const EditorPlacement p = editor.placement();
    // A rectangle the user gave the window stays with the topic after the
    // recording; one stored only now is there for the image alone. Windows
    // that open on top of each other have no place of their own.
    std::uint16_t flags = r.desktopFlags() | TopicWindowRecord::WindowOpen;
    // Tested before setRect below, after which a rectangle stored just for the image would look
    // like one the user gave.
    if (r.rect().recorded() && h.word(FolderHeader::OpenOnTop) == 0)
        flags |= TopicWindowRecord::KeepPlacement;
    if (p.minimized)
        flags |= TopicWindowRecord::Minimized;
    if (p.rect.recorded())
        r.setRect(p.rect);
    r.setSelection(p.selectionStart, p.selectionEnd);
    r.setIconPosition(p.iconX, p.iconY);
    r.setDesktopFlags(flags);
    // The first editor that reports itself active wins; later ones find the name filled.
    if (editor.isActive() &&
        h.fixedString(FolderHeader::LastActiveTopic, FolderHeader::kLastActiveTopicSize).empty())
        h.setFixedString(FolderHeader::LastActiveTopic, FolderHeader::kLastActiveTopicSize,
                         topic.key().text());
}

void DesktopRecorder::markRows(Folder& folder) {
    // closeAndRecord comes here even when start decided not to record.
    if (!folder.recording())
        return;
    TopicListModel& list = folder.list();
    for (int row : list.selectedRows())
        folder.index().setDesktopBits(list.at(row)->text(), TopicWindowRecord::SelectedRow);
    const int caret = list.caretRow();
    if (caret >= 0 && caret < list.count())
        folder.index().setDesktopBits(list.at(caret)->text(), TopicWindowRecord::CaretRow);
    folder.updateWindowRectInHeader();
}

void DesktopRecorder::stop(Folder& folder) {
    // Lets closeAndRecord call this after a refusal whether or not a recording had begun.
    if (!folder.recording())
        return;
    FolderHeader& h = folder.header();
    if (h.restoreDesktop() == FolderHeader::kRecordedForApplication)
        h.setWord(FolderHeader::RestoreDesktop, 0);
    folder.index().resetAllDesktops();
    folder.setRecording(false);
}

} // namespace topicraft::folder
