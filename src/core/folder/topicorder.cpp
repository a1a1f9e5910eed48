/*
 * Changes the order of the topic list and reports its state. The moves are made by the list model;
 * these functions add the conditions, the questions and the modified mark, which is set only once
 * a move has happened. Dropping needs the user's own order, which toggleSortedList switches on and
 * off.
 */
#include "core/folder/topicorder.h"

#include "core/base/ansi.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"

namespace topicraft::folder {

bool moveSelectedTopics(Folder& folder, TopicListModel::MoveKind kind) {
    return guardMemory([&] {
        if (!folder.list().moveSelection(kind))
            return false;
        folder.setModified();
        return true;
    });
}

bool dropSelectedTopicsOnRow(Folder& folder, int targetRow, bool noConfirm) {
    return guardMemory([&] {
        TopicListModel& list = folder.list();
        // A bad target, a target inside the selection or an empty selection ends the drop
        // silently, before any message or question.
        if (!list.validRow(targetRow) || list.isSelected(targetRow) || list.selectedCount() == 0)
            return false;
        if (!list.userOrder()) {
            messages().information(MessageService::programName(), msg::NoReorderSorted);
            return false;
        }
        if (!noConfirm &&
            messages().question(StringTable::text(msg::MoveTopicsTitle), msg::ConfirmMoveTopics,
                                ansi::toUtf8(list.at(targetRow)->text())) != platform::ResultYes)
            return false;
        if (!list.moveSelectionToRow(targetRow))
            return false;
        folder.setModified();
        return true;
    });
}

bool toggleSortedList(Folder& folder) {
    guardMemory([&] {
        // List and header get the same value, so the order on screen and the one kept with the
        // folder agree.
        const bool user = !folder.list().userOrder();
        folder.list().setUserOrder(user);
        folder.header().setUserOrder(user);
        folder.setModified();
        return true;
    });
    // Read back from the list after the change; true means the list is now sorted.
    return !folder.list().userOrder();
}

std::string listStatusText(const Folder& folder, int firstVisible, int lastVisible) {
    const TopicListModel& list = folder.list();
    if (list.count() == 0)
        return {};
    const std::string file = folder.untitled() ? std::string(StringTable::text(msg::UntitledName))
                                               : folder.path().string();
    // Rows count from 0 but are shown from 1: visible rows 0 to 19 read as 1 to 20.
    return MessageService::formatFromTable(msg::ListStatus, list.count(), firstVisible + 1,
                                           lastVisible + 1, list.selectedCount(), file);
}

void showListStatus(const Folder& folder, int firstVisible, int lastVisible) {
    const std::string text = listStatusText(folder, firstVisible, lastVisible);
    // An empty text stands for an empty list, for which no box appears.
    if (!text.empty())
        messages().show(BoxKind::Information, msg::ListStatus, MessageService::programName(), text);
}

} // namespace topicraft::folder
