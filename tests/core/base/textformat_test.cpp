/*
 * Checks a printf-like formatter whose arguments carry their own types, so a wrong or missing
 * argument gives a defined result. Each case compares the finished string, first for valid
 * conversions and then for faulty formats.
 */
#include "core/base/textformat.h"

#include <gtest/gtest.h>

using topicraft::formatText;

TEST(TextFormat, PrintfConversionsUsedByTheStringTable) {
    struct {
        std::string got, want;
    } cases[] = {
        {formatText("File '%s'", "a.qxn"), "File 'a.qxn'"},
        {formatText("%d/%u/%ld/%lu", -5, 7u, 100000L, 4000000000UL), "-5/7/100000/4000000000"},
        {formatText("N%07lu", 42UL), "N0000042"},
        {formatText(" (Part %.3d.00)", 2), " (Part 002.00)"},
        {formatText("%.*s|", 3, "abcdef"), "abc|"},
        {formatText("%4.2f", 3.14159), "3.14"},
        {formatText("%c%c", 'o', 'k'), "ok"},
        {formatText("100%%"), "100%"},
        {formatText("%-5s|%5s", "ab", "cd"), "ab   |   cd"},
        {formatText("%x %X", 255, 255), "ff FF"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(TextFormat, MismatchedOrMissingArgumentsNeverMisbehave) {
    // A conversion without an argument yields nothing, a text given to %d yields 0, and an unknown
    // or cut conversion is copied as it stands.
    EXPECT_EQ(formatText("%s and %s", "one"), "one and ");
    EXPECT_EQ(formatText("%d", "text"), "0");
    EXPECT_EQ(formatText("%s", 12), "12");
    EXPECT_EQ(formatText("%q stays"), "%q stays");
    EXPECT_EQ(formatText("cut %"), "cut %");
    // A huge width is capped rather than honoured.
    EXPECT_LE(formatText("%999999999d", 1).size(), 4096u);
}
