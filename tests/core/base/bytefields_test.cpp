/*
 * Checks reading and writing of fixed-size text, flag, float and rectangle fields in raw record
 * bytes. Most tests load bytes into a guarded buffer, run one reader or writer on it, and compare
 * the result byte for byte, so a write past the field shows up as well. The central rule is that a
 * writer of the "if changed" kind leaves bytes alone when they already read as the wanted value.
 */
#include "core/base/bytefields.h"
#include "core/base/rect16.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

using namespace topicraft;

namespace {

// An 8-byte text field followed by a guard byte that no text write may touch.
struct Field {
    // Eight field bytes and the guard at index 8.
    std::array<unsigned char, 9> b{};
    explicit Field(std::string_view bytes) {
        // The fill comes first, so whatever the given bytes do not cover, the guard included,
        // holds 0xEE. The copy has no bounds check: pass at most 9 bytes, and at most 8 to keep
        // the guard intact.
        b.fill(0xEE);
        std::copy(bytes.begin(), bytes.end(), b.begin());
    }
    unsigned char* p() { return b.data(); }
    // Includes the guard, so comparing the result also checks that it was not overwritten.
    std::string bytes() const { return std::string(b.begin(), b.end()); }
};
constexpr std::size_t kFieldSize = 8;

} // namespace

TEST(ByteFieldsText, ReadsUpToTheNulOrTheFieldsEnd) {
    struct {
        std::string_view bytes, field, fitted;
    } cases[] = {
        {std::string_view("abc\0zzzz", 8), "abc", "abc"},
        {std::string_view("\0bcdefgh", 8), "", ""},
        {std::string_view("abcdefg\0", 8), "abcdefg", "abcdefg"},
        // No NUL: a reader stops at the field's end; the fitted text is what
        // writing would keep of it.
        {"abcdefgh", "abcdefgh", "abcdefg"},
    };
    for (const auto& c : cases) {
        Field f(c.bytes);
        EXPECT_EQ(fieldText(f.p(), kFieldSize), c.field) << c.bytes;
        // A fitted text leaves room for the NUL: of the eight letters "abcdefgh" it keeps seven.
        EXPECT_EQ(fittedText(f.p(), kFieldSize), c.fitted) << c.bytes;
    }
}

TEST(ByteFieldsText, WritingCutsAndZeroFillsTheRestOfTheField) {
    struct {
        std::string_view before, text, after;
    } cases[] = {
        {"longtext", "ab", std::string_view("ab\0\0\0\0\0\0", 8)}, // no trace of the old text
        {std::string_view("", 0), "abcdefghij", std::string_view("abcdefg\0", 8)},
        {"xxxxxxxx", "", std::string_view("\0\0\0\0\0\0\0\0", 8)},
    };
    for (const auto& c : cases) {
        Field f(c.before);
        putText(f.p(), kFieldSize, c.text);
        // The expected bytes are the eight of the field plus the untouched guard. In the second
        // case the field starts as all 0xEE, so the zero at its end must come from the write.
        EXPECT_EQ(f.bytes(), std::string(c.after) + "\xEE") << c.text;
    }
}

// Records read from a file and written back unchanged must give the same
// bytes, even where the file held what this program would not write itself.
TEST(ByteFieldsRoundTrip, IfChangedWritersKeepBytesThatAlreadyReadAsTheValue) {
    // The unchanged cases hold bytes that differ from the canonical form but read the same: a flag
    // of 5 is on just as 1 is, and negative zero compares equal to 0.0f.
    struct {
        const char* what;
        std::string_view before;
        void (*write)(unsigned char*);
        std::string_view after; // empty: unchanged
    } cases[] = {
        {"text with bytes after its NUL", std::string_view("ab\0zzzzz", 8),
         [](unsigned char* p) { putTextIfChanged(p, kFieldSize, "ab"); }, ""},
        {"text without its NUL", "abcdefgh",
         [](unsigned char* p) { putTextIfChanged(p, kFieldSize, fittedText(p, kFieldSize)); }, ""},
        {"changed text", std::string_view("ab\0zzzzz", 8),
         [](unsigned char* p) { putTextIfChanged(p, kFieldSize, "abc"); },
         std::string_view("abc\0\0\0\0\0", 8)},
        {"flag stored as 5, still on", std::string_view("\x05\0", 2),
         [](unsigned char* p) { putFlagIfChanged(p, true); }, ""},
        {"flag stored as 5, now off", std::string_view("\x05\0", 2),
         [](unsigned char* p) { putFlagIfChanged(p, false); }, std::string_view("\0\0", 2)},
        {"negative zero stays", std::string_view("\0\0\0\x80", 4),
         [](unsigned char* p) { putFloatIfChanged(p, 0.0f); }, ""},
        {"changed float", std::string_view("\0\0\0\x80", 4),
         [](unsigned char* p) { putFloatIfChanged(p, 1.5f); }, std::string_view("\0\0\xC0\x3F", 4)},
    };
    for (const auto& c : cases) {
        Field f(c.before);
        const std::string before = f.bytes();
        c.write(f.p());
        std::string expected = before;
        // Only the first bytes are replaced, as many as the case lists. The rest, guard included,
        // must equal what was there before, and an empty list demands no change at all.
        expected.replace(0, c.after.size(), c.after);
        EXPECT_EQ(f.bytes(), expected) << c.what;
    }
    // The plain writers store the canonical form.
    Field flag(std::string_view("\x05\0", 2));
    // Unlike the variant tested above, this one replaces the stored 5 by 1 although both mean on.
    putFlag(flag.p(), true);
    EXPECT_EQ(getWord(flag.p()), 1);
}

TEST(Rect16, DefaultIsNotRecordedAndTheMarkerIsStoredAs0x8000) {
    EXPECT_EQ(Rect16{}, Rect16::notRecorded());
    EXPECT_FALSE(Rect16{}.recorded());
    struct {
        Rect16 r;
        // A rectangle counts as not recorded only when x and width both carry the mark; one of
        // them alone is an ordinary value.
        bool recorded;
    } cases[] = {
        {{0, 0, 0, 0}, true},
        {{10, 20, 300, 200}, true},
        {{Rect16::kNotRecordedMark, 5, 100, 7}, true}, // both x and width carry the mark
        {{0, 0, Rect16::kNotRecordedMark, 0}, true},
        {{Rect16::kNotRecordedMark, 9, Rect16::kNotRecordedMark, 9}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.r.recorded(), c.recorded) << c.r.x << "," << c.r.width;

    std::array<unsigned char, 8> b{};
    putRect(b.data(), Rect16::notRecorded());
    // The mark 0x8000 is stored low byte first, as 00 80, at offsets 0 (x) and 4 (width); y and
    // height are zero.
    EXPECT_EQ(b, (std::array<unsigned char, 8>{0x00, 0x80, 0, 0, 0x00, 0x80, 0, 0}));
    putRect(b.data(), {-1, 2, 640, -480});
    EXPECT_EQ(getRect(b.data()), (Rect16{-1, 2, 640, -480}));
    // Negative values are stored in two's complement: -480 is 0xFE20 and becomes 20 FE, while 640
    // is 0x0280 and becomes 80 02.
    EXPECT_EQ(b, (std::array<unsigned char, 8>{0xFF, 0xFF, 2, 0, 0x80, 0x02, 0x20, 0xFE}));
}
