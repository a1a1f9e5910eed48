#include "core/settings/preferences.h"

#include "core/base/bytefields.h"

namespace topicraft::settings {

Preferences::Preferences() {
    // A new folder: word wrap and auto indent on, the application's standard
    // topic font (empty face name), tab size 8, topics in user order.
    unsigned char* h = newFolderHeader.data();
    putFlag(h + WordWrapDefaultField, true);
    putFlag(h + AutoIndentDefaultField, true);
    putWord(h + TabSizeField, 8);
    putFlag(h + UserOrderField, true);
}

} // namespace topicraft::settings
