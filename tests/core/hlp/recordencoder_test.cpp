/*
 * Checks the topic record encoder against bytes worked out by hand. Each test builds paragraphs,
 * passes them through encode() with a fresh FontTable and inspects the records. linkData1 holds
 * sizes, format and commands; linkData2 holds NUL-terminated strings. The two run in step: one
 * string, possibly empty, goes before each command, so both must have the same count. Fixed
 * offsets into linkData1 rely on a topic length that fits in one byte.
 */
#include "core/hlp/contexthash.h"
#include "core/hlp/fonttable.h"
#include "core/hlp/recordencoder.h"
#include "hlpreading.h"

#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

using testing::fromHex;
using Kind = ParaItem::Kind;

ParaItem text(std::string s) {
    ParaItem i;
    i.kind = Kind::Text;
    i.text = std::move(s);
    return i;
}
ParaItem hotspot(std::string target, bool jump, bool plain = false) {
    ParaItem i;
    i.kind = Kind::HotspotBegin;
    i.text = std::move(target);
    i.jump = jump;
    i.plain = plain;
    return i;
}
ParaItem item(Kind k) {
    ParaItem i;
    i.kind = k;
    return i;
}

struct Encoded {
    FontTable fonts;
    std::vector<TopicRecord> records;
};

// The two lookups know one name each: "side" is window 1 and "pic.bmp" is picture 3, while -1
// means unknown. The caller owns the font table and can check which descriptors the encoding
// added.
std::vector<TopicRecord> encode(FontTable& fonts, const std::vector<Paragraph>& paras,
                                const std::vector<TableRow>& rows = {}) {
    RecordEncoder e(
        fonts, [](const std::string& w) { return w == "side" ? 1 : -1; },
        [](const std::string& f) { return f == "pic.bmp" ? 3 : -1; });
    return e.encode(paras, rows);
}

TEST(RecordEncoder, JumpRecordMatchesTheHandBuiltBytes) {
    Paragraph p;
    p.items = {text("Hi "), hotspot("second", true), text("there"), item(Kind::HotspotEnd),
               text(".")};
    FontTable fonts;
    auto records = encode(fonts, {p});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, TopicRecord::kText);
    // Sizes are compressed: 22 80 reads as 0x8022, and half of it less 0x4000 is 17, the bytes
    // after the topic length; 1C halved is 14, the length of linkData2. The commands 80, E3, 89,
    // 82 and FF pair with the strings "", "Hi ", "there", "." and "".
    EXPECT_EQ(records[0].linkData1,
              fromHex("22 80 1C 00 80 00 00 00 00 80 00 00 E3 04 6D 0E 37 89 82 FF"));
    EXPECT_EQ(records[0].linkData2, std::string("\0Hi \0there\0.\0\0", 14));
    EXPECT_EQ(records[0].topicLength, 14u);
    EXPECT_EQ(fonts.descriptorCount(), 1u);
}

