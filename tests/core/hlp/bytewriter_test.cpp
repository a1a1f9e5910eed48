/*
 * Checks the bytes ByteWriter appends for compressed integers, values beyond their range included,
 * and for strings of fixed width, each against a literal.
 */
#include "core/hlp/bytewriter.h"
#include "hlpreading.h"

#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

using testing::fromHex;

TEST(ByteWriter, CompressedIntegersTakeTheShortOrLongForm) {
    // The lowest bit of the first byte tells the forms apart: clear for short, set for long.
    // Signed values are biased first: 's' -18 gives (-18 + 64) * 2 = 5C, while -100 is too low for
    // one byte and gives (-100 + 16384) * 2 + 1 = 7F39, stored low byte first.
    struct Case {
        char kind;
        std::int32_t value;
        const char* hex;
    } cases[] = {
        {'s', -18, "5C"},       {'s', 36, "C8"},
        {'s', -100, "39 7F"},   {'s', 63, "FE"},
        {'s', 64, "81 80"},     {'u', 144, "21 01"},
        {'u', 127, "FE"},       {'u', 128, "01 01"},
        {'L', 4, "08 80"},      {'L', 14, "1C 80"},
        {'L', -16384, "00 00"}, {'L', 16384, "01 80 00 80"},
        {'U', 96, "C0 00"},     {'U', 32768, "01 00 01 00"},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        switch (c.kind) {
        case 's':
            w.css(c.value);
            break;
        case 'u':
            w.cus(static_cast<std::uint32_t>(c.value));
            break;
        case 'L':
            w.csl(c.value);
            break;
        case 'U':
            w.cul(static_cast<std::uint32_t>(c.value));
            break;
        }
        EXPECT_EQ(w.str(), fromHex(c.hex)) << c.kind << " " << c.value;
    }
}

TEST(ByteWriter, OutOfRangeValuesClampInsteadOfWrapping) {
    ByteWriter w;
    w.css(100000); // the largest long-form CSS is 16383
    w.cus(70000);  // and of CUS 32767
    EXPECT_EQ(w.str(), fromHex("FF FF FF FF"));
}

TEST(ByteWriter, FixedStringsKeepTheirNul) {
    ByteWriter w;
    // The width counts the NUL, so 5 leaves room for four letters. A shorter string is filled with
    // NULs up to its width.
    w.fixedString("abcdefghij", 5);
    w.fixedString("x", 3);
    EXPECT_EQ(w.str(), std::string("abcd\0x\0\0", 8));
}

} // namespace
} // namespace topicraft::hlp
