#include "core/folder/folderheader.h"

#include "core/settings/preferences.h"

#include <algorithm>

namespace topicraft::folder {

// The preferences keep the defaults of a new folder as the first bytes of its
// header and fill some of them on their own.
using settings::Preferences;
static_assert(Preferences::kFolderHeaderPrefixSize == FolderHeader::kNewFolderDefaultsSize);
static_assert(Preferences::WordWrapDefaultField == FolderHeader::WordWrapDefault);
static_assert(Preferences::AutoIndentDefaultField == FolderHeader::AutoIndentDefault);
static_assert(Preferences::TabSizeField == FolderHeader::TabSize);
static_assert(Preferences::UserOrderField == FolderHeader::UserOrder);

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
