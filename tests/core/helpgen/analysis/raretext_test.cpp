#include "core/helpgen/analysis/raretext.h"

#include <gtest/gtest.h>
#include <sstream>

namespace topicraft::helpgen {
namespace {

// An assigned empty text and a never assigned one are the same value: the
// records compare equal whichever way a browse string or tag was cleared.
TEST(RareText, ValuesCompareAndReadAsTheirText) {
    const struct {
        const char* assigned; // nullptr: never assigned
        std::string_view reads;
    } cases[] = {{nullptr, ""}, {"", ""}, {"BETA", "BETA"}, {"HELP00001:00002", "HELP00001:00002"}};
    for (const auto& c : cases) {
        RareText t;
        if (c.assigned)
            t = c.assigned;
        std::ostringstream shown;
        shown << t;
        SCOPED_TRACE(shown.str());
        EXPECT_EQ(t.view(), c.reads);
        EXPECT_EQ(std::string_view(t), c.reads);
        EXPECT_EQ(t.empty(), c.reads.empty());
        EXPECT_EQ(t.size(), c.reads.size());
        EXPECT_TRUE(t == c.reads);
        EXPECT_TRUE(t == RareText(std::string(c.reads)));
        EXPECT_EQ(t == RareText(std::string("other")), c.reads == "other");
    }
}

TEST(RareText, CopiesOwnTheirTextAndClearingFreesIt) {
    RareText first(std::string("alpha"));
    RareText copy(first);
    first = "beta";
    EXPECT_EQ(copy, "alpha");
    EXPECT_EQ(first, "beta");
    copy = first;
    first = std::string();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(copy, "beta");
    copy = copy; // self-assignment keeps the text
    EXPECT_EQ(copy, "beta");
    RareText moved(std::move(copy));
    EXPECT_EQ(moved, "beta");
}

} // namespace
} // namespace topicraft::helpgen