TEST(RecordEncoder, HotspotFormsTakeTheirCommands) {
    auto hash = [](const char* c) {
        std::string h(4, '\0');
        auto v = static_cast<std::uint32_t>(contextHash(c));
        for (int i = 0; i < 4; ++i)
            h[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        return h;
    };
    struct Case {
        ParaItem begin;
        std::string command;
    } cases[] = {
        {hotspot("pop", false), "\xE2" + hash("pop")},
        {hotspot("pop", false, true), "\xE6" + hash("pop")},
        {hotspot("ctx", true, true), "\xE7" + hash("ctx")},
        {hotspot("pop>side", false), "\xE2" + hash("pop")},
        {hotspot("ctx>side", true), fromHex("EB 06 00 01") + hash("ctx") + "\x01"},
        {hotspot("ctx>nowhere", true), "\xE3" + hash("ctx")},
        {hotspot("ctx@other.hlp", true),
         fromHex("EB 0F 00 04") + hash("ctx") + std::string("other.hlp\0", 10)},
        {hotspot("ctx@f.hlp>side", true, true),
         fromHex("EF 10 00 06") + hash("ctx") + std::string("side\0f.hlp\0", 11)},
        {hotspot("pop@f.hlp>side", false),
         fromHex("EA 0B 00 04") + hash("pop") + std::string("f.hlp\0", 6)},
        {hotspot("!Exit()", true), fromHex("C8 07 00") + std::string("Exit()\0", 7)},
        {hotspot("!Exit()", true, true), fromHex("CC 07 00") + std::string("Exit()\0", 7)},
    };
    for (const Case& c : cases) {
        Paragraph p;
        p.items = {c.begin, text("x"), item(Kind::HotspotEnd)};
        FontTable fonts;
        auto records = encode(fonts, {p});
        ASSERT_EQ(records.size(), 1u);
        // After TopicSize, TopicLength, ParaHead, Bits and the font command.
        std::string commands = records[0].linkData1.substr(2 + 1 + 4 + 2 + 3);
        EXPECT_EQ(commands, c.command + "\x89\x82\xFF") << c.begin.text;
        EXPECT_EQ(records[0].linkData2, std::string("\0\0x\0\0\0", 6)) << c.begin.text;
    }
}

TEST(RecordEncoder, PicturesLineBreaksAndTabs) {
    Paragraph p;
    ParaItem pic = item(Kind::Picture);
    pic.text = "pic.bmp";
    p.items = {pic, item(Kind::LineBreak), item(Kind::Tab)};
    FontTable fonts;
    auto records = encode(fonts, {p});
    ASSERT_EQ(records.size(), 1u);
    // The size 08 80 decodes to 4 and covers two zero bytes and picture number 3, low byte first.
    // After it come line break 81, tab 83, paragraph end 82 and record end FF.
    EXPECT_EQ(records[0].linkData1.substr(12), fromHex("86 22 08 80 00 00 00 03 00 81 83 82 FF"));
    EXPECT_EQ(records[0].topicLength, 6u); // six strings, all empty
}

TEST(RecordEncoder, ParagraphFormatBitsAndArguments) {
    Paragraph p;
    p.format.leftIndent = 720;
    p.format.firstIndent = -180;
    p.format.alignment = Alignment::Center;
    p.format.tabs = {{1440, TabType::Left}, {2880, TabType::Right}};
    p.items = {text("t")};
    FontTable fonts;
    auto records = encode(fonts, {p});
    ASSERT_EQ(records.size(), 1u);
    // Distances are divided by ten, then compressed. 720 gives 72, too large for one signed byte
    // of this form, so it takes two: 91 80. -180 gives -18, stored as (-18 + 64) * 2 = 5C. The tab
    // count 2 is 84, the tab at 144 is 21 01, and the one at 288 sets 0x4000 to announce its type
    // byte 02.
    EXPECT_EQ(records[0].linkData1.substr(3, 4 + 2 + 3 + 6),
              fromHex("00 80 00 00  50 0A  91 80 5C  84 21 01 41 82 02"));
}

TEST(RecordEncoder, ParagraphsShareARecordOnlyWithTheSameFormatAndRegion) {
    Paragraph a, b, c, title;
    a.items = {text("a")};
    b.items = {text("b")};
    c.items = {text("c")};
    c.format.spaceBefore = 60;
    title.items = {text("T")};
    // The format equals that of a, so only the region keeps the title in a record of its own.
    title.nonScroll = true;
    FontTable fonts;
    auto records = encode(fonts, {title, a, b, c});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].nonScroll);
    EXPECT_FALSE(records[1].nonScroll);
    EXPECT_EQ(records[1].linkData2, std::string("\0a\0b\0\0", 6));
    EXPECT_EQ(records[2].linkData2, std::string("\0c\0\0", 4));
}

