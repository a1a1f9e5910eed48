#pragma once
// The folder's desktop file (window placement and open topic windows kept
// beside the folder file when the folder itself is not saved). Reading and
// saving call it at fixed points; until a desktop file store is attached
// those points do nothing.

namespace topicraft::folder {

class Folder;
class FolderHeader;

class IDesktopFile {
public:
    virtual ~IDesktopFile() = default;
    // Replaces `header` by the desktop file's header, keeping its user-order flag.
    virtual void readHeader(Folder& folder, FolderHeader& header) = 0;
    // Applies the desktop file's topic records to the folder's topics.
    virtual void readTopics(Folder& folder) = 0;
    virtual void write(Folder& folder) = 0;
    virtual void remove(Folder& folder) = 0;
};

} // namespace topicraft::folder
