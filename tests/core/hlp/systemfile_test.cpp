/*
 * Compares the system file, its window records and the font table with bytes written by hand. The
 * objects are filled through their own calls and then serialised, with numbers stored low byte
 * first.
 */
#include "core/hlp/fonttable.h"
#include "core/hlp/systemfile.h"
#include "hlpreading.h"

#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

using testing::fromHex;

TEST(SystemFile, RecordsFollowTheHeaderInTheirOrder) {
    SystemFile s;
    s.setTitle("T");
    s.setContentsOffset(0x8012);
    s.addConfigMacro("BrowseButtons()");
    s.setCompressed(true);
    const std::string expected = fromHex("6C 03 15 00 01 00 00 00 00 00 04 00"
                                         "01 00 02 00 54 00"        // title
                                         "02 00 01 00 00"           // empty copyright
                                         "03 00 04 00 12 80 00 00") // contents
                                 + fromHex("04 00 10 00") + std::string("BrowseButtons()\0", 16);
    EXPECT_EQ(s.bytes(), expected);
}

TEST(SystemFile, WindowRecordPlacesEveryField) {
    WindowDef w;
    w.name = "side";
    w.caption = "Side window";
    w.placement = std::array<std::int16_t, 4>{10, 20, 300, 400};
    w.scrollColour = std::array<std::uint8_t, 3>{255, 255, 192};
    w.onTop = true;
    std::string r = SystemFile::windowRecord(w);
    ASSERT_EQ(r.size(), SystemFile::kWindowRecordSize);
    // One term for each member set above, in the same order; 0x0078 is four bits, one for each
    // placement value.
    EXPECT_EQ(testing::u16At(r, 0), 0x0002 | 0x0004 | 0x0078 | 0x0100 | 0x0400);
    EXPECT_EQ(r.substr(2, 10), std::string(10, '\0'));
    EXPECT_EQ(r.substr(12, 5), std::string("side\0", 5));
    EXPECT_EQ(r.substr(21, 12), std::string("Side window\0", 12));
    EXPECT_EQ(r.substr(72, 10), fromHex("0A 00 14 00 2C 01 90 01 00 00"));
    EXPECT_EQ(r.substr(82, 8), fromHex("FF FF C0 00 FF FF FF 00"));
}

TEST(SystemFile, OverlongNamesStayTerminatedInTheirFields) {
    WindowDef w;
    w.name = "muchtoolongname";
    w.caption = std::string(80, 'c');
    std::string r = SystemFile::windowRecord(w);
    // The name occupies offsets 12 to 20 and the caption 21 to 71. Their last bytes must stay NUL,
    // which leaves room for 8 and 50 characters.
    EXPECT_EQ(r[20], '\0');
    EXPECT_EQ(r[71], '\0');
}

TEST(FontTable, SharesFacesAndDescriptors) {
    FontTable t;
    FontLook plain;
    FontLook bold = plain;
    bold.attributes = fontattr::kBold;
    bold.colour = {1, 2, 3};
    FontLook times;
    times.face = "Times New Roman";
    times.family = FontFamily::Roman;
    times.halfPoints = 24;
    EXPECT_EQ(t.descriptorFor(plain), 0);
    EXPECT_EQ(t.descriptorFor(bold), 1);
    EXPECT_EQ(t.descriptorFor(plain), 0);
    EXPECT_EQ(t.descriptorFor(times), 2);
    std::string b = t.bytes();
    // Two faces and three descriptors, then the start of each list: 8, right after this header,
    // and 0x30 = 8 + 2 * 20, after the faces. The plain and bold looks share face 0 but need
    // separate descriptors of 11 bytes.
    EXPECT_EQ(b.substr(0, 8), fromHex("02 00 03 00 08 00 30 00"));
    EXPECT_EQ(b.substr(8, 20), std::string("MS Sans Serif") + std::string(7, '\0'));
    EXPECT_EQ(b.substr(28, 20), std::string("Times New Roman") + std::string(5, '\0'));
    EXPECT_EQ(b.substr(48), fromHex("00 14 03 00 00 00 00 00 FF FF FF"
                                    "01 14 03 00 00 01 02 03 FF FF FF"
                                    "00 18 02 01 00 00 00 00 FF FF FF"));
}

TEST(FontTable, AnEmptyTableStillNamesOneFace) {
    std::string b = FontTable().bytes();
    EXPECT_EQ(testing::u16At(b, 0), 1);
    EXPECT_EQ(testing::u16At(b, 2), 0);
}

} // namespace
} // namespace topicraft::hlp
