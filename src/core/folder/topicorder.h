#pragma once
// The order of a folder's topic list as the user changes it: the move
// commands, a drop inside the list, and the sorted/user-order toggle; and
// the list status box.

#include "core/folder/topiclistmodel.h"

#include <string>

namespace topicraft::folder {

class Folder;

// One of the four move commands; false when it cannot run (the command is
// disabled then). The folder counts as changed.
bool moveSelectedTopics(Folder& folder, TopicListModel::MoveKind kind);

// Selected topics dropped on `targetRow` of their own list: in sorted order
// refused with a message; otherwise, unless `noConfirm` (the general option
// not to confirm reordering), asks before the move. False when nothing moved.
bool dropSelectedTopicsOnRow(Folder& folder, int targetRow, bool noConfirm);

// Sorted List of Topics: switches between sorted and user order, selection
// kept; the folder's options take the new state. Returns whether the list
// is sorted now.
bool toggleSortedList(Folder& folder);

// The text of Show List Status for the rows first..last visible (from 0);
// empty for an empty list, which shows nothing.
std::string listStatusText(const Folder& folder, int firstVisible, int lastVisible);
// Shows it in an information box (nothing for an empty list).
void showListStatus(const Folder& folder, int firstVisible, int lastVisible);

} // namespace topicraft::folder
