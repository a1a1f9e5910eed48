/*
 * Checks that rewriteJumpsForPrint replaces closed jump statements by their quoted argument and
 * leaves other text untouched.
 */
#include "core/print/printjumps.h"

#include <gtest/gtest.h>

namespace topicraft::print {
namespace {

TEST(PrintJumps, JumpStatementsBecomeTheirQuotedText) {
    // The keyword has to match as a whole word, though mixed case is accepted: JumpQxn is
    // rewritten, JUMPING is not. An empty argument still gives a pair of quotes.
    const struct {
        std::string in, out;
    } cases[] = {
        {"See [~JUMP Other topic] now.", "See \"Other topic\" now."},
        {"[~ref Popup] and [~JumpQxn b.qxn Name]", "\"Popup\" and \"b.qxn Name\""},
        {"[~JUMPFILE a.txt][~JUMPTXT t]", "\"a.txt\"\"t\""},
        {"[~BMP pic.bmp] stays", "[~BMP pic.bmp] stays"},
        {"[~JUMPING x] is another word", "[~JUMPING x] is another word"},
        {"[~JUMP unclosed", "[~JUMP unclosed"},
        {"no statements", "no statements"},
        {"[~JUMP ]", "\"\""},
        {"a ] [~JUMP x] b", "a ] \"x\" b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rewriteJumpsForPrint(c.in), c.out) << c.in;
}

} // namespace
} // namespace topicraft::print
