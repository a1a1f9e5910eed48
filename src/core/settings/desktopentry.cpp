#include "core/settings/desktopentry.h"

#include "core/settings/bytefields.h"

#include <algorithm>

namespace topicraft::settings {

DesktopEntry DesktopEntry::fromBytes(const unsigned char* p) {
    DesktopEntry e;
    e.path = getText(p, kPathSize);
    e.showState = getWord(p + 80);
    e.iconX = getSignedWord(p + 82);
    e.iconY = getSignedWord(p + 84);
    e.rect.x = getSignedWord(p + 86);
    e.rect.y = getSignedWord(p + 88);
    e.rect.width = getSignedWord(p + 90);
    e.rect.height = getSignedWord(p + 92);
    std::copy(p + 94, p + kSize, e.reserved.begin());
    return e;
}

void DesktopEntry::toBytes(unsigned char* p) const {
    putText(p, kPathSize, path);
    putWord(p + 80, showState);
    putSignedWord(p + 82, iconX);
    putSignedWord(p + 84, iconY);
    putSignedWord(p + 86, rect.x);
    putSignedWord(p + 88, rect.y);
    putSignedWord(p + 90, rect.width);
    putSignedWord(p + 92, rect.height);
    std::copy(reserved.begin(), reserved.end(), p + 94);
}

} // namespace topicraft::settings
