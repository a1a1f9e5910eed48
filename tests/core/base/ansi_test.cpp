/*
 * Checks text helpers that work on single Windows-1252 bytes: case mapping, comparison without
 * regard to case, trimming, and conversion to UTF-8 and to other code pages. Inputs and expected
 * results are written as raw byte values, so the tests do not depend on the encoding of the
 * source. No state passes between the tests.
 */
#include "core/base/ansi.h"

#include <gtest/gtest.h>

using namespace topicraft;

TEST(Ansi, CaseTablesCoverWindows1252Letters) {
    struct {
        // A fixed distance between cases would not pass: 0xC0 and 0xE0 lie 0x20 apart, but 0x8A
        // and 0x9A only 0x10, and 0x9F and 0xFF 0x60.
        unsigned char upper, lower;
    } pairs[] = {{'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xDE, 0xFE},
                 {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (auto p : pairs) {
        EXPECT_EQ(ansi::toLower(p.upper), p.lower) << int(p.upper);
        EXPECT_EQ(ansi::toUpper(p.lower), p.upper) << int(p.lower);
    }
    // Signs without case stay as they are.
    for (int c : {0xD7, 0xF7, 0xDF, 0xB5, int('1'), int('~')}) {
        // 0xD7 and 0xF7 lie 0x20 apart among the accented letters, so a mapping by range would
        // wrongly pair them.
        EXPECT_EQ(ansi::toLower(static_cast<unsigned char>(c)), c);
        EXPECT_EQ(ansi::toUpper(static_cast<unsigned char>(c)), c);
    }
}

TEST(Ansi, CompareIgnoresCaseAndOrdersByLowerForm) {
    EXPECT_EQ(ansi::compareNoCase("Topic", "tOPIC"), 0);
    EXPECT_LT(ansi::compareNoCase("abc", "ABD"), 0);
    EXPECT_LT(ansi::compareNoCase("ab", "AB c"), 0);
    EXPECT_TRUE(ansi::equalNoCase("\xC4pfel", "\xE4PFEL"));
    EXPECT_FALSE(ansi::equalNoCase("a", "a "));
    EXPECT_TRUE(ansi::startsWithNoCase("~helpattributes x", "~HelpAttributes"));
    EXPECT_TRUE(ansi::endsWithNoCase("x.Qxn", ".QXN"));
}

TEST(Ansi, TrimRemovesBlanksTabsAndLineBreaksOnly) {
    EXPECT_EQ(ansi::trimBlanks(" \t\r\nName here \r\n"), "Name here");
    EXPECT_EQ(ansi::trimBlanks("   "), "");
    EXPECT_EQ(ansi::trimBlanks("\x0b"
                               "x"),
              "\x0b"
              "x");
}

TEST(Ansi, Utf8RoundTripOfEveryByte) {
    std::string all;
    // Starts at 1, so the zero byte is not covered. Bytes to which Windows-1252 assigns no
    // character must survive the round trip too.
    for (int i = 1; i < 256; ++i)
        all += static_cast<char>(i);
    std::string utf8 = ansi::toUtf8(all);
    std::string back;
    ASSERT_TRUE(ansi::fromUtf8(utf8, back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(ansi::toUtf8("\x80\x96\xE9"), "\xE2\x82\xAC\xE2\x80\x93\xC3\xA9");
}

TEST(Ansi, Utf8WithoutAnsiFormIsRefusedAndNamed) {
    std::string out, bad;
    EXPECT_FALSE(ansi::fromUtf8("ok \xE2\x86\x92 arrow", out, &bad));
    // The whole three-byte character is reported, not just its first byte.
    EXPECT_EQ(bad, "\xE2\x86\x92");
    EXPECT_FALSE(ansi::fromUtf8("\xC3", out, &bad)); // cut sequence
    EXPECT_FALSE(ansi::fromUtf8("\xFF", out, &bad));
}

TEST(Ansi, IconvConvertsToOemCodePage) {
    std::string out;
    ASSERT_TRUE(ansi::convert("\xE9t\xE9", "WINDOWS-1252", "CP850", out));
    EXPECT_EQ(out, "\x82t\x82");
    EXPECT_FALSE(ansi::convert("x", "NO-SUCH-CODEPAGE", "CP850", out));
}
