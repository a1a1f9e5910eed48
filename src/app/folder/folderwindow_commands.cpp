// The folder window's commands: their states by the folder command rules,
// and what each one runs. The operations on topics are core's; the window
// brings their results on screen.
#include "app/editors/idocumenthost.h"
#include "app/editors/searchtopicdialog.h"
#include "app/editors/topiceditoropener.h"
#include "app/editors/topiclistview.h"
#include "app/folder/foldercommandrules.h"
#include "app/folder/folderoptionsdialog.h"
#include "app/folder/folderwindow.h"
#include "app/importexport/textfilecommands.h"
#include "app/text/qtext.h"
#include "core/base/messageservice.h"
#include "core/folder/desktoprecorder.h"
#include "core/folder/topicmaintenance.h"
#include "core/folder/topicoperations.h"
#include "core/folder/topicorder.h"
#include "core/settings/configdirectory.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"
#include "resources/commandids.h"

#include <QMdiArea>
#include <algorithm>

namespace topicraft::app {

namespace {

// The commands this window runs today; the others of its menu stay grayed
// until their windows and dialogs are part of the program.
constexpr int kRunHere[] = {
    cmd::SaveFolder,
    cmd::SaveFolderAs,
    cmd::CloseFolder,
    cmd::OpenSelectedTopics,
    cmd::AddTopic,
    cmd::Paste,
    cmd::RenameTopic,
    cmd::DeleteTopic,
    cmd::SelectAll,
    cmd::SortedList,
    cmd::MoveTopicsUp,
    cmd::MoveTopicsDown,
    cmd::MoveTopicsToTop,
    cmd::MoveTopicsToBottom,
    cmd::ShowListStatus,
    cmd::EnlargeListFont,
    cmd::ReduceListFont,
    cmd::HorizontalScrolling,
    cmd::PublishHtml,
    cmd::ResetTopicSizes,
    cmd::WordWrap,
    cmd::WordCount,
    cmd::PrepareDistributable,
    cmd::FolderDesktopOptions,
    cmd::SelectTopicBeginning,
    cmd::Print,
    cmd::PrintSelectedTopics,
    cmd::PrintListOfTopics,
    cmd::Find,
    cmd::Replace,
    cmd::FindNext,
    cmd::SelectTopicsContaining,
    cmd::ImportDelimitedText,
    cmd::ImportWholeTextFiles,
    cmd::ExportToTextFile,
    cmd::SaveSelectedAsText,
    cmd::CreateHelp,
    cmd::TestHelp,
    cmd::ExportNonHelpRtf,
    cmd::ShowNoHelpTopic,
    cmd::Copy,
    cmd::CopyTopicName,
    cmd::CopyJumpStatement,
    cmd::CopyRefStatement,
    cmd::LocateHelpTopic,
    cmd::LocateGlobalHelpOptions,
};

// The default covers MoveTopicsToBottom, so only the four move commands may be passed in.
folder::TopicListModel::MoveKind moveKindOf(int id) {
    switch (id) {
    case cmd::MoveTopicsUp:
        return folder::TopicListModel::MoveKind::Up;
    case cmd::MoveTopicsDown:
        return folder::TopicListModel::MoveKind::Down;
    case cmd::MoveTopicsToTop:
        return folder::TopicListModel::MoveKind::Top;
    default:
        return folder::TopicListModel::MoveKind::Bottom;
    }
}

} // namespace

// A command has to stand both in this table and in the switch of runCommand. Missing from the
// table, it has no state here and never reaches the switch; missing from the switch, it shows a
// state but runCommand returns false.
bool FolderWindow::commandRunsHere(int id) const {
    return std::find(std::begin(kRunHere), std::end(kRunHere), id) != std::end(kRunHere);
}

// Three answers in order: no state for a command outside the table, then enabled for a copy or
// locate command on the context row, then the folder rules.
std::optional<CommandState> FolderWindow::commandState(int id) const {
    if (!commandRunsHere(id))
        return std::nullopt;
    // Asked before the folder rules because those judge the present selection, while the command
    // will act on the row under the menu, which may not be selected yet.
    if (const std::optional<CommandState> onRow = contextRowState(id))
        return onRow;
    // The facts are gathered anew at each call, so a state is never older than the folder's
    // current condition.
    return folderCommandState(id, FolderCommandFacts::of(*m_folder));
}

// The result tells whether the command belongs to this window, not whether it did anything: a
// disabled command returns true and runs nothing.
bool FolderWindow::runCommand(int id) {
    const std::optional<CommandState> state = commandState(id);
    if (!state)
        return false;
    if (!state->enabled)
        return true;
    // Has to follow the state check, since it clears the context row on which that state may rest,
    // and precede the switch, whose commands read the selection.
    takeContextRow(id);
    switch (id) {
    case cmd::SaveFolder:
        m_folder->saveCommand();
        break;
    case cmd::SaveFolderAs:
        m_folder->saveAsCommand();
        break;
    case cmd::CloseFolder:
        // Closing may end the window, so this returns at once and skips refreshState below.
        close();
        return true;
    case cmd::OpenSelectedTopics:
        openSelectedTopics();
        // The editor has the focus now; the list's states need no refresh.
        return true;
    case cmd::AddTopic:
    case cmd::Paste:
        addTopic(id == cmd::Paste);
        break;
    case cmd::RenameTopic:
        folder::renameSelectedTopic(*m_folder);
        break;
    case cmd::DeleteTopic:
        folder::deleteSelectedTopics(*m_folder);
        break;
    case cmd::SelectAll:
        selectAll();
        break;
    case cmd::SortedList:
        folder::toggleSortedList(*m_folder);
        // Sorting moves the rows, so the first selected topic is brought back into view, at the
        // top.
        scrollToSelection(QAbstractItemView::PositionAtTop);
        break;
    case cmd::MoveTopicsUp:
    case cmd::MoveTopicsDown:
    case cmd::MoveTopicsToTop:
    case cmd::MoveTopicsToBottom:
        // The selection may have moved out of the visible part together with its topics, hence the
        // scroll afterwards.
        folder::moveSelectedTopics(*m_folder, moveKindOf(id));
        scrollToSelection(QAbstractItemView::EnsureVisible);
        break;
    case cmd::ResetTopicSizes:
        folder::resetSelectedSizes(*m_folder);
        break;
    case cmd::WordWrap:
        folder::forceWordWrap(*m_folder);
        break;
    case cmd::WordCount:
        folder::countSelectedWords(*m_folder);
        break;
    case cmd::PrepareDistributable:
        // The core calls back to have the folder's desktop closed and recorded; recordAllDesktops
        // is read at that moment, not when the command starts.
        folder::prepareDistributable(*m_folder, [this](folder::Folder& f) {
            return folder::DesktopRecorder::closeAndRecord(f, recordAllDesktops());
        });
        break;
    case cmd::FolderDesktopOptions:
        showFolderOptions();
        break;
    case cmd::SelectTopicBeginning: {
        // Modeless, and a window of the list's: it goes when it closes or
        // when the list goes.
        auto* dialog = new SearchTopicDialog(*m_list, {});
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        break;
    }
    case cmd::Find:
    case cmd::Replace:
    case cmd::FindNext:
    case cmd::SelectTopicsContaining:
        // False because the command comes from the window itself; runFolderCommand passes true for
        // an editor's Find Next.
        runSearchCommand(id, false);
        break;
    case cmd::ImportDelimitedText:
    case cmd::ImportWholeTextFiles:
    case cmd::ExportToTextFile:
    case cmd::SaveSelectedAsText:
        TextFileCommands::run(id, *m_folder, host(), this);
        scrollToSelection(QAbstractItemView::EnsureVisible);
        break;
    case cmd::CreateHelp:
        createHelp();
        break;
    case cmd::ShowListStatus:
        showListStatus();
        break;
    case cmd::Copy:
        copyTopicContents();
        break;
    case cmd::CopyTopicName:
    case cmd::CopyJumpStatement:
    case cmd::CopyRefStatement:
        copyTopicPieces(id);
        break;
    case cmd::LocateHelpTopic:
    case cmd::LocateGlobalHelpOptions:
        // One method serves both commands; the flag chooses the global options over the definition
        // of a help topic.
        locateDefinition(id == cmd::LocateGlobalHelpOptions);
        break;
    case cmd::EnlargeListFont:
        m_list->enlargeFont();
        break;
    case cmd::ReduceListFont:
        m_list->reduceFont();
        break;
    case cmd::HorizontalScrolling:
        toggleHorizontalScrolling();
        break;
    case cmd::Print:
    case cmd::PrintSelectedTopics:
    case cmd::PrintListOfTopics:
        runPrintCommand(id);
        break;
    case cmd::TestHelp:
    case cmd::ExportNonHelpRtf:
    case cmd::ShowNoHelpTopic:
        runHelpResultsCommand(id);
        break;
    case cmd::PublishHtml:
        publishHtml();
        break;
    default:
        // Reached only by an id that is in kRunHere but has no case above.
        return false;
    }
    // Each case that ends in break comes through here, so title, count and buttons follow whatever
    // the command changed, even if the user cancelled it.
    refreshState();
    return true;
}

// Commands sent by a topic editor. Find Next during a running folder search goes straight to the
// search, past the state check and the context row; everything else takes the same path as a menu
// command, and its result is not passed back.
void FolderWindow::runFolderCommand(int id) {
    // The editor holding the walk's last hit gives it back.
    if (id == cmd::FindNext && folderSearchRunning()) {
        runSearchCommand(id, true);
        refreshState();
        return;
    }
    runCommand(id);
}

// A command without a state here counts as disabled.
bool FolderWindow::folderCommandEnabled(int id) const {
    const std::optional<CommandState> state = commandState(id);
    return state && state->enabled;
}

void FolderWindow::openSelectedTopics() {
    QMdiArea* area = mdiArea();
    if (!area)
        return;
    const folder::TopicListModel& rows = m_folder->list();
    // The names are copied before the first editor opens, so a change of selection or rows during
    // the opening cannot alter which topics are opened.
    std::vector<std::string> names;
    for (int row : rows.selectedRows())
        names.push_back(rows.at(row)->text());
    TopicEditorOpener(*this, host(), *area).openTopics(names);
}

void FolderWindow::addTopic(bool pasteClipboard) {
    // A new topic usually opens in an editor: no topic is added that could
    // not be shown.
    if (!host().windowLimitAllows())
        return;
    // No topic comes back when none was added; list and editors then stay as they are.
    const folder::AddedTopic added = folder::addTopic(*m_folder, {.pasteNewTopic = pasteClipboard});
    if (!added.topic)
        return;
    scrollToSelection(QAbstractItemView::EnsureVisible);
    QMdiArea* area = mdiArea();
    // The new topic stays in the list even when no editor is wanted or the window has no MDI area;
    // only the opening is skipped.
    if (!added.openEditor || !area)
        return;
    // Whether the editor pastes is taken from the core's result, not from the parameter, since the
    // core may decide otherwise than the command asked.
    TopicEditorOpener(*this, host(), *area)
        .open(*added.topic, {.pasteClipboard = added.pasteClipboard});
}

void FolderWindow::showFolderOptions() {
    const settings::ProgramSettings& program = host().programSettings();
    FolderOptionsDialog::run(
        *m_folder,
        {.noRestoreFolder = program.readFlag(settings::kNoRestoreFolder),
         .settingsFile = (program.directory() / settings::ConfigDirectory::kProgramIni).string()},
        [this](int context) { host().showProgramHelp(context); }, this);
}

void FolderWindow::showListStatus() {
    folder::showListStatus(*m_folder, m_list->firstVisibleRow(), m_list->lastVisibleRow());
}

// Goes by the first row that selectedRows reports: with rows 2, 5 and 9 it scrolls to 2, and the
// others may stay out of view. An empty selection leaves the list where it is.
void FolderWindow::scrollToSelection(QAbstractItemView::ScrollHint hint) {
    const std::vector<int> selected = m_folder->list().selectedRows();
    if (!selected.empty())
        m_list->scrollTo(m_list->model()->index(selected.front(), 0), hint);
}

void FolderWindow::selectAll() {
    // Through the view: it hands the core the rows in one pass.
    m_list->selectAll();
}

void FolderWindow::toggleHorizontalScrolling() {
    folder::FolderHeader& header = m_folder->header();
    // Any non-zero word counts as on. A stored 0 makes `on` true and writes 1; a stored 1 makes it
    // false and writes 0.
    const bool on = header.word(folder::FolderHeader::HorizontalScrolling) == 0;
    header.setWord(folder::FolderHeader::HorizontalScrolling, on ? 1 : 0);
    // The setting is part of the folder's header, so the change marks the folder as modified, and
    // the view is then brought in line with it.
    m_folder->setModified();
    m_list->setHorizontalScrolling(on);
}

} // namespace topicraft::app
