// The desktop file's bytes: every version read, damage ignored or cut off at
// the last whole block, the written layout pinned against bytes built here.
#include "core/base/bytesink.h"
#include "core/base/bytesource.h"
#include "core/folder/tdskfile.h"
#include "desktopbytes.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;

namespace {

// A header with a mark in the print title and the tab size, so that a
// converted old header shows where its bytes went.
std::string header834() {
    // Both replacements put in as many bytes as they take out, so the header stays 834 bytes long.
    std::string h = newHeader834();
    h.replace(56, 2, word(4));
    h.replace(88, 5, "Print");
    return h;
}

std::string header746() {
    // All zero but for the two marks. The list font size of 10 that the read test expects can
    // therefore not come from this header; the conversion has to supply it.
    std::string h(746, '\0');
    h.replace(56, 2, word(4));
    h.replace(62, 5, "Print"); // offset 88 once converted
    return h;
}

// An empty result means the bytes are no desktop file at all. Damage in the blocks still gives an
// image, with the topics that could be read.
std::optional<DesktopImage> read(const std::string& bytes) {
    MemoryByteSource source(bytes);
    return TDskFile::readImage(source);
}

const std::string kRecA = desktopRecord(10, 20, 300, 200, 5, 9, 0x0B, 40, 50);
const std::string kRecB = desktopRecord(1, 2, 3, 4, 0, 0, 0x04, 7, 8);
// The same window in the 32-byte form of 6047 and 6048. The 36-byte records have 4 bytes more, for
// the icon position.
const std::string kRecA32 = desktopRecord(10, 20, 300, 200, 5, 9, 0x0B, 0, 0, 32);

} // namespace

TEST(DesktopFileRead, EveryKnownVersion) {
    struct {
        std::uint16_t version;
        std::string bytes;
        bool withTopics;
        bool withIcon;
        std::size_t topics;
    } cases[] = {
        {6047, desktopFile(6047, header746(), {desktopBlock(50, 32, true, {{"A", kRecA32}})}),
         false, false, 0},
        {6048, desktopFile(6048, header746(), {desktopBlock(50, 32, true, {{"A", kRecA32}})}), true,
         false, 1},
        {6049,
         desktopFile(6049, header834(), {desktopBlock(50, 36, true, {{"A", kRecA}, {"B", kRecB}})}),
         true, true, 2},
        {6050,
         desktopFile(6050, header834(),
                     {desktopBlock(5, 36, false, {{"A", kRecA}}),
                      desktopBlock(5, 36, true, {{"B", kRecB}})}),
         true, true, 2},
    };
    // The 6047 file does carry a block with an entry, yet no topic may come out of it, so the
    // version decides and not the bytes that follow the header. 6048 and 6049 take 50 entries a
    // block, 6050 takes 5, and its first block here is not marked last, so the reader must go on
    // to the second to find "B".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto image = read(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->version, c.version);
        EXPECT_EQ(image->withTopics, c.withTopics);
        EXPECT_EQ(image->withIconPosition, c.withIcon);
        // Old headers are converted: the print title moves to offset 88 and
        // the list font size becomes 10.
        EXPECT_EQ(image->header.printTitle(), "Print");
        EXPECT_EQ(image->header.word(FolderHeader::TabSize), 4);
        EXPECT_EQ(image->header.listFontSize(), 10);
        ASSERT_EQ(image->topics.size(), c.topics);
        // 6047 gives no topics, so there is no topics[0] to look at.
        if (c.topics == 0)
            continue;
        const TopicWindowRecord& a = image->topics[0].record;
        EXPECT_EQ(image->topics[0].name, "A");
        EXPECT_EQ(a.rect(), (Rect16{10, 20, 300, 200}));
        EXPECT_EQ(a.selectionStart(), 5);
        EXPECT_EQ(a.selectionEnd(), 9);
        EXPECT_EQ(a.desktopFlags(), 0x0B);
        // The cases with an icon position are also the ones with two topics, which is what makes
        // topics[1] valid here.
        if (c.withIcon) {
            EXPECT_EQ(a.iconX(), 40);
            EXPECT_EQ(image->topics[1].name, "B");
            EXPECT_EQ(image->topics[1].record.desktopFlags(), 0x04);
        }
    }
}

TEST(DesktopFileRead, NoDesktopFileAtAll) {
    const std::string cases[] = {
        "",
        std::string(1, '\xA2'),
        desktopFile(0, header834()),
        desktopFile(6046, header834()),
        desktopFile(6051, header834()),
        desktopFile(9049, header834()),
        desktopFile(6050, header834().substr(0, 833)), // ends inside the header
        desktopFile(6048, header746().substr(0, 745)),
    };
    // 6046 and 6051 lie just outside the known range of 6047 to 6050. The single byte A2 is the
    // low half of 6050 (0x17A2), a file that ends inside its version word. The last two files are
    // one byte short of the header size of their own version, 834 or 746.
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(read(bytes));
    }
}

