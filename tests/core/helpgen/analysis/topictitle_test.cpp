#include "core/helpgen/analysis/topictitle.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>

namespace topicraft::helpgen {
namespace {

// A title that points at a name reads the name as it is; one assigned a
// text, and every copy, keeps its own string.
TEST(TopicTitle, PointsOrOwnsAndCopiesOwn) {
    std::string name = "Folder name";
    TopicTitle pointing;
    EXPECT_TRUE(pointing.empty());
    EXPECT_EQ(pointing, "");
    pointing.pointAt(name);
    EXPECT_TRUE(pointing.pointsElsewhere());
    EXPECT_EQ(&pointing.str(), &name);

    TopicTitle copy(pointing);
    TopicTitle assigned;
    assigned = pointing;
    TopicTitle owned;
    owned = "Own text";
    EXPECT_FALSE(owned.pointsElsewhere());
    name = "Renamed";
    EXPECT_EQ(pointing, "Renamed");
    EXPECT_EQ(copy, "Folder name");
    EXPECT_EQ(assigned, "Folder name");
    EXPECT_FALSE(copy.pointsElsewhere());

    TopicTitle moved(std::move(owned));
    EXPECT_EQ(moved, "Own text");
    EXPECT_TRUE(owned.empty());
    owned = std::move(moved);
    EXPECT_EQ(owned, "Own text");
    owned = owned;
    EXPECT_EQ(owned, "Own text");
    // Assigned from its own text, it reads it before giving the old up.
    owned = std::string_view(owned).substr(4);
    EXPECT_EQ(owned, "text");
    std::ostringstream shown;
    shown << owned;
    EXPECT_EQ(shown.str(), "\"text\"");
    EXPECT_EQ(owned.size(), 4u);
    EXPECT_TRUE(TopicTitle(pointing) == pointing);
}

} // namespace
} // namespace topicraft::helpgen
