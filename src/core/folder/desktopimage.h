#pragma once
// A folder's desktop as the desktop file holds it: the folder header and, per
// recorded topic, its name and topic window record.

#include "core/folder/folderheader.h"
#include "core/folder/topicwindowrecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace topicraft::folder {

struct DesktopTopic {
    std::string name; // at most 255 bytes
    TopicWindowRecord record;

    friend bool operator==(const DesktopTopic&, const DesktopTopic&) = default;
};

struct DesktopImage {
    std::uint16_t version = 0; // as read
    FolderHeader header;       // converted to 834 bytes where the file had 746
    // Whether the version holds topic records (6047 does not).
    bool withTopics = false;
    // Whether the records carry the minimized icon position (6049 and up).
    bool withIconPosition = false;
    std::vector<DesktopTopic> topics;
};

} // namespace topicraft::folder
