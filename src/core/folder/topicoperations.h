#pragma once
// Operations on a folder's topics. They work on a Folder& from outside, so
// that the folder stays a document (file, index, list, save) and each group
// of operations lives in a file of its own.

#include <string_view>

namespace topicraft::folder {

class Folder;
class QzAssociation;

// Adds a topic whose text is `text` (ANSI bytes) in a new working copy and
// inserts its row; null after the message, or when the name exists. The name
// is cleaned first; one that is empty then is refused with a message.
QzAssociation* addTopicWithText(Folder& folder, std::string_view name, std::string_view text);

} // namespace topicraft::folder
