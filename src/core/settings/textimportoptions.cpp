/*
 * Converts the text import options between their packed byte record and the struct.
 */
#include "core/settings/textimportoptions.h"

#include "core/base/bytefields.h"

namespace topicraft::settings {

TextImportOptions TextImportOptions::fromBytes(const unsigned char* p) {
    TextImportOptions o;
    o.delimiterLine = fittedText(p, kDelimiterSize);
    // The flags follow the 21-byte text directly: 21 + 2 = 23 and 23 + 2 = 25, which is kSize.
    o.joinLines = getFlag(p + 21);
    o.appendDuplicates = getFlag(p + 23);
    return o;
}

void TextImportOptions::toBytes(unsigned char* p) const {
    putTextIfChanged(p, kDelimiterSize, delimiterLine);
    putFlagIfChanged(p + 21, joinLines);
    putFlagIfChanged(p + 23, appendDuplicates);
}

} // namespace topicraft::settings
