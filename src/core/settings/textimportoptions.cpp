#include "core/settings/textimportoptions.h"

#include "core/settings/bytefields.h"

namespace topicraft::settings {

TextImportOptions TextImportOptions::fromBytes(const unsigned char* p) {
    TextImportOptions o;
    o.delimiterLine = getText(p, kDelimiterSize);
    o.joinLines = getFlag(p + 21);
    o.appendDuplicates = getFlag(p + 23);
    return o;
}

void TextImportOptions::toBytes(unsigned char* p) const {
    putText(p, kDelimiterSize, delimiterLine);
    putFlag(p + 21, joinLines);
    putFlag(p + 23, appendDuplicates);
}

} // namespace topicraft::settings
