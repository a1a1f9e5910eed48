#include "core/search/contentscan.h"

#include "core/folder/folder.h"
#include "core/folder/qzassociation.h"
#include "core/folder/tmemofile.h"
#include "core/folder/unreadabletopic.h"

#include <string>

namespace topicraft::search {

ContentScan scanContent(const folder::Folder& folder, const folder::QzAssociation& topic,
                        const SearchMatcher& matcher) {
    std::unique_ptr<folder::TMemoFile> reader = folder.openContent(topic);
    if (!reader)
        return ContentScan::Unreadable;
    // The last size - 1 bytes of the blocks read so far: the start of an
    // occurrence that the next block completes.
    const std::size_t keep = matcher.size() > 0 ? matcher.size() - 1 : 0;
    std::string window;
    const char* data = nullptr;
    std::size_t count = 0;
    while (reader->readBlock(data, count)) {
        window.append(data, count);
        if (matcher.matches(window))
            return ContentScan::Found;
        if (window.size() > keep)
            window.erase(0, window.size() - keep);
    }
    if (reader->readError()) {
        folder::reportUnreadableTopic(folder, topic);
        return ContentScan::Unreadable;
    }
    return ContentScan::NotFound;
}

} // namespace topicraft::search
