/*
 * Converts the print options between their 40-byte record and the struct: four floats, then flags
 * and counts two bytes apart. Reading tests each margin and count by itself, so one bad value
 * falls back to its default without costing the others. Writing applies no ranges and stores the
 * fields as they stand.
 */
#include "core/settings/printoptions.h"

#include "core/base/bytefields.h"

namespace topicraft::settings {

namespace {

float margin(const unsigned char* p, float fallback) {
    float v = getFloat(p);
    // Written so that NaN fails the test too.
    return (v >= PrintOptions::kMinMargin && v <= PrintOptions::kMaxMargin) ? v : fallback;
}

// Both limits are inclusive. The word is compared as an int, so 0xFFFF counts as 65535 and not as
// -1.
std::uint16_t count(const unsigned char* p, int lo, int hi, std::uint16_t fallback) {
    std::uint16_t v = getWord(p);
    return (v >= lo && v <= hi) ? v : fallback;
}

} // namespace

PrintOptions PrintOptions::fromBytes(const unsigned char* p) {
    // A default-constructed object supplies the fallbacks, which keeps them the same as the values
    // of fresh options.
    const PrintOptions d;
    PrintOptions o;
    o.leftMargin = margin(p, d.leftMargin);
    o.rightMargin = margin(p + 4, d.rightMargin);
    o.topMargin = margin(p + 8, d.topMargin);
    o.bottomMargin = margin(p + 12, d.bottomMargin);
    o.titleUnderline = getFlag(p + 16);
    o.titleBold = getFlag(p + 18);
    o.titleItalic = getFlag(p + 20);
    o.titleCentered = getFlag(p + 22);
    o.linesBeforeTitle = count(p + 24, kMinLinesBefore, kMaxLinesBefore, d.linesBeforeTitle);
    o.linesAfterTitle = count(p + 26, kMinLinesAfter, kMaxLinesAfter, d.linesAfterTitle);
    o.keepLines = count(p + 28, kMinKeepLines, kMaxKeepLines, d.keepLines);
    o.spacingLines = count(p + 30, kMinSpacingLines, kMaxSpacingLines, d.spacingLines);
    o.noPageHeader = getFlag(p + 32);
    o.noPageFooter = getFlag(p + 34);
    o.noDateTimeOnContents = getFlag(p + 36);
    o.noTableOfContents = getFlag(p + 38);
    return o;
}

// A default that fromBytes put in place of a bad value is written like any other, so the bad value
// does not survive a read and write.
void PrintOptions::toBytes(unsigned char* p) const {
    putFloatIfChanged(p, leftMargin);
    putFloatIfChanged(p + 4, rightMargin);
    putFloatIfChanged(p + 8, topMargin);
    putFloatIfChanged(p + 12, bottomMargin);
    putFlagIfChanged(p + 16, titleUnderline);
    putFlagIfChanged(p + 18, titleBold);
    putFlagIfChanged(p + 20, titleItalic);
    putFlagIfChanged(p + 22, titleCentered);
    putWord(p + 24, linesBeforeTitle);
    putWord(p + 26, linesAfterTitle);
    putWord(p + 28, keepLines);
    putWord(p + 30, spacingLines);
    putFlagIfChanged(p + 32, noPageHeader);
    putFlagIfChanged(p + 34, noPageFooter);
    putFlagIfChanged(p + 36, noDateTimeOnContents);
    putFlagIfChanged(p + 38, noTableOfContents);
}

} // namespace topicraft::settings
