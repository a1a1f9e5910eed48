// A help topic record keeps its rare texts apart: a record takes their block
// only when one of them is there, and copies and comparisons see the texts,
// not whether the block exists.
#include "core/helpgen/analysis/thelpdef.h"

#include <gtest/gtest.h>

namespace topicraft::helpgen {
namespace {

TEST(THelpDef, RareTextsAreCopiedComparedAndDroppedByWhatTheyHold) {
    THelpDef plain;
    THelpDef emptied;
    emptied.editRare(); // a block that holds nothing
    EXPECT_EQ(plain, emptied);
    EXPECT_EQ(&plain.rare(), &THelpDef().rare()); // no block: the shared empty one

    THelpDef full;
    full.editRare().macros = "CloseWindow()";
    full.editRare().skipIfTag = "BETA";
    full.editRare().visibleJumpText = "shown";
    full.editRare().jumpWin = "side";
    full.editRare().rtfReplaceTitle = "{\\b x}";
    EXPECT_NE(full, plain);
    EXPECT_EQ(full.jumpText(), "shown");

    THelpDef copy = full;
    EXPECT_EQ(copy, full);
    copy.editRare().jumpWin = "other";
    EXPECT_NE(copy, full); // the copy has a block of its own
    EXPECT_EQ(*full.rare().jumpWin, "side");
    copy = plain;
    EXPECT_EQ(copy, plain);

    THelpDefRare none;
    full.setRare(none);
    EXPECT_EQ(full, plain);
    EXPECT_EQ(&full.rare(), &plain.rare()); // the block was given back
    THelpDefRare some;
    some.skipIfNotTag = "X";
    full.setRare(some);
    EXPECT_EQ(full.rare().skipIfNotTag, "X");
}

} // namespace
} // namespace topicraft::helpgen
