#include "core/folder/folderheader.h"

#include <algorithm>

namespace topicraft::folder {

FolderHeader::FolderHeader() {
    setWord(HelpFontStandard, 1);
    setWord(ListFontSize, 10);
    setRect(WindowRect, Rect16::notRecorded());
}

FolderHeader FolderHeader::fromOldHeader(const unsigned char* old) {
    FolderHeader h;
    h.m_bytes.fill(0);
    std::copy_n(old, kOldPrefixSize, h.m_bytes.begin());
    std::copy_n(old + kOldPrefixSize, kOldSize - kOldPrefixSize, h.m_bytes.begin() + PrintTitle);
    h.setWord(ListFontSize, 10);
    return h;
}

} // namespace topicraft::folder