TEST(DesktopFileRead, DamagedBlocksKeepTheWholeBlocksBeforeThem) {
    // Not marked last, so the reader has to go on to whatever follows it, and "A" must survive
    // when that is damaged.
    const std::string first = desktopBlock(5, 36, false, {{"A", kRecA}});
    struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    } cases[] = {
        {"no blocks", desktopFile(6050, header834()), {}},
        {"second block cut short",
         desktopFile(6050, header834(),
                     {first, desktopBlock(5, 36, true, {{"B", kRecB}}).substr(0, 1000)}),
         {"A"}},
        {"second block claims six entries",
         desktopFile(6050, header834(), {first, desktopBlock(5, 36, true, {{"B", kRecB}}, 6)}),
         {"A"}},
        {"no last block: read to the end",
         desktopFile(6050, header834(), {first, desktopBlock(5, 36, false, {{"B", kRecB}})}),
         {"A", "B"}},
        {"the last block ends the list",
         desktopFile(6050, header834(),
                     {desktopBlock(5, 36, true, {{"A", kRecA}}),
                      desktopBlock(5, 36, true, {{"B", kRecB}})}),
         {"A"}},
        {"fifty entries are 6049's, not 6050's",
         desktopFile(6050, header834(), {desktopBlock(50, 36, true, {{"A", kRecA}}, 50)}),
         {}},
        {"name without its NUL",
         desktopFile(6050, header834(),
                     {desktopBlock(5, 36, true, {{std::string(256, 'n'), kRecA}})}),
         {std::string(255, 'n')}},
    };
    // A block that claims more entries than its version allows is dropped whole: six in a block of
    // five loses "B" although its bytes are sound. A missing last mark is no damage, and the end
    // of the file ends the list. A name of 256 bytes without a NUL is cut to 255.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = read(c.bytes);
        ASSERT_TRUE(image);
        // The header was read before the blocks, so its values must be right however early the
        // list of topics breaks off.
        EXPECT_EQ(image->header.word(FolderHeader::TabSize), 4);
        std::vector<std::string> names;
        for (const DesktopTopic& t : image->topics)
            names.push_back(t.name);
        EXPECT_EQ(names, c.names);
    }
}

TEST(DesktopFileWrite, FiveTopicsABlockTheLastMarked) {
    auto topic = [](const std::string& name, const std::string& rec) {
        DesktopTopic t;
        t.name = name;
        // std::copy checks no bounds, so `rec` must not be longer than the record; the default
        // 36-byte form is used here.
        std::copy(rec.begin(), rec.end(), t.record.bytes().begin());
        return t;
    };
    std::vector<DesktopTopic> six;
    std::vector<DesktopEntryBytes> entries;
    for (int i = 0; i < 6; ++i) {
        // The number goes into the record as well as the name, so topics written in the wrong
        // order or with another's record show up. The same bytes feed both the topic and the
        // expected file.
        std::string rec = desktopRecord(static_cast<std::int16_t>(i), 2, 3, 4, 0, 0, 1, 5, 6);
        six.push_back(topic("T" + std::to_string(i), rec));
        entries.push_back({"T" + std::to_string(i), rec});
    }
    FolderHeader header;
    // The temporary string lives to the end of this statement, so its iterator stays valid for the
    // whole copy.
    std::copy_n(header834().begin(), FolderHeader::kSize, header.bytes().begin());
    // Six topics split into 5 and 1, with only the second block marked last. Five fill one block
    // exactly, and no empty block may follow it. With no topics, withBlocks alone decides between
    // one empty last block and none.
    struct {
        const char* what;
        std::size_t topics;
        bool withBlocks;
        std::string expected;
    } cases[] = {
        {"six topics take two blocks", 6, true,
         desktopFile(6050, header834(),
                     {desktopBlock(5, 36, false, {entries.begin(), entries.begin() + 5}),
                      desktopBlock(5, 36, true, {entries[5]})})},
        {"five fill one block", 5, true,
         desktopFile(6050, header834(),
                     {desktopBlock(5, 36, true, {entries.begin(), entries.begin() + 5})})},
        {"none recorded: one empty last block", 0, true,
         desktopFile(6050, header834(), {desktopBlock(5, 36, true, {})})},
        {"a folder without topics: no block", 0, false, desktopFile(6050, header834())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        MemoryByteSink sink(out);
        // The span covers the first c.topics of the six, so the cases share one list.
        ASSERT_TRUE(TDskFile::writeImage(
            sink, header, std::span<const DesktopTopic>(six.data(), c.topics), c.withBlocks));
        EXPECT_EQ(out, c.expected);
        // Both forms without topics must read back as an empty list, not as a refused file.
        auto back = read(out);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->topics, std::vector<DesktopTopic>(six.begin(), six.begin() + c.topics));
    }
}
