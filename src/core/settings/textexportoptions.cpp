#include "core/settings/textexportoptions.h"

#include "core/settings/bytefields.h"

namespace topicraft::settings {

TextExportOptions TextExportOptions::fromBytes(const unsigned char* p) {
    TextExportOptions o;
    o.delimiterLine = getText(p, kDelimiterSize);
    o.breakLines = getFlag(p + 21);
    o.breakColumn = getText(p + 23, kBreakColumnSize);
    o.noTopicName = getFlag(p + 27);
    o.blankLinesAroundName = getFlag(p + 29);
    o.dashesAfterName = getFlag(p + 31);
    return o;
}

void TextExportOptions::toBytes(unsigned char* p) const {
    putText(p, kDelimiterSize, delimiterLine);
    putFlag(p + 21, breakLines);
    putText(p + 23, kBreakColumnSize, breakColumn);
    putFlag(p + 27, noTopicName);
    putFlag(p + 29, blankLinesAroundName);
    putFlag(p + 31, dashesAfterName);
}

} // namespace topicraft::settings
