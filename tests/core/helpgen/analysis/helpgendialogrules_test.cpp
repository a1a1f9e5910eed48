// The Help Generation Options dialog's rules without the dialog: the
// shortcut boxes and what OK takes from the typed texts.
#include "core/helpgen/analysis/helpgendialogrules.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>
#include <string>

namespace topicraft::helpgen {
namespace {

using testing::ScriptedMessages;

// Each box, when on, disables the other but stays enabled itself, so it can be switched off again.
// Just compile also turns incEnabled off, while Just create RTF leaves it on.
TEST(HelpGenDialogRules, TheShortcutBoxesNeverStandTogether) {
    struct Case {
        bool justRtf, justCompile;
        ShortcutBoxes out;
    } cases[] = {
        {false, false, {false, false, true, true, true}},
        {true, false, {true, false, true, false, true}},
        {false, true, {false, true, false, true, false}},
        // A stored record with both on (written by something else): Just
        // create RTF wins, as the rules applied in order give.
        {true, true, {true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.justRtf) + std::to_string(c.justCompile));
        const ShortcutBoxes b = settleShortcutBoxes(c.justRtf, c.justCompile);
        EXPECT_EQ(b.justRtf, c.out.justRtf);
        EXPECT_EQ(b.justCompile, c.out.justCompile);
        EXPECT_EQ(b.justRtfEnabled, c.out.justRtfEnabled);
        EXPECT_EQ(b.justCompileEnabled, c.out.justCompileEnabled);
        EXPECT_EQ(b.incEnabled, c.out.incEnabled);
    }
}

// Outer blanks, tabs and line ends go, blanks inside stay. The tags lose the blank after the
// semicolon and gain a semicolon after the last one.
TEST(HelpGenDialogRules, OkTakesTrimmedTextsAndTheTagsInTheirKeptForm) {
    ScriptedMessages sink;
    HelpGenOptions o;
    ASSERT_EQ(acceptTypedTexts({" \tMy Help\r\n", "  (c) Me ", "beta; print"}, o),
              RefusedField::None);
    EXPECT_EQ(o.title, "My Help");
    EXPECT_EQ(o.copyright, "(c) Me");
    EXPECT_EQ(o.tagList, "BETA;PRINT;");
}

TEST(HelpGenDialogRules, ARefusalNamesItsFieldAndChangesNothing) {
    std::string tooLong; // 79 typed, 80 kept
    // Each tag is valid by itself, so only the total length can refuse this list: 26 times three
    // characters and one more make 79, and the semicolon added after the last C goes one over the
    // limit.
    for (int i = 0; i < 26; ++i)
        tooLong += "AB;";
    tooLong += "C";
    ASSERT_EQ(tooLong.size(), 79u);
    struct Case {
        const char* title;
        std::string tags;
        RefusedField refused;
        int message;
        const char* text; // the start of the message's text
    } cases[] = {
        {"  \t ", "", RefusedField::Title, msg::TitleRequired, "You must enter the title"},
        {"T", "beta-1", RefusedField::Tags, msg::InvalidTag, "Invalid TAG: 'beta-1'.  Use one"},
        {"T", "a;  ;b", RefusedField::Tags, msg::InvalidTag, "Invalid TAG: ''."},
        {"T", std::string(33, 'x'), RefusedField::Tags, msg::InvalidTag,
         "Invalid TAG: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'.  Use one or more words--up to 32 "},
        {"T", tooLong, RefusedField::Tags, msg::TagListTooLong,
         "The tags do not fit: the list holds at most 79 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        ScriptedMessages sink;
        sink.expect(c.message);
        HelpGenOptions o;
        // Old values are put in first so that a partial store would show. In the tag cases the
        // title "T" is good, yet "Old" must stay: nothing may be written until the tags have
        // passed too.
        o.title = "Old";
        o.tagList = "OLD;";
        EXPECT_EQ(acceptTypedTexts({c.title, "", c.tags}, o), c.refused);
        EXPECT_EQ(o.title, "Old");
        EXPECT_EQ(o.tagList, "OLD;");
        ASSERT_EQ(sink.recorded().size(), 1u);
        // rfind from position 0 matches only at the very start, so the table needs just the
        // beginning of each message.
        EXPECT_EQ(sink.recorded()[0].text.rfind(c.text, 0), 0u) << sink.recorded()[0].text;
    }
}

// The blanks around the semicolon do not count here, unlike those between two semicolons in "a;
// ;b", which are refused as an empty tag. Acceptance replaces the old list even when the new one
// is empty.
TEST(HelpGenDialogRules, ASemicolonAloneLeavesAnEmptyTagList) {
    ScriptedMessages sink;
    HelpGenOptions o;
    o.tagList = "OLD;";
    ASSERT_EQ(acceptTypedTexts({"T", "", " ; "}, o), RefusedField::None);
    EXPECT_EQ(o.tagList, "");
}

} // namespace
} // namespace topicraft::helpgen
