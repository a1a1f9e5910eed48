// What the RTF writer stands on: loading the RTF macros from the folder, the
// built-in Windows font catalogue, and cancelling between topics.
#include "core/base/messageids.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "rtffixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

namespace topicraft::testing {
namespace {

using platform::FontFamily;

// Checks three things beside the text conversion itself: where loadRtfMacros puts the macros and
// how it reports a parse error, what the font catalogue answers about faces and widths, and how a
// build stops when its progress object says so. The loading tests call loadRtfMacros directly on
// the fixture's build, the font test needs no folder, and the cancel test goes through a whole
// write().
TEST(RtfMacroLoading, RtfMacrosTopicsInFolderOrderAfterTheBuiltins) {
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("~rtfmacros two", "RtfMacro Second { RTFBeforeText = \"\\\\b\" }\r\n");
    f.addTopic("~RtfMacros one", "RtfLinkMacro Link { RTFReplaceText = \"%USERTEXT%\", "
                                 "showUsage = \"Link x\", NoTextCommand = \"Y\" }\r\n");
    ASSERT_TRUE(helpgen::loadRtfMacros(f.build()));
    auto& p = f.build().rtfMacros;
    // Second is the one RtfMacro of this folder, so 31 built-in ones come before it and its index,
    // counted from 0, is 31. Link is of another type and does not count here.
    EXPECT_EQ(p.instanceCount("rtfmacro"), 32u);
    // instanceName and instanceOrigin take an index without a type, so the type must be selected
    // first; valueOf names its type itself.
    p.selectType("rtfmacro");
    EXPECT_EQ(p.instanceName(31), "second");
    EXPECT_EQ(p.valueOf("rtflinkmacro", "link", "showusage"), "Link x");
    EXPECT_EQ(p.instanceOrigin(31)->context, "~rtfmacros two");
    // The in-text parser has the schema only.
    EXPECT_TRUE(f.build().inTextStatements.hasType("jumptocontext"));
    EXPECT_EQ(f.build().inTextStatements.instanceCount("rtfmacro"), 0u);
}

TEST(RtfMacroLoading, ParseErrorOpensTheTopicAtTheError) {
    ScriptedMessages sink;
    sink.expect(msg::NotRecognized);
    RtfFixture f;
    f.addTopic("~RtfMacros", "RtfMacro Ok { RTFBeforeText = \"x\" }\r\nNoSuch y {}\r\n");
    EXPECT_FALSE(helpgen::loadRtfMacros(f.build()));
    ASSERT_EQ(f.opener.opened.size(), 1u);
    EXPECT_EQ(f.opener.opened[0].topic, "~RtfMacros");
    // The first line has 35 characters and its line end two more, so 37 is where "NoSuch" begins.
    EXPECT_EQ(f.opener.opened[0].offset, 37u);
}

TEST(WindowsFontCatalogue, StandardFacesUnknownFacesAndWidths) {
    const helpgen::WindowsFontCatalogue fonts;
    // A face can be creatable without being installed. The last name has 32 characters, one more
    // than a Windows LOGFONT can hold beside its closing NUL.
    const struct {
        const char* face;
        bool installed;
        bool creatable;
        FontFamily family;
    } cases[] = {
        {"MS Sans Serif", true, true, FontFamily::Swiss},
        {"times new roman", true, true, FontFamily::Roman},
        {"Courier New", true, true, FontFamily::Modern},
        {"Symbol", true, true, FontFamily::Roman},
        {"Wingdings", true, true, FontFamily::Decor},
        {"Comic Sans MS", true, true, FontFamily::Script},
        {"DejaVu Sans", false, true, FontFamily::Unknown},
        {"", false, false, FontFamily::Unknown},
        {"A face name of thirty-two chars!", false, false, FontFamily::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const platform::FontMatch m = fonts.query(c.face);
        EXPECT_EQ(m.installedExactly, c.installed);
        EXPECT_EQ(m.creatable, c.creatable);
        EXPECT_EQ(m.family, c.family);
    }
    // Eight characters of Courier New at 10 points: 0.6 em each.
    EXPECT_EQ(fonts.textWidthTwips("Courier New", 10, 8), 960);
    // At 20 points an em is 400 twips, so a character takes 240 and eight take 1920, twice the
    // width at 10 points.
    EXPECT_EQ(fonts.textWidthTwips("Courier New", 20, 8), 1920);
}

class CancelAfter : public helpgen::IBuildProgress {
public:
    explicit CancelAfter(int polls) : m_left(polls) {}
    void setPhase(std::string_view text) override { phase = text; }
    void setDetail(std::string_view) override {}
    // The count is compared before it is lowered: with 1, the first poll gives false and the
    // second, like those after it, true.
    bool cancelled() override { return m_left-- <= 0; }
    std::string phase;

private:
    int m_left;
};

TEST(HelpRtfCancel, CancelBetweenTopicsStopsWithoutAMessage) {
    ScriptedMessages sink;
    RtfFixture f;
    CancelAfter progress(1);
    f.build().setProgress(&progress);
    f.addTopic("Contents", "first\r\n");
    f.addTopic("Second", "second\r\n");
    EXPECT_FALSE(f.write());
    EXPECT_EQ(progress.phase, "Writing Topics");
    // The one poll that passes lets the first topic through; the text written before the cancel
    // stays in rtf().
    EXPECT_NE(f.rtf().find("first"), std::string::npos);
    EXPECT_EQ(f.rtf().find("second"), std::string::npos);
    // progress is destroyed before f, as it was declared after it, so the build must let go of the
    // pointer first.
    f.build().setProgress(nullptr);
}

} // namespace
} // namespace topicraft::testing
