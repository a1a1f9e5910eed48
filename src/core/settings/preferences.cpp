#include "core/settings/preferences.h"

#include "core/settings/bytefields.h"

namespace topicraft::settings {

Preferences::Preferences() {
    // A new folder: word wrap and auto indent on, the application's standard
    // topic font (empty face name), tab size 8, topics in user order.
    unsigned char* h = newFolderHeader.data();
    putWord(h + 0, 1);
    putWord(h + 2, 1);
    putWord(h + 56, 8);
    putWord(h + 60, 1);
}

} // namespace topicraft::settings
