#pragma once
// Whether a topic's stored text holds the search text, read block by block
// as the folder delivers it. An occurrence that straddles two blocks counts:
// the end of each block is kept to be searched again with the next one.

#include "core/search/searchmatcher.h"

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::search {

enum class ContentScan {
    Found,
    NotFound,
    // The text could not be read; the reader has shown why.
    Unreadable,
};

ContentScan scanContent(const folder::Folder& folder, const folder::QzAssociation& topic,
                        const SearchMatcher& matcher);

} // namespace topicraft::search
