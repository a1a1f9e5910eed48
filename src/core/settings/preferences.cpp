#include "core/settings/preferences.h"

#include "core/base/bytefields.h"

namespace topicraft::settings {

Preferences::Preferences() {
    // A new folder: word wrap and auto indent on, the application's standard
    // topic font (empty face name), tab size 8, topics in user order.
    using folder::FolderHeader;
    unsigned char* h = newFolderHeader.data();
    putFlag(h + FolderHeader::WordWrapDefault, true);
    putFlag(h + FolderHeader::AutoIndentDefault, true);
    putWord(h + FolderHeader::TabSize, 8);
    putFlag(h + FolderHeader::UserOrder, true);
}

} // namespace topicraft::settings
