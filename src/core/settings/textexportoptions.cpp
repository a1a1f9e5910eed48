/*
 * Converts the text export options between their packed byte record and the struct, with both
 * directions using the same offsets.
 */
#include "core/settings/textexportoptions.h"

#include "core/base/bytefields.h"

namespace topicraft::settings {

TextExportOptions TextExportOptions::fromBytes(const unsigned char* p) {
    TextExportOptions o;
    o.delimiterLine = fittedText(p, kDelimiterSize);
    // Each offset is the previous one plus its field's size: 21 + 2 = 23, 23 + 4 = 27, and the
    // last flag ends at 33, which is kSize.
    o.breakLines = getFlag(p + 21);
    o.breakColumn = fittedText(p + 23, kBreakColumnSize);
    o.noTopicName = getFlag(p + 27);
    o.blankLinesAroundName = getFlag(p + 29);
    o.dashesAfterName = getFlag(p + 31);
    return o;
}

void TextExportOptions::toBytes(unsigned char* p) const {
    putTextIfChanged(p, kDelimiterSize, delimiterLine);
    putFlagIfChanged(p + 21, breakLines);
    putTextIfChanged(p + 23, kBreakColumnSize, breakColumn);
    putFlagIfChanged(p + 27, noTopicName);
    putFlagIfChanged(p + 29, blankLinesAroundName);
    putFlagIfChanged(p + 31, dashesAfterName);
}

} // namespace topicraft::settings
