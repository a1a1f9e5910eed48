#pragma once
// Topics dropped from one folder's list onto another folder: copied, moved
// (copied, then deleted from the source once the user agrees), or made into
// link topics that point back at them.

namespace topicraft::folder {

class Folder;

struct TopicDrop {
    // Shift was held: the copied topics are to leave the source.
    bool move = false;
    // The general option not to confirm a move to another folder.
    bool noConfirmMove = false;
};

// Copies the topics selected in `source` into `target` in list order, asking
// before it replaces a topic of the same name; a move then deletes from the
// source exactly the topics that were copied, unless the operation was
// cancelled or failed on the way. Returns how many were copied.
int copyDroppedTopics(Folder& target, Folder& source, const TopicDrop& drop);

// Ctrl held: a link topic in `target` for each topic selected in `source`
// (a titled folder; links to an untitled one could never be followed).
// Links that exist already are left as they are. Returns how many were made.
int linkDroppedTopics(Folder& target, const Folder& source);

} // namespace topicraft::folder
