#pragma once
// Folder commands that work over the selected topics without adding or
// removing any: reset window sizes, force word wrap, word count, and
// preparing the folder for distribution.

#include <cstdint>
#include <functional>
#include <optional>

namespace topicraft::folder {

class Folder;

// Selected topics that open at a stored placement forget it (and their
// selection); only while the folder opens topics at their last position.
// Returns how many changed; the desktop counts as changed then.
int resetSelectedSizes(Folder& folder);

// Asks whether word wrap is to be on or off for the selected topics; the
// answer also becomes the folder's word wrap default, and the caller keeps it
// as the program's. Nothing on Cancel.
std::optional<bool> forceWordWrap(Folder& folder);

struct WordCount {
    std::int64_t words = 0;
    std::int64_t characters = 0;
};
// Counts words and characters of the selected topics, names included, and
// shows the counts; nothing after a message (a text that cannot be read).
std::optional<WordCount> countSelectedWords(Folder& folder);

// Prepare Distributable QXN. When the folder restores its desktop and has
// open editors, asks whether the desktop goes with the file; on Yes
// `closeAndRecord` closes every editor recording its window (false: one
// refused). Then the folder is saved and every topic's desktop reset.
// False when cancelled, refused or not saved.
bool prepareDistributable(Folder& folder, const std::function<bool(Folder&)>& closeAndRecord);

} // namespace topicraft::folder
