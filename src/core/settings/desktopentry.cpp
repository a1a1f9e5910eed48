/*
 * Converts one remembered document between its fixed 106-byte record and named fields. Both
 * directions use the same offsets, so they must change together.
 */
#include "core/settings/desktopentry.h"

#include "core/base/bytefields.h"
#include "core/base/rect16.h"

#include <algorithm>

namespace topicraft::settings {

DesktopEntry DesktopEntry::fromBytes(const unsigned char* p) {
    DesktopEntry e;
    e.path = fittedText(p + Path, kPathSize);
    e.showState = getWord(p + Show);
    e.iconX = getSignedWord(p + IconX);
    e.iconY = getSignedWord(p + IconY);
    e.rect = getRect(p + Rect);
    // Reserved runs to the end of the record: 106 - 94 = 12 bytes, exactly the array's size.
    std::copy(p + Reserved, p + kSize, e.reserved.begin());
    return e;
}

void DesktopEntry::toBytes(unsigned char* p) const {
    putText(p + Path, kPathSize, path);
    putWord(p + Show, showState);
    putSignedWord(p + IconX, iconX);
    putSignedWord(p + IconY, iconY);
    putRect(p + Rect, rect);
    std::copy(reserved.begin(), reserved.end(), p + Reserved);
}

} // namespace topicraft::settings
