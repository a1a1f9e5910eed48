/*
 * Decides whether a folder window's command is enabled or checked. FolderCommandFacts::of() copies
 * what matters from the folder's list and header into plain values, and folderCommandState()
 * answers from the command id and these values alone. The facts do not follow the folder, so they
 * must be taken again after a change.
 */
#include "app/folder/foldercommandrules.h"

#include "core/folder/folder.h"
#include "resources/commandids.h"

namespace topicraft::app {

FolderCommandFacts FolderCommandFacts::of(const folder::Folder& folder) {
    const folder::TopicListModel& list = folder.list();
    const folder::FolderHeader& header = folder.header();
    FolderCommandFacts facts;
    facts.topics = list.count();
    facts.sorted = !list.userOrder();
    facts.untitled = folder.untitled();
    facts.openAtLastPosition = header.word(folder::FolderHeader::OpenAtLastPosition) != 0;
    facts.listFontSize = header.listFontSize();
    facts.horizontalScrolling = header.word(folder::FolderHeader::HorizontalScrolling) != 0;
    // With no topics the last row would be -1, so the defaults stay: nothing selected, neither end
    // row selected.
    if (facts.topics > 0) {
        const std::vector<int> rows = list.selectedRows();
        facts.selected = static_cast<int>(rows.size());
        facts.firstRowSelected = list.isSelected(0);
        facts.lastRowSelected = list.isSelected(facts.topics - 1);
    }
    return facts;
}

std::optional<CommandState> folderCommandState(int id, const FolderCommandFacts& f) {
    const bool topics = f.topics > 0;
    const bool selection = f.selected > 0;
    const bool one = f.selected == 1;
    switch (id) {
    // Always there: the folder as a document and what adds to it.
    case cmd::SaveFolder:
    case cmd::SaveFolderAs:
    case cmd::CloseFolder:
    case cmd::AddTopic:
    case cmd::Paste:
    case cmd::FolderDesktopOptions:
    case cmd::ShowInQxnViewer:
    case cmd::ImportDelimitedText:
    case cmd::ImportWholeTextFiles:
        return CommandState::on();
    case cmd::PrepareDistributable:
        return CommandState::on(!f.untitled);
    // Nothing to print, search, select or build from an empty list.
    case cmd::Print:
    case cmd::PrintListOfTopics:
    case cmd::ShowListStatus:
    case cmd::SelectAll:
    case cmd::SelectTopicBeginning:
    case cmd::SelectTopicsContaining:
    case cmd::Find:
    case cmd::Replace:
    case cmd::FindNext:
    case cmd::CreateHelp:
    case cmd::PublishHtml:
    case cmd::TestHelp:
    case cmd::ShowNoHelpTopic:
    case cmd::LocateGlobalHelpOptions:
        return CommandState::on(topics);
    // What acts on the selected topics.
    case cmd::DeleteTopic:
    case cmd::PrintSelectedTopics:
    case cmd::WordCount:
    case cmd::ExportNonHelpRtf:
    case cmd::ExportToTextFile:
    case cmd::SaveSelectedAsText:
    case cmd::OpenSelectedTopics:
    case cmd::Copy:
    case cmd::CopyTopicName:
    case cmd::CopyJumpStatement:
    case cmd::CopyRefStatement:
    case cmd::WordWrap:
        return CommandState::on(selection);
    case cmd::RenameTopic:
    case cmd::LocateHelpTopic:
        return CommandState::on(one);
    case cmd::ResetTopicSizes:
        // Needs both a selection and the folder option that makes topics open at their last
        // position.
        return CommandState::on(selection && f.openAtLastPosition);
    case cmd::EnlargeListFont:
        // Off at the limit itself: at 18 points the font can only be reduced, at 17 it can still
        // grow once.
        return CommandState::on(topics && f.listFontSize < kLargestListFont);
    case cmd::ReduceListFont:
        return CommandState::on(topics && f.listFontSize > kSmallestListFont);
    case cmd::HorizontalScrolling:
        // This and the sorted list report a setting, so they depend on neither topics nor
        // selection.
        return CommandState::check(f.horizontalScrolling);
    case cmd::SortedList:
        return CommandState::check(f.sorted);
    case cmd::MoveTopicsUp:
    case cmd::MoveTopicsToTop:
        // One selected end row blocks the whole move: with rows 0 and 3 of five selected, moving
        // up is off although row 3 has room, while moving down is on because row 4 is not
        // selected.
        return CommandState::on(!f.sorted && topics && !f.firstRowSelected);
    case cmd::MoveTopicsDown:
    case cmd::MoveTopicsToBottom:
        return CommandState::on(!f.sorted && topics && !f.lastRowSelected);
    default:
        // An empty result means the id is not handled here, which differs from a command that is
        // off.
        return std::nullopt;
    }
}

} // namespace topicraft::app
