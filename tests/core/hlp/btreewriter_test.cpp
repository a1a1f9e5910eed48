/*
 * Builds B-trees in memory with BTreeWriter and checks the bytes, either against a literal image
 * or through the lookup helpers of hlpreading.h. Entries are added one by one in ascending key
 * order; build() then returns the whole tree, or nothing when an entry cannot fit. The offsets
 * used here rest on a 38-byte header with the page count at 30 and the level count at 32, so the
 * first page starts at 38.
 */
#include "core/hlp/btreewriter.h"
#include "core/hlp/bytewriter.h"
#include "hlpreading.h"

#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

using testing::fromHex;
using testing::u16At;

// The leaf form is key plus value, 8 bytes. The index form is the key alone, which is what an
// index page needs to choose a child.
BTreeEntry longEntry(std::int32_t key, std::uint32_t value) {
    ByteWriter leaf, index;
    leaf.i32(key);
    leaf.u32(value);
    index.i32(key);
    return {leaf.take(), index.take()};
}

TEST(BTreeWriter, OneLeafTreeHasTheHeaderAndOnePage) {
    BTreeWriter tree({64, 0x0002, "L4"});
    tree.add(longEntry(-5, 0x10));
    tree.add(longEntry(17, 0x20));
    auto bytes = tree.build();
    ASSERT_TRUE(bytes);
    const std::string expected = fromHex("3B 29 02 00 40 00"
                                         "4C 34 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                         "00 00  00 00  00 00  FF FF  01 00  01 00  02 00 00 00"
                                         // leaf: 64 - 8 - 16 = 40 free, 2 entries, no links
                                         "28 00 02 00 FF FF FF FF"
                                         "FB FF FF FF 10 00 00 00  11 00 00 00 20 00 00 00") +
                                 std::string(40, '\0');
    EXPECT_EQ(*bytes, expected);
}

TEST(BTreeWriter, AnEmptyTreeIsOneEmptyLeaf) {
    BTreeWriter tree({2048, 0x0002, "L4"});
    auto bytes = tree.build();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), BTreeWriter::kHeaderSize + 2048);
    EXPECT_EQ(u16At(*bytes, 30), 1); // pages
    EXPECT_EQ(u16At(*bytes, 32), 1); // levels
    // The entry count sits two bytes into the page, after its free space.
    EXPECT_EQ(u16At(*bytes, 38 + 2), 0);
}

TEST(BTreeWriter, ManyEntriesGrowIndexLevelsThatFindEveryKey) {
    // A 64-byte page less its 8-byte leaf header holds (64 - 8) / 8 = 7 entries, so 7 entries make
    // one level, and an eighth forces a second leaf and an index page above both.
    struct Case {
        std::uint16_t pageSize;
        int entries;
        int levels;
    } cases[] = {{2048, 2000, 2}, {64, 1000, 4}, {64, 7, 1}, {64, 8, 2}};
    for (const Case& c : cases) {
        BTreeWriter tree({c.pageSize, 0x0002, "L4"});
        for (int i = 0; i < c.entries; ++i)
            tree.add(longEntry(i * 3 - 1000, static_cast<std::uint32_t>(i)));
        auto bytes = tree.build();
        ASSERT_TRUE(bytes) << c.entries;
        EXPECT_EQ(static_cast<std::int16_t>(u16At(*bytes, 32)), c.levels) << c.entries;
        const int pages = static_cast<std::int16_t>(u16At(*bytes, 30));
        EXPECT_EQ(bytes->size(), BTreeWriter::kHeaderSize + std::size_t(pages) * c.pageSize);
        for (int i = 0; i < c.entries; ++i) {
            auto found = testing::lookupLong(*bytes, i * 3 - 1000);
            ASSERT_TRUE(found) << "key " << i << " of " << c.entries;
            EXPECT_EQ(*found, static_cast<std::uint32_t>(i));
            // Keys are 3 apart, so the number just above each key must not be found.
            EXPECT_FALSE(testing::lookupLong(*bytes, i * 3 - 999));
        }
        EXPECT_EQ(testing::leafEntriesFixed(*bytes, 8).size(), std::size_t(c.entries));
        // Index pages (those past the leaves) never have a lone child.
        for (std::size_t leaf = tree.leaves().size(); leaf < std::size_t(pages); ++leaf)
            EXPECT_GT(u16At(*bytes, 38 + leaf * c.pageSize + 2), 0) << "page " << leaf;
    }
}

TEST(BTreeWriter, AnEntryLargerThanAPageIsRefused) {
    BTreeWriter tree({64, 0x0002, "z4"});
    // 60 bytes are fewer than the page's 64, but more than the 56 left after the leaf header.
    tree.add({std::string(60, 'x'), std::string(10, 'x')});
    EXPECT_FALSE(tree.build());
}

} // namespace
} // namespace topicraft::hlp
