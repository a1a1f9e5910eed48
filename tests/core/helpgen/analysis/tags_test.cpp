#include "core/helpgen/analysis/helpgenoptions.h"
#include "core/helpgen/analysis/tags.h"

#include <array>
#include <gtest/gtest.h>

namespace topicraft::helpgen {
namespace {

// An empty place between two semicolons is skipped, but blanks there count as an empty tag, and
// one bad tag leaves the whole result empty. The limit is 32 characters: the alphabet with seven
// digits makes 33 and is refused, with six it fits. The bad tag is handed back as typed, not in
// upper case.
TEST(TagList, TypedTagsAreStoredInUpperCaseEachWithItsSemicolon) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* bad; // nullptr: valid
    } cases[] = {
        {"beta; print", "BETA;PRINT;", nullptr},
        {";", "", nullptr},
        {"  ", "", nullptr},
        {"a;;b;", "A;B;", nullptr},
        {"a;  ;b", "", ""},
        {"beta-1", "", "beta-1"},
        {"abcdefghijklmnopqrstuvwxyz0123456", "", "abcdefghijklmnopqrstuvwxyz0123456"},
        {"abcdefghijklmnopqrstuvwxyz012345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345;", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TagListResult r = normalizeTagList(c.typed);
        EXPECT_EQ(r.stored, c.stored);
        EXPECT_EQ(r.badTag.has_value(), c.bad != nullptr);
        if (c.bad && r.badTag) {
            EXPECT_EQ(*r.badTag, c.bad);
        }
    }
}

// XBETA; contains BETA; but the match does not begin at the start of the list or after a
// semicolon, so it does not count.
TEST(TagList, ATagIsInUseOnlyAsAWholeWordOfTheList) {
    EXPECT_TRUE(isTagInUse("BETA;PRINT;", "print"));
    EXPECT_FALSE(isTagInUse("XBETA;", "BETA"));
    EXPECT_FALSE(isTagInUse("", "BETA"));
    EXPECT_FALSE(isTagInUse("BETA;", ""));
    // Only the first 32 characters of a statement's tag count.
    const std::string tag32(32, 'T');
    EXPECT_TRUE(isTagInUse(tag32 + ";", tag32 + "MORE"));
}

TEST(HelpGenOptionsRecord, UnchangedRecordIsWrittenBackByteForByte) {
    std::array<unsigned char, HelpGenOptions::kSize> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    bytes[HelpGenOptions::Title + 10] = 0; // a title of ten characters, then stale bytes
    bytes[HelpGenOptions::TagList + 5] = 0;
    const auto before = bytes;
    // toBytes writes over the same bytes that were read, so whatever the fields do not hold, such
    // as bytes behind the end of a text, has to be left as it stands.
    HelpGenOptions::fromBytes(bytes).toBytes(bytes);
    EXPECT_EQ(bytes, before);
}

TEST(HelpGenOptionsRecord, FieldsLandAtTheirOffsets) {
    std::array<unsigned char, HelpGenOptions::kSize> bytes{};
    HelpGenOptions o;
    o.title = "My Help";
    o.fontStandard = false;
    o.fontFolder = true;
    o.removeBrowse = true;
    o.tagList = "BETA;";
    o.generateInc = true;
    o.smartBuild = true;
    o.toBytes(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "My Help");
    EXPECT_EQ(bytes[HelpGenOptions::FontStandard], 0);
    EXPECT_EQ(bytes[HelpGenOptions::FontFolder], 1);
    EXPECT_EQ(bytes[HelpGenOptions::RemoveBrowse], 1);
    EXPECT_EQ(bytes[HelpGenOptions::Flags],
              HelpGenOptions::GenerateIncBit | HelpGenOptions::SmartBuildBit);
    EXPECT_EQ(HelpGenOptions::fromBytes(bytes), o);
}

// What the dialog or the command line takes is what the record and the
// project file can hold: trimmed, at most 50 characters.
TEST(HelpGenOptionsRecord, TitleAndCopyrightAreTrimmedAndCutTo50Characters) {
    // Trimming comes before the cut: with two blanks in front, the full 50 characters (30 a, 20 b)
    // remain, not 48. It is needed again afterwards: 49 c, a blank and "dd" are cut to 50
    // characters, and the blank now at the end goes too.
    const std::string sixty = std::string(30, 'a') + std::string(30, 'b');
    struct Case {
        std::string typed;
        std::string settled;
    } cases[] = {
        {" \t Greek letters\r\n", "Greek letters"},
        {sixty, sixty.substr(0, 50)},
        {"  " + sixty, sixty.substr(0, 50)},
        // A cut that ends at a blank leaves no blank at the end.
        {std::string(49, 'c') + " dd", std::string(49, 'c')},
        {" \t\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HelpGenOptions o;
        o.title = c.typed;
        o.copyright = c.typed;
        o.settleTexts();
        EXPECT_EQ(o.title, c.settled);
        EXPECT_EQ(o.copyright, c.settled);
    }
}

} // namespace
} // namespace topicraft::helpgen
