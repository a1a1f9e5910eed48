#pragma once
// A topic's text that its reader could not deliver whole is named by where
// it lies: the working copy, or the folder file.

namespace topicraft::folder {

class Folder;
class QzAssociation;

void reportUnreadableTopic(const Folder& folder, const QzAssociation& topic);

} // namespace topicraft::folder
