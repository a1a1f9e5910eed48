/*
 * Moves a font description between its 50-byte record and the struct's fields. fromBytes and
 * toBytes rely on the same fixed offsets, so a field moved in one must move in the other. Neither
 * checks the values it copies; creatable is a separate test on them.
 */
#include "core/settings/logfont.h"

#include "core/base/bytefields.h"

namespace topicraft::settings {

// No length is passed: `p` must point to kSize readable bytes.
LogFont LogFont::fromBytes(const unsigned char* p) {
    LogFont f;
    f.height = getSignedWord(p);
    f.width = getSignedWord(p + 2);
    f.escapement = getSignedWord(p + 4);
    f.orientation = getSignedWord(p + 6);
    f.weight = getSignedWord(p + 8);
    f.italic = p[10];
    f.underline = p[11];
    f.strikeOut = p[12];
    f.charSet = p[13];
    f.outPrecision = p[14];
    f.clipPrecision = p[15];
    f.quality = p[16];
    f.pitchAndFamily = p[17];
    f.faceName = fittedText(p + 18, kFaceNameSize);
    return f;
}

void LogFont::toBytes(unsigned char* p) const {
    putSignedWord(p, height);
    putSignedWord(p + 2, width);
    putSignedWord(p + 4, escapement);
    putSignedWord(p + 6, orientation);
    putSignedWord(p + 8, weight);
    p[10] = italic;
    p[11] = underline;
    p[12] = strikeOut;
    p[13] = charSet;
    p[14] = outPrecision;
    p[15] = clipPrecision;
    p[16] = quality;
    p[17] = pitchAndFamily;
    putTextIfChanged(p + 18, kFaceNameSize, faceName);
}

bool LogFont::creatable() const {
    constexpr int kMaxWeight = 1000;
    constexpr int kFullTurn = 3600; // tenths of a degree
    auto withinTurn = [](int angle) { return angle >= -kFullTurn && angle <= kFullTurn; };
    // Both ends of each range pass: an angle of -3600 or 3600 is accepted, 3601 is not.
    return weight >= 0 && weight <= kMaxWeight && withinTurn(escapement) && withinTurn(orientation);
}

} // namespace topicraft::settings