TEST(RecordEncoder, FontChangesMidParagraphAndControlBytesAreKeptOut) {
    Paragraph p;
    ParaItem bold = text("B");
    bold.font.attributes = fontattr::kBold;
    p.items = {text("a\x01\x00"), bold, text("c")};
    // The literal above stops at its NUL when made into a string, so the three bytes are set again
    // with an explicit length.
    p.items[0].text = std::string("a\x01\0", 3);
    FontTable fonts;
    auto records = encode(fonts, {p});
    ASSERT_EQ(records.size(), 1u);
    // The two control bytes leave a single space. A NUL let through would end its string early and
    // shift the later strings against their commands.
    EXPECT_EQ(records[0].linkData2, std::string("\0a \0B\0c\0\0", 9));
    EXPECT_EQ(records[0].linkData1.substr(9), fromHex("80 00 00 80 01 00 80 00 00 82 FF"));
}

// A topic of footnotes alone still takes up a position, or it would share
// its offset with the topic after it.
TEST(RecordEncoder, ATopicWithoutParagraphsGetsAnEmptyOne) {
    FontTable fonts;
    auto records = encode(fonts, {});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, TopicRecord::kText);
    EXPECT_EQ(records[0].linkData2, std::string("\0\0\0", 3));
    EXPECT_EQ(records[0].topicLength, 3u);
    EXPECT_EQ(records[0].linkData1.substr(3), fromHex("00 80 00 00 00 00 80 00 00 82 FF"));
}

// An anchor's paragraph opens a record, and the anchor keeps its character
// position inside it.
TEST(RecordEncoder, AnchorsStartARecordAndKeepTheirPosition) {
    ParaItem mid = item(Kind::Anchor), start = item(Kind::Anchor);
    mid.text = "mid";
    start.text = "start";
    Paragraph head, body, third;
    head.items = {text("Head")};
    body.items = {text("Body "), mid, text("text")};
    third.items = {start, text("Third")};
    FontTable fonts;
    auto records = encode(fonts, {head, body, third});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].anchors.empty());
    EXPECT_EQ(records[1].linkData2, std::string("\0Body text\0\0", 12));
    using Anchors = std::vector<std::pair<std::string, std::uint32_t>>;
    // The position counts bytes of linkData2, including the NUL of the font command's empty
    // string: 1 + 5 for "Body " = 6. An anchor that opens its paragraph comes before that string
    // and so gets 0.
    EXPECT_EQ(records[1].anchors, (Anchors{{"mid", 6}}));
    EXPECT_EQ(records[2].anchors, (Anchors{{"start", 0}}));
}

TEST(RecordEncoder, TableRowIsOneTableRecord) {
    Paragraph a, b, b2, after;
    a.items = {text("a")};
    b.items = {text("b")};
    b2.items = {text("c")};
    a.row = b.row = b2.row = 0;
    b.cell = b2.cell = 1;
    b2.format.spaceBefore = 60; // a cell's later paragraphs take its first one's format
    after.items = {text("z")};
    TableRow row;
    row.gap = 100;
    row.cellRight = {1000, 3000};
    FontTable fonts;
    auto records = encode(fonts, {a, b, b2, after}, {row});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, TopicRecord::kTable);
    // Two columns of a fixed-width table, each its text width and the gap
    // before it (80 + 20 = 100, 180 + 20 = 300 - 100), then each cell:
    // column, cell head, paragraph head, format, commands; -1 ends.
    EXPECT_EQ(records[0].linkData1, fromHex("5A 80 14 02 01 50 00 14 00 B4 00 14 00"
                                            "00 00 00 00 80 00 80 00 00 00 00 80 00 00 82 FF"
                                            "01 00 00 00 80 00 80 00 00 00 00 80 00 00 82 82 FF"
                                            "FF FF"));
    // Each cell starts with its own font command and ends with FF, so the strings are "", "a", ""
    // and then "", "b", "c", "".
    EXPECT_EQ(records[0].linkData2, std::string("\0a\0\0\0b\0c\0\0", 10));
    EXPECT_EQ(records[0].topicLength, 10u);
    EXPECT_EQ(records[1].type, TopicRecord::kText);
    EXPECT_EQ(records[1].linkData2, std::string("\0z\0\0", 4));
}

} // namespace
} // namespace topicraft::hlp
