/*
 * Turns a topic into a visible editor, reusing the open one if there is one. A new editor needs a
 * free window slot and a working copy, then is registered, loaded, placed, added to the frame and,
 * last of all, set to track its geometry. openRow() and openTopics() find their topics in the
 * folder's index and go through open(), so these steps are kept in one place.
 */
#include "app/editors/topiceditoropener.h"

#include "app/editors/idocumenthost.h"
#include "app/editors/itopiceditorowner.h"
#include "app/editors/qztextcontrol.h"
#include "app/editors/topiceditor.h"
#include "core/base/messageservice.h"
#include "core/editing/edittext.h"
#include "core/editing/itextbuffer.h"
#include "core/folder/folder.h"
#include "core/folder/topicwindowplacement.h"
#include "resources/commandids.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace topicraft::app {

namespace {

constexpr std::size_t kQuietOpenCount = 5;

QRect qrect(const folder::Rect16& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

} // namespace

TopicEditorOpener::TopicEditorOpener(ITopicEditorOwner& owner, IDocumentHost& host, QMdiArea& area)
    : m_owner(owner), m_host(host), m_area(area) {}

// Editors are registered under the working copy's name, so a topic without a working copy can't
// have one. The table holds the folder's editor interface, hence the cast, which gives null if the
// entry is another kind of editor.
TopicEditor* TopicEditorOpener::editorOf(ITopicEditorOwner& owner,
                                         const folder::QzAssociation& topic) {
    if (!topic.value().hasWorkingCopy())
        return nullptr;
    return dynamic_cast<TopicEditor*>(owner.topicEditors().find(topic.value().workingCopyName()));
}

// Returns null when the window limit, the working copy, the registration or the reading of the
// text fails. A topic already open is only brought forward: the request's placement and paste are
// then not applied.
TopicEditor* TopicEditorOpener::open(folder::QzAssociation& topic, const Request& request) {
    if (TopicEditor* open = editorOf(m_owner, topic)) {
        if (open->isMinimized())
            open->showNormal();
        m_area.setActiveSubWindow(open);
        return open;
    }
    if (!m_host.windowLimitAllows())
        return nullptr;
    folder::Folder& folder = m_owner.folder();
    if (!folder.makeWorkingCopy(topic, false))
        return nullptr;

    auto* editor = new TopicEditor(m_owner, topic, m_host);
    // Deleting the editor also undoes its registration, if it got that far. One refused by enter()
    // has no name noted and so leaves the other editor's entry in place.
    if (!editor->enter()) {
        delete editor;
        messages().error(msg::CantCreateTopicEditor);
        return nullptr;
    }
    if (!editor->loadText()) {
        delete editor;
        return nullptr;
    }
    const std::optional<folder::EditorPlacement>& restored = request.restored;
    // A restored rectangle counts only if usableRect() accepts it; failing that, the folder's open
    // mode decides, and that may give none either.
    std::optional<folder::Rect16> stored =
        restored ? folder::usableRect(restored->rect) : std::nullopt;
    if (!stored)
        stored = folder::topicOpenRect(folder.header(), topic.value().record());
    // Without a rectangle of its own the window is placed as the frame
    // places every window; with one, the frame leaves it alone.
    if (stored)
        editor->setGeometry(qrect(*stored));
    // Replaces the selection that loadText() took from the topic's record, clamped in the same way
    // because the text may have become shorter.
    if (restored)
        editor->editText().select(
            std::min<std::size_t>(restored->selectionStart, editor->buffer().length()),
            std::min<std::size_t>(restored->selectionEnd, editor->buffer().length()));
    if (request.pasteClipboard) {
        // Moving to the end also drops the selection, so the paste adds to the text instead of
        // replacing what was selected.
        editor->editor()->moveCursor(QTextCursor::End);
        editor->runCommand(cmd::Paste);
    }
    m_host.addChild(editor);
    // Taking the window into the area put it at the area's corner; opened
    // maximized, it still comes back to its own rectangle.
    if (stored) {
        const bool maximized = editor->isMaximized();
        if (maximized)
            editor->showNormal();
        editor->setGeometry(qrect(*stored));
        if (maximized)
            editor->showMaximized();
    }
    // A window the frame opened maximized has no normal place yet.
    std::optional<QRect> normal;
    if (stored)
        normal = qrect(*stored);
    else if (!editor->isMaximized())
        normal = editor->geometry();
    if (restored && restored->minimized) {
        editor->showMinimized();
        // A negative coordinate means that no icon place is known, and the icon stays where the
        // area put it.
        if (restored->iconX >= 0 && restored->iconY >= 0)
            editor->move(restored->iconX, restored->iconY);
    }
    // Comes last so that none of the placing above is recorded as the user's own move.
    editor->startTracking(normal);
    return editor;
}

TopicEditor* TopicEditorOpener::openRow(int row) {
    folder::QzAssociation* topic = m_owner.folder().index().atRow(row);
    if (!topic)
        return nullptr;
    return open(*topic);
}

// Returns the last editor opened, or null if there was none. Names missing from the index are
// skipped, but the first topic that fails to open ends the run, and the editors opened until then
// stay.
TopicEditor* TopicEditorOpener::openTopics(const std::vector<std::string>& names) {
    const bool progress = names.size() > kQuietOpenCount && !m_owner.folder().restoring();
    if (progress)
        messages().longOperationOn(StringTable::text(msg::OpeningTopics));
    TopicEditor* last = nullptr;
    for (const std::string& name : names) {
        if (progress) {
            // Pending input has to be processed for Escape to be noticed. The topic is looked up
            // by name after this, so one that has gone in the meantime is skipped.
            messages().processPending();
            if (messages().escape())
                break;
        }
        folder::QzAssociation* topic = m_owner.folder().index().find(name);
        if (!topic)
            continue;
        TopicEditor* editor = open(*topic);
        // The window limit or a topic that cannot be read: the rest would
        // fail the same way, one message each.
        if (!editor)
            break;
        last = editor;
    }
    if (progress)
        messages().longOperationOff();
    if (last) {
        m_area.setActiveSubWindow(last);
        last->editor()->setFocus();
    }
    return last;
}

} // namespace topicraft::app
