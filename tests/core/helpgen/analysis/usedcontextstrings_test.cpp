#include "core/helpgen/analysis/usedcontextstrings.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>

namespace topicraft::helpgen {
namespace {

// The set grows from 64 slots by rehashing: every string given before a
// growth must still be found after it, and nothing else.
TEST(UsedContextStrings, EveryInsertedStringIsFoundAcrossGrowth) {
    for (const std::size_t count : {31u, 500u, 5000u}) {
        SCOPED_TRACE(count);
        std::deque<ContextString> strings; // stay in place, as the records' strings do
        UsedContextStrings used;
        for (std::size_t i = 0; i < count; ++i) {
            strings.emplace_back("IDH_TOPIC_" + std::to_string(i));
            if (i % 2 == 0)
                used.insert(strings.back());
        }
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(used.contains(strings[i]), i % 2 == 0) << strings[i];
        EXPECT_FALSE(used.contains("IDH_TOPIC_"));
    }
}

// Found by content, not by address: a candidate built anew is taken when a
// record holds the same string.
TEST(UsedContextStrings, ReserveClearAndLookupByContent) {
    std::deque<ContextString> strings{ContextString("IDH_A"), ContextString("IDH_B"),
                                      ContextString("IDH_C")};
    UsedContextStrings used;
    EXPECT_FALSE(used.contains("IDH_A"));
    used.insert(strings[0]);
    used.reserve(10000);
    EXPECT_TRUE(used.insertNew(strings[1]));
    const ContextString sameText("IDH_B");
    EXPECT_FALSE(used.insertNew(sameText)); // the same text is one string
    used.insert(strings[1]);
    EXPECT_TRUE(used.contains(std::string("IDH_") + "A"));
    EXPECT_TRUE(used.contains("IDH_B"));
    EXPECT_FALSE(used.contains("IDH_C"));
    EXPECT_FALSE(used.contains("idh_a")); // the strings are kept in upper case
    used.clear();
    EXPECT_FALSE(used.contains("IDH_A"));
    used.insert(strings[2]);
    EXPECT_TRUE(used.contains("IDH_C"));
}

} // namespace
} // namespace topicraft::helpgen
