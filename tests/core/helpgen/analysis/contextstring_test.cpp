#include "core/helpgen/analysis/contextstring.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>

namespace topicraft::helpgen {
namespace {

// Texts in place and in a block of their own read back alike, through
// every way of making, copying, moving and reassigning them.
TEST(ContextString, KeepsEveryLengthThroughCopiesMovesAndReassignment) {
    const std::string texts[] = {"",
                                 "A",
                                 "IDH_TOPIC_0000123",
                                 std::string(ContextString::kInPlace, 'X'),
                                 std::string(ContextString::kInPlace + 1, 'Y'),
                                 std::string(255, 'Z')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        ContextString s;
        s = text;
        EXPECT_EQ(s, text);
        EXPECT_EQ(s.size(), text.size());
        EXPECT_EQ(s.empty(), text.empty());
        std::ostringstream shown;
        shown << s;
        EXPECT_EQ(shown.str(), "\"" + text + "\"");

        ContextString copy(s);
        EXPECT_EQ(copy, s);
        ContextString moved(std::move(copy));
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(copy.empty());
        for (const std::string& other : texts) {
            ContextString target(other);
            target = s;
            EXPECT_EQ(target, text);
            target = std::move(moved);
            EXPECT_EQ(target, text);
            moved = target;
        }
        EXPECT_EQ("}{\\v " + s, "}{\\v " + text);
    }
}

// A text assigned from a piece of itself (a prefix cut off) is read from
// before its old memory is given up.
TEST(ContextString, TakesAPieceOfItself) {
    for (const std::size_t size : {std::size_t{10}, std::size_t{40}}) {
        ContextString s(std::string(size, 'Q') + "END");
        s = s.view().substr(1);
        EXPECT_EQ(s, std::string(size - 1, 'Q') + "END");
        s = s;
        EXPECT_EQ(s.size(), size + 2);
        s.clear();
        EXPECT_TRUE(s.empty());
    }
}

} // namespace
} // namespace topicraft::helpgen
