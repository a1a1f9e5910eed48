#pragma once
// Where a folder's topic windows open, and what their moves leave behind in
// the folder: the rectangle the folder's open mode gives a new window, and
// the "previous topic window" rectangle that windows opened on top of
// previous ones take.

#include "core/folder/folderheader.h"
#include "core/folder/topicwindowrecord.h"

#include <optional>

namespace topicraft::folder {

// A stored rectangle that can show a window: nothing for one not recorded
// or without area.
std::optional<Rect16> usableRect(const Rect16& rect);

// The rectangle a new topic window takes; nothing means the area's cascade.
std::optional<Rect16> topicOpenRect(const FolderHeader& header, const TopicWindowRecord& record);

// A topic window of the folder now stands at `rect`. The previous-topic
// rectangle follows every move while topics open on top of previous ones,
// and is otherwise only filled while it is still empty. True when the header
// changed (the desktop then counts as changed).
bool notePreviousTopicRect(FolderHeader& header, const Rect16& rect);

} // namespace topicraft::folder
