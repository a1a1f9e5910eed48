#include "core/helpgen/analysis/optionaltext.h"

#include <gtest/gtest.h>
#include <sstream>

namespace topicraft::helpgen {
namespace {

// An absent text and an empty one are different values, as they are in the
// topic records (a Keywords value given as "" is not a missing one).
TEST(OptionalText, AbsentEmptyAndGivenCompareAsTheirValues) {
    const OptionalText absent;
    const OptionalText empty(std::string{});
    const OptionalText text(std::string("a;b"));
    const struct {
        const OptionalText* a;
        const OptionalText* b;
        bool equal;
    } cases[] = {
        {&absent, &absent, true}, {&absent, &empty, false}, {&empty, &empty, true},
        {&empty, &text, false},   {&text, &text, true},     {&text, &absent, false},
    };
    for (const auto& c : cases) {
        std::ostringstream shown;
        shown << *c.a << " == " << *c.b;
        EXPECT_EQ(*c.a == *c.b, c.equal) << shown.str();
        EXPECT_EQ(*c.b == *c.a, c.equal) << shown.str();
    }
    EXPECT_FALSE(absent);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(absent == "");
    EXPECT_TRUE(empty == "");
    EXPECT_TRUE(text == "a;b");
    EXPECT_EQ(absent.value_or("x"), "x");
    EXPECT_EQ(text.value_or("x"), "a;b");
    EXPECT_EQ(absent.toOptional(), std::nullopt);
    EXPECT_EQ(text.toOptional(), std::optional<std::string>("a;b"));
}

// Records are copied (the smart build compares the old with the new): a copy
// must own its text, or changing one record would change the other.
TEST(OptionalText, CopiesOwnTheirTextAndAssignmentReplacesIt) {
    OptionalText first(std::string("one"));
    OptionalText copy(first);
    *first += "!";
    EXPECT_EQ(*copy, "one");
    EXPECT_EQ(*first, "one!");

    OptionalText assigned;
    assigned = copy;
    copy = "two";
    EXPECT_EQ(*assigned, "one");
    assigned = assigned; // self-assignment keeps the text
    EXPECT_EQ(*assigned, "one");

    OptionalText moved(std::move(assigned));
    EXPECT_EQ(*moved, "one");
    moved = std::nullopt;
    EXPECT_FALSE(moved.has_value());
    moved.emplace("three");
    EXPECT_EQ(*moved, "three");
    moved.reset();
    EXPECT_FALSE(moved);
}

} // namespace
} // namespace topicraft::helpgen
