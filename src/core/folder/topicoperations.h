#pragma once
// Add, rename and delete: the folder operations on topics that change which
// topics there are. Each keeps the topic index and the topic list in step,
// so that a view of the list sees a row only for a topic that is complete
// (its working copy written) and never one that is about to vanish again.
// Questions and prompts go through the folder's message service and prompts.

#include "core/datetime/datetimetext.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::folder {

class Folder;
class QzAssociation;
class TopicWindowRecord;

// The step every way of adding a topic shares: the list's room is checked
// first, then the topic goes into the index with its working copy written,
// and only then into the list (selected alone). Its window record is the
// folder's defaults, or `record` with the order keys of a new topic. Null
// after the message; a name that exists is reported only when asked.
struct NewTopic {
    std::string name;
    std::string_view text;
    const TopicWindowRecord* record = nullptr;
    bool reportExisting = true;
};
QzAssociation* addCompleteTopic(Folder& folder, const NewTopic& topic);
// A new working copy holding `text`; empty after the message.
std::filesystem::path writeNewWorkingCopy(Folder& folder, std::string_view text);

// Where a new topic's text goes: a working copy of its own, or the folder's
// text spool (many new topics at once, as an import makes them).
enum class TextStore { WorkingCopy, Spool };
// Adds a topic whose text is `text` (ANSI bytes) in a new working copy (or
// the spool) and inserts its row; null after the message, or when the name
// exists. The name is cleaned first; one that is empty then is refused with
// a message.
QzAssociation* addTopicWithText(Folder& folder, std::string_view name, std::string_view text,
                                TextStore store = TextStore::WorkingCopy);

struct AddTopicRequest {
    // The date (and time) prefix of the name is taken from this clock.
    datetime::Clock clock;
    // Paste New Topic Contents: the new editor pastes the clipboard.
    bool pasteNewTopic = false;
};

struct AddedTopic {
    // Null when nothing was added (cancelled, or after the message).
    QzAssociation* topic = nullptr;
    // The caller opens an editor on the new topic, marked as a new topic.
    bool openEditor = false;
    // The topic received its built-in text.
    bool defaultText = false;
    // The editor pastes the clipboard once it is open.
    bool pasteClipboard = false;
};

// The Add Topic command: asks for the name (with the folder's date prefix),
// normalises it, adds the topic with a blank or its built-in text, and
// selects its row alone.
AddedTopic addTopic(Folder& folder, const AddTopicRequest& request = {});

// The Rename Topic command on the one selected topic; false when nothing
// was renamed.
bool renameSelectedTopic(Folder& folder);
// Renames the topic to `newName` (ANSI, normalised as a typed name): the row
// moves to its place and stays selected alone, an open editor takes the new
// title. False after the message, or when nothing changes.
bool renameTopic(Folder& folder, QzAssociation& topic, std::string_view newName);

// The Delete command on the selected topics, asking first unless `ask` is
// false (a move between folders completing). Open editors close without
// saving. False when nothing was deleted.
bool deleteSelectedTopics(Folder& folder, bool ask = true);

} // namespace topicraft::folder
