/*
 * Converts one recent-file entry between its fixed-size byte fields and strings, in the long or
 * short layout.
 */
#include "core/settings/recentfile.h"

#include "core/base/bytefields.h"

namespace topicraft::settings {

RecentFile RecentFile::fromBytes(const unsigned char* p, bool withSecondPath) {
    RecentFile f;
    f.path = fittedText(p, kPathSize);
    f.label = fittedText(p + kPathSize, kLabelSize);
    // For a short entry nothing from offset 121 on is read, and secondPath stays empty.
    if (withSecondPath)
        f.secondPath = fittedText(p + kShortSize, kSecondPathSize);
    return f;
}

void RecentFile::toBytes(unsigned char* p) const {
    putText(p, kPathSize, path);
    putText(p + kPathSize, kLabelSize, label);
    putText(p + kShortSize, kSecondPathSize, secondPath);
}

} // namespace topicraft::settings
