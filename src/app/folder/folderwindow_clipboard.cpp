// The folder window's clipboard commands (topic contents, names, jump and
// reference statements), the search for a topic's help definitions, and
// files dropped on the window from the desktop.
#include "app/editors/idocumenthost.h"
#include "app/editors/topiceditor.h"
#include "app/editors/topiceditoropener.h"
#include "app/folder/folderwindow.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/editing/edittext.h"
#include "core/jumps/definitionlocator.h"
#include "core/jumps/droppedfiles.h"
#include "core/jumps/jumptext.h"
#include "core/jumps/topiccontents.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

namespace topicraft::app {

namespace {

// Callers pass text in the ANSI code page, so it goes through UTF-8 before it becomes a QString.
// Without that step characters above 127 would arrive garbled on the clipboard.
void toClipboard(const std::string& ansiText) {
    QApplication::clipboard()->setText(qtext(ansi::toUtf8(ansiText)));
}

// The wait cursor while the texts are collected.
struct Busy {
    // Set and cleared by scope, so an early return or an exception between the two still ends the
    // busy state.
    Busy() { messages().setBusy(true); }
    ~Busy() { messages().setBusy(false); }
    // A copy would clear the busy state a second time when it is destroyed, perhaps while the
    // original is still at work.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

// LocateGlobalHelpOptions is left out on purpose of this set: it takes no row, so it follows the
// ordinary folder rules and leaves the selection alone.
bool actsOnContextRow(int id) {
    switch (id) {
    case cmd::Copy:
    case cmd::CopyTopicName:
    case cmd::CopyJumpStatement:
    case cmd::CopyRefStatement:
    case cmd::LocateHelpTopic:
        return true;
    default:
        return false;
    }
}

// Only the local files of a drag count. A web link, or a drag without URLs, gives an empty list,
// which the drag handlers below take as "not ours". A mixed drag keeps its local files and drops
// the rest.
std::vector<std::filesystem::path> localFiles(const QMimeData* data) {
    std::vector<std::filesystem::path> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.emplace_back(utf8(url.toLocalFile()));
    return files;
}

} // namespace

// An empty result means "no special case here", not "disabled"; commandState then asks the folder
// rules. The row is -1 while no context menu applies, and validRow guards against a row that the
// list no longer has.
std::optional<CommandState> FolderWindow::contextRowState(int id) const {
    if (m_contextRow < 0 || !m_folder->list().validRow(m_contextRow) || !actsOnContextRow(id))
        return std::nullopt;
    return CommandState::on();
}

// Makes the row under the menu the whole selection, so that the copy and locate methods need to
// know only the selection. The row is forgotten whatever the command was; otherwise a later
// command from the menu bar would still act on it.
void FolderWindow::takeContextRow(int id) {
    if (contextRowState(id))
        m_folder->list().selectOnly(m_contextRow);
    m_contextRow = -1;
}

void FolderWindow::copyTopicContents() {
    const std::vector<const folder::QzAssociation*> topics = jumps::selectedTopics(*m_folder);
    if (topics.empty())
        return;
    bool names = false;
    // The question about names comes only with two or more topics; a single one is copied without
    // its name. Cancelling leaves the clipboard as it was.
    if (topics.size() > 1) {
        const std::optional<bool> include = jumps::askIncludeNames();
        if (!include)
            return;
        names = *include;
    }
    std::optional<std::string> text;
    {
        // The inner block ends the wait cursor before the clipboard is written.
        const Busy busy;
        text = jumps::topicContentsText(*m_folder, topics, names);
    }
    if (text)
        toClipboard(*text);
}

void FolderWindow::copyTopicPieces(int id) {
    // Any id other than the two statement commands yields names; runCommand sends only
    // CopyTopicName that way.
    const jumps::ClipboardPiece piece = id == cmd::CopyJumpStatement ? jumps::ClipboardPiece::Jump
                                        : id == cmd::CopyRefStatement
                                            ? jumps::ClipboardPiece::Reference
                                            : jumps::ClipboardPiece::Name;
    std::vector<std::string> names;
    for (const folder::QzAssociation* topic : jumps::selectedTopics(*m_folder))
        names.push_back(topic->name());
    // With nothing selected the clipboard keeps its content instead of being emptied.
    if (!names.empty())
        toClipboard(jumps::clipboardText(piece, names));
}

void FolderWindow::locateDefinition(bool global) {
    const std::optional<jumps::DefinitionPlace> place =
        global ? jumps::locateGlobalOptionsDefinition(*m_folder)
               : jumps::locateHelpTopicDefinition(*m_folder);
    if (place)
        openAtPlace(*place);
}

// The place names its topic by text, so it is looked up again here. Nothing happens if the folder
// lacks that topic or the window stands in no MDI area.
void FolderWindow::openAtPlace(const jumps::DefinitionPlace& place) {
    folder::QzAssociation* topic = m_folder->index().find(place.topic);
    QMdiArea* area = mdiArea();
    if (!topic || !area)
        return;
    if (TopicEditor* editor = TopicEditorOpener(*this, host(), *area).open(*topic))
        editor->editText().select(place.offset, place.offset);
}

void FolderWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        QzMDIChild::dragEnterEvent(event);
}

void FolderWindow::dragMoveEvent(QDragMoveEvent* event) {
    // Qt asks again on each move, so the test of dragEnterEvent is repeated; other drags go on to
    // the base class.
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        QzMDIChild::dragMoveEvent(event);
}

void FolderWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::filesystem::path> files = localFiles(event->mimeData());
    if (files.empty()) {
        QzMDIChild::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    filesDropped(files, (event->modifiers() & Qt::ControlModifier) != 0);
}

void FolderWindow::filesDropped(const std::vector<std::filesystem::path>& files, bool ctrl) {
    // Drops are ignored during a long operation and while an earlier drop is still being handled.
    if (messages().longOperation() || !m_acceptsFiles || files.empty())
        return;
    // Link stands when Ctrl skips the question, and also for choice 1 below; only choice 0 changes
    // it to Import. Cancelling adds nothing.
    jumps::DroppedFilesAction action = jumps::DroppedFilesAction::Link;
    if (!ctrl) {
        platform::ChoiceRequest request;
        request.dialog = "DROPASK";
        request.title = std::string(StringTable::text(msg::DropAskTitle));
        request.text = std::string(StringTable::text(msg::DropAskText));
        request.choices = {std::string(StringTable::text(msg::DropAskImportChoice)),
                           std::string(StringTable::text(msg::DropAskLinksChoice))};
        const std::optional<int> chosen = host().prompts().choose(request);
        if (!chosen)
            return;
        if (*chosen == 0)
            action = jumps::DroppedFilesAction::Import;
    }
    // Cleared only around the core's work, which may let further events in; a drop arriving then
    // returns at the test above.
    m_acceptsFiles = false;
    jumps::dropFiles(*m_folder, files, action);
    m_acceptsFiles = true;
    scrollToSelection(QAbstractItemView::EnsureVisible);
    refreshState();
}

} // namespace topicraft::app
