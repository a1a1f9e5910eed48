/*
 * Reports a topic whose text cannot be read, naming the kind and path of the file.
 */
#include "core/folder/unreadabletopic.h"

#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"

namespace topicraft::folder {

void reportUnreadableTopic(const Folder& folder, const QzAssociation& topic) {
    // A working copy name starting with '~' does not count, so the folder's path is shown then.
    if (topic.value().hasWorkingCopy())
        messages().error(msg::CantReadFile, stringRing().load(msg::TemporaryFileKind),
                         topic.value().workingCopyName());
    else
        messages().error(msg::CantReadFile, stringRing().load(msg::FolderFileKind),
                         folder.path().string());
}

} // namespace topicraft::folder
