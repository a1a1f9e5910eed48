/*
 * Checks a string type that ignores case in comparison, ordering and hashing, and whose stored
 * size counts one byte more than the text.
 */
#include "core/base/vstring.h"

#include <gtest/gtest.h>

using topicraft::VString;

TEST(VString, EqualityNeedsSameSizeAndIgnoresCase) {
    EXPECT_EQ(VString("Intro"), VString("INTRO"));
    EXPECT_FALSE(VString("Intro") == VString("Intro "));
    EXPECT_EQ(VString("x").storedSize(), 2u);
    EXPECT_EQ(VString("").storedSize(), 1u);
}

TEST(VString, OrderingIsCaseInsensitive) {
    EXPECT_TRUE(VString("apple") < VString("Banana"));
    EXPECT_FALSE(VString("Banana") < VString("apple"));
    EXPECT_FALSE(VString("abc") < VString("ABC"));
    EXPECT_TRUE(VString("ab") < VString("abc"));
}

TEST(VString, HashIsXorThenRotateOverLowerCaseBytes) {
    EXPECT_EQ(VString("").hash(), 0);
    // 'a' = 0x61: 0 ^ 0x61 = 0x61, rotated -> 0xC2.
    EXPECT_EQ(VString("a").hash(), 0xC2);
    // then 'b' = 0x62: 0xC2 ^ 0x62 = 0xA0, rotated -> 0x140.
    EXPECT_EQ(VString("ab").hash(), 0x140);
    // Strings that compare equal must hash equally, or a lookup by hash would miss a name written
    // in another case.
    EXPECT_EQ(VString("AB").hash(), VString("ab").hash());
    // The rotation carries bit 15 into bit 0.
    std::string s(16, 'a');
    // The expected value is computed here step by step, independently of the class.
    std::uint16_t h = 0;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h = static_cast<std::uint16_t>((h << 1) | (h >> 15));
    }
    EXPECT_EQ(VString(s).hash(), h);
}
