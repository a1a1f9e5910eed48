/*
 * Builds help containers in memory and reads the bytes back, partly at fixed offsets and partly
 * through the separate reader in the testing namespace. One test checks the header fields, the
 * contents and the directory order with three files. The other adds enough files for the directory
 * to need index pages above its leaves.
 */
#include "core/hlp/hlpcontainer.h"
#include "hlpreading.h"

#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

using testing::u32At;

TEST(HlpContainer, HeaderDirectoryAndFilesAgree) {
    HlpContainer c;
    c.addFile("|SYSTEM", "sys");
    c.addFile("|bm0", std::string(5, 'b'));
    c.addFile("|TTLBTREE", "tree", true);
    auto hlp = c.build();
    ASSERT_TRUE(hlp);
    EXPECT_EQ(u32At(*hlp, 0), 0x00035F3Fu);
    EXPECT_EQ(u32At(*hlp, 8), 0xFFFFFFFFu);
    // The length in the header has to be right: internalFiles returns an empty map when it differs
    // from the real size.
    EXPECT_EQ(u32At(*hlp, 12), hlp->size());
    // The first file follows the header; flag 4 marks the tree.
    EXPECT_EQ(u32At(*hlp, 16), 3u + 9);
    EXPECT_EQ(u32At(*hlp, 20), 3u);
    EXPECT_EQ((*hlp)[24], 0);
    auto files = testing::internalFiles(*hlp);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files["|SYSTEM"], "sys");
    EXPECT_EQ(files["|bm0"], "bbbbb");
    EXPECT_EQ(files["|TTLBTREE"], "tree");
    // Byte order: upper case before lower case.
    auto names = testing::leafEntriesZ(hlp->substr(u32At(*hlp, 4) + 9), 4);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].substr(0, 7), "|SYSTEM");
    EXPECT_EQ(names[1].substr(0, 9), "|TTLBTREE");
    EXPECT_EQ(names[2].substr(0, 4), "|bm0");
}

TEST(HlpContainer, ManyFilesMakeATwoLevelDirectory) {
    HlpContainer c;
    for (int i = 0; i < 300; ++i)
        c.addFile("|bm" + std::to_string(i), std::to_string(i));
    auto hlp = c.build();
    ASSERT_TRUE(hlp);
    // The value at offset 4 locates the directory's own file header. Skipping its 9 bytes leaves
    // the bare B+ tree, whose level count is at offset 32.
    std::string_view dir = std::string_view(*hlp).substr(u32At(*hlp, 4) + 9);
    EXPECT_GE(testing::u16At(dir, 32), 2);
    auto files = testing::internalFiles(*hlp);
    ASSERT_EQ(files.size(), 300u);
    EXPECT_EQ(files["|bm299"], "299");
}

} // namespace
} // namespace topicraft::hlp
