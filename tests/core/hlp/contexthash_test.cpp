/*
 * Pins contextHash to literal values and sets the bounds of isValidContextString. Strings that
 * differ only in case must hash alike, because compiled topics are looked up by this hash.
 */
#include "core/hlp/contexthash.h"

#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

TEST(ContextHash, MatchesTheKnownValues) {
    // Each character's value is added to 43 times the hash so far: 'main' gives ((29 * 43 + 17) *
    // 43 + 25) * 43 + 30 = 2338241. Longer strings wrap around 32 bits, hence the negative values.
    struct Case {
        const char* context;
        std::int32_t hash;
    } cases[] = {
        {"a", 17},
        {"A", 17},
        {"main", 2338241},
        {"second", 923692292},
        {"CONTENTS", 636769674},
        {"Topic_1", 309522511},
        {"ctx.abc", 981888645},
        {"glossary_term", -1647811065},
        {"Introduction", -1717497726},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contextHash(c.context), c.hash) << c.context;
}

TEST(ContextHash, IgnoresCaseAndCountsZeroAfterNine) {
    EXPECT_EQ(contextHash("MixedCase"), contextHash("mIXEDcASE"));
    EXPECT_EQ(contextHash("0"), 10);
    EXPECT_EQ(contextHash("9"), 9);
}

TEST(ContextHash, OnlyLettersDigitsDotAndUnderscoreAreValid) {
    EXPECT_TRUE(isValidContextString("IDH_Topic.2"));
    EXPECT_FALSE(isValidContextString(""));
    EXPECT_FALSE(isValidContextString("has blank"));
    EXPECT_FALSE(isValidContextString("caf\xe9"));
    EXPECT_FALSE(isValidContextString(std::string(256, 'a')));
    EXPECT_TRUE(isValidContextString(std::string(255, 'a')));
}

} // namespace
} // namespace topicraft::hlp
