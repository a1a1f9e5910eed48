#pragma once
// The program-wide printing options (56 bytes inside the general options
// record), edited in the printing options dialog and used by the print engine.
//
//   0  left, right, top, bottom margin: 32-bit floats, inches 0.0 .. 2.0
//  16  title underline, bold, italic, centered: 16-bit flags
//  24  lines before topic title 2..7, lines after topic title 2..5,
//      keep lines 2..10, spacing lines 1..3: 16-bit integers
//  32  no page header, no page footer, no date/time on contents,
//      no table of contents: 16-bit flags
//  40  16 bytes reserved (kept as read)
//
// A stored value outside its range (a damaged file) is read as its default:
// the print engine computes page geometry from these numbers.

#include <cstdint>

namespace topicraft::settings {

struct PrintOptions {
    static constexpr int kSize = 56;
    static constexpr float kMinMargin = 0.0f;
    static constexpr float kMaxMargin = 2.0f;
    static constexpr int kMinLinesBefore = 2, kMaxLinesBefore = 7;
    static constexpr int kMinLinesAfter = 2, kMaxLinesAfter = 5;
    static constexpr int kMinKeepLines = 2, kMaxKeepLines = 10;
    static constexpr int kMinSpacingLines = 1, kMaxSpacingLines = 3;

    float leftMargin = 1.0f;
    float rightMargin = 0.75f;
    float topMargin = 0.75f;
    float bottomMargin = 0.75f;
    bool titleUnderline = false;
    bool titleBold = true;
    bool titleItalic = false;
    bool titleCentered = false;
    std::uint16_t linesBeforeTitle = 3;
    std::uint16_t linesAfterTitle = 2;
    std::uint16_t keepLines = 4;
    std::uint16_t spacingLines = 1;
    bool noPageHeader = false;
    bool noPageFooter = false;
    bool noDateTimeOnContents = false;
    bool noTableOfContents = false;

    static PrintOptions fromBytes(const unsigned char* p);
    void toBytes(unsigned char* p) const; // leaves the reserved bytes alone

    bool operator==(const PrintOptions&) const = default;
};

} // namespace topicraft::settings
