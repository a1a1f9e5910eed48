// Every conversion error of the RTF writer: its message, that the build
// fails, and where the author is sent (the topic at the statement, or the
// ~RtfMacros topic at the failing macro).
#include "core/base/bytesink.h"
#include "core/base/messageids.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "rtffixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

namespace topicraft::testing {
namespace {

constexpr int kYes = platform::ResultYes;
constexpr int kNo = platform::ResultNo;

// One row of the error table. The test writes a folder made from line and macros, expects the
// write to fail with the listed messages, and compares what the opener recorded with the last two
// fields. A row that leaves those two out expects the author to be sent to a statement at the very
// start of line.
struct ErrorCase {
    // Goes into SCOPED_TRACE, so a failed check names its row.
    const char* what;
    std::string line; // the second line of the topic "Contents"
    // Text of the ~RtfMacros topic; when it is empty the test does not add that topic at all.
    std::string macros;
    std::vector<std::pair<int, int>> messages; // id, answer
    // Where the author is sent: the topic and offset (a macro's offset is
    // where the parser recorded it, after its name); empty topic: nowhere.
    std::string openedTopic = "Contents";
    // The default 4 is the length of "ok\r\n", which the test puts in front of line. A statement
    // further in adds its own distance: in "ab [~ELSE]" the bracket is 3 characters in, which
    // gives 7.
    std::uint32_t offset = 4;
};

// Rows are independent, since the test builds a new folder for each. A new row can use the helper
// topics the test adds: Target, Scroll, Macro, Popup and Badwin.
std::vector<ErrorCase> cases() {
    // The answer for messages that merely inform. Rows that ask a question answer kNo instead,
    // because No is what makes the build fail there; Yes lets it go on.
    const int ok = platform::ResultOk;
    // Ten openings with no ENDLIST between them, so each one nests deeper. "[~STARTLIST]\r\n" is
    // 14 characters long, so the tenth starts at 4 + 9 * 14 = 130, the offset its row expects.
    std::string tenLists;
    for (int i = 0; i < 10; ++i)
        tenLists += "[~STARTLIST]\r\n";
    // Used as the second keyword of its row, after "a;", so the long one is met behind a short one
    // that is fine.
    std::string longKeyword(256, 'k');
    // Offsets count from the start of the opened topic. In Contents, the second IFTAG stands
    // behind "ok\r\n" (4) and "[~IFTAG A]\r\n" (12), hence 16. In ~RtfMacros they point just
    // behind the macro's name: "RtfMacro M" gives 10, "RtfMacro Loop" gives 13, and a leading "//
    // two\r\n" adds 8 to make 18. Changing the text before a statement or a macro name therefore
    // means changing the row's offset too.
    return {
        {"tenth list", tenLists, "", {{msg::ListNestingTooDeep, ok}}, "Contents", 4 + 9 * 14},
        {"STARTLIST followed by text", "[~STARTLIST] x", "", {{msg::StatementMustBeAlone, ok}}},
        {"RTFON after text", "x [~RTFON]", "", {{msg::StatementMustBeAlone, ok}}, "Contents", 6},
        {"ITEM inside a line",
         "[~STARTLIST]\r\nx [~ITEM]",
         "",
         {{msg::StatementMustStartLine, ok}},
         "Contents",
         20},
        {"ELSE without IFTAG", "ab [~ELSE]", "", {{msg::InvalidElse, ok}}, "Contents", 7},
        {"ENDIF without IFTAG", "[~ENDIF]", "", {{msg::InvalidEndif, ok}}},
        {"INDENT with other text", "[~INDENT x]", "", {{msg::InvalidStatementDetail, ok}}},
        {"JUMPSHOWTEXT without ::",
         "[~JUMPSHOWTEXT Target]",
         "",
         {{msg::InvalidStatementDetail, ok}}},
        {"JUMPWIN with :: first", "[~JUMPWIN ::Target]", "", {{msg::InvalidStatementDetail, ok}}},
        {"non-scrolling region not at top",
         "[~WstartNonScrollingRegion]",
         "",
         {{msg::InvalidStatementDetail, ok}}},
        {"blank after the tilde",
         "x [~ JUMP a]",
         "",
         {{msg::InvalidHelpStatement, ok}},
         "Contents",
         6},
        {"statement not closed", "[~JUMP a", "", {{msg::InvalidHelpStatement, ok}}},
        {"empty statement", "[~]", "", {{msg::InvalidHelpStatement, ok}}},
        {"IFTAG inside IFTAG",
         "[~IFTAG A]\r\n[~IFTAG B]",
         "",
         {{msg::PreviousTagInUse, ok}},
         "Contents",
         16},
        {"STARTLIST with a bad kind", "[~STARTLIST ROMAN]", "", {{msg::InvalidTopicStatement, ok}}},
        {"HELPMACRO without text", "[~HELPMACRO]", "", {{msg::InvalidTopicStatement, ok}}},
        {"jump to an unknown topic", "[~JUMP Nowhere]", "", {{msg::JumpTopicUnknown, ok}}},
        {"popup to an unknown topic", "[~REF Nowhere]", "", {{msg::ReferencedTopicUnknown, ok}}},
        {"context string of an unknown topic",
         "[~WTOPICCONTEXTSTRING Nowhere]",
         "",
         {{msg::ReferencedTopicUnknown, ok}}},
        {"IFTAG without a tag", "[~IFTAG]", "", {{msg::TagNotSpecified, ok}}},
        {"unknown statement", "[~NOSUCH x]", "", {{msg::UnrecognizedHelpStatement, ok}}},
        {"popup to a non-scrolling topic", "[~REF Scroll]", "", {{msg::RefNonScrolling, ok}}},
        {"popup to a topic with macros, No", "[~REF Macro]", "", {{msg::RefWithMacros, kNo}}},
        {"unreadable embedded statement",
         "[~M]",
         "RtfMacro M { RTFBeforeText = \"[~ x]\" }",
         {{msg::RtfInvalidEmbedded, ok}},
         "~RtfMacros",
         10},
        {"jump in a string to an unknown topic",
         "[~M]",
         "RtfMacro M { RTFBeforeText = \"[~JUMP Nowhere]\" }",
         {{msg::RtfTopicUnknown, ok}},
         "~RtfMacros",
         10},
        {"popup in a string to an unknown topic",
         "[~M]",
         "// two\r\nRtfMacro M { RTFBeforeText = \"[~REF Nowhere]\" }",
         {{msg::RtfReferencedUnknown, ok}},
         "~RtfMacros",
         18},
        {"line statement in a string",
         "[~M]",
         "RtfMacro M { RTFBeforeText = \"[~ITEM]\" }",
         {{msg::RtfUnrecognizedStatement, ok}},
         "~RtfMacros",
         10},
        {"self-recursive macro",
         "[~Loop]",
         "RtfMacro Loop { RTFBeforeText = \"{[~Loop]}\" }",
         {{msg::RtfNestingLimit, ok}},
         "~RtfMacros",
         13},
        {"bad inches in a string",
         "[~M]",
         "RtfMacro M { RTFBeforeText = \"\\li[~WInchesToTwips -1]\" }",
         {{msg::RtfInvalidInchValue, ok}},
         "~RtfMacros",
         10},
        {"unknown font name", "[~WTempDefaultFont Nofont]", "", {{msg::InvalidFontStatement, ok}}},
        {"bad points in a string",
         "[~M]",
         "RtfMacro M { RTFBeforeText = \"[~WPointSize x]\" }",
         {{msg::RtfInvalidPointsValue, ok}},
         "~RtfMacros",
         10},
        {"ITEM outside a list", "[~ITEM]", "", {{msg::ItemWithoutList, ok}}},
        {"keyword too long",
         "[~wKeywordsHere a;" + longKeyword + "]",
         "",
         {{msg::StatementKeywordTooLong, ok}}},
        {"JUMPSHOWTEXT in a string without ::",
         "[~M]",
         "RtfMacro M { RTFBeforeText = \"[~JUMPSHOWTEXT Target]\" }",
         {{msg::RtfStatementError, ok}},
         "~RtfMacros",
         10},
        {"unknown window of JUMPWIN",
         "[~JUMPWIN nowin::Target]",
         "",
         {{msg::StatementWindowUnknown, ok}}},
        {"unknown window of JUMPWIN in a string",
         "[~M]",
         "RtfMacro M { RTFBeforeText = \"[~JUMPWIN nowin::Target]\" }",
         {{msg::RtfStatementWindowUnknown, ok}},
         "~RtfMacros",
         10},
        {"unknown JumpWin of the target", "[~JUMP Badwin]", "", {{msg::JumpWinUnknown, ok}}},
        {"unknown JumpWin in a string",
         "[~M]",
         "RtfMacro M { RTFBeforeText = \"[~JUMP Badwin]\" }",
         {{msg::RtfJumpWinUnknown, ok}},
         "~RtfMacros",
         10},
        {"negative inches", "[~WInchesToTwips -2]", "", {{msg::InvalidInchValue, ok}}},
        {"negative points", "[~WPointSize -2]", "", {{msg::InvalidPointsValue, ok}}},
        {"full help file path, No",
         "[~JUMPTOCONTEXT {ContextString=\"A\", VisibleText=\"a\", "
         "HelpFile=\"c:\\\\a.hlp\"}]",
         "",
         {{msg::HlpFullPathWarning, kNo}}},
        {"required link text missing",
         "[~L a]",
         "RtfLinkMacro L { RTFReplaceText = \"%USERTEXT1R%\", showUsage = \"L a::b\" }",
         {{msg::UserTextMissing, ok}}},
        {"too much link text",
         "[~L " + std::string(30000, 'a') + "]",
         "RtfLinkMacro L { RTFReplaceText = \"%USERTEXT%%USERTEXT%\" }",
         {{msg::UserTextTooMuch, ok}}},
        {"place-holder without percent",
         "[~L a]",
         "RtfLinkMacro L { RTFReplaceText = \"%USERTEXT1\" }",
         {{msg::InvalidUserTextSymbol, ok}}},
        {"negative place-holder",
         "[~L a]",
         "RtfLinkMacro L { RTFReplaceText = \"%USERTEXT-1%\" }",
         {{msg::InvalidUserTextSymbol, ok}}},
        {"jump to a forced popup", "[~JUMP Popup]", "", {{msg::JumpToPopup, ok}}},
        {"JUMPTOCONTEXT that does not parse",
         "x [~JUMPTOCONTEXT {VisibleText=\"a\"}]",
         "",
         {{msg::RequiredParameterMissing, ok}},
         "Contents",
         4 + 34}, // its closing brace
    };
}

// Runs the rows one after another with a new sink and a new fixture each time, so no message,
// topic or opened place carries over from one row to the next.
TEST(HelpRtfErrors, EveryConversionErrorFailsWithItsMessage) {
    for (const ErrorCase& c : cases()) {
        SCOPED_TRACE(c.what);
        ScriptedMessages sink;
        // The script has to be complete before write() runs, as the messages come up during that
        // call.
        for (auto [id, answer] : c.messages)
            sink.expect(id, answer);
        RtfFixture f;
        // The first line is there so that a statement's offset is not zero, which a default value
        // could match by accident. Changing its length shifts the Contents offsets in the table.
        f.addTopic("Contents", "ok\r\n" + c.line + "\r\n");
        f.addTopic("Target", "t\r\n");
        // The topics from here to Badwin each have one property that makes a jump or popup to them
        // fail. They are in the folder for every row, and cause an error just when line or a macro
        // refers to them.
        f.addTopic("Scroll", "s\r\n")->useNonScrollingTitle = true;
        f.addTopic("Macro", "m\r\n")->editRare().macros = "Exit()";
        f.addTopic("Popup", "p\r\n")->forcedPopup = true;
        // No window called "nowhere" is defined by any row, so a jump to this topic cannot resolve
        // its window.
        f.addTopic("Badwin", "b\r\n")->editRare().jumpWin = "nowhere";
        // The line end is added behind the macros, so it does not move the offsets the rows
        // expect.
        if (!c.macros.empty())
            f.addTopic("~RtfMacros", c.macros + "\r\n");
        EXPECT_FALSE(f.write());
        // Fatal on purpose: the checks below read opened[0], which must exist. A wrong count ends
        // the whole test, so later rows do not run.
        ASSERT_EQ(f.opener.opened.size(), c.openedTopic.empty() ? 0u : 1u);
        if (!c.openedTopic.empty()) {
            EXPECT_EQ(f.opener.opened[0].topic, c.openedTopic);
            EXPECT_EQ(f.opener.opened[0].offset, c.offset);
        }
    }
}

TEST(HelpRtfErrors, ShownTextsNameTheStatement) {
    ScriptedMessages sink;
    // Both messages are scripted together because one sink serves both fixtures: f raises the
    // first, g the second.
    sink.expect(msg::InvalidStatementDetail).expect(msg::InvalidHelpStatement);
    RtfFixture f;
    f.addTopic("Contents", "[~JUMPSHOWTEXT Target]\r\n");
    f.addTopic("Target", "t\r\n");
    EXPECT_FALSE(f.write());
    EXPECT_EQ(sink.recorded().back().text,
              "Topic 'Contents': Invalid 'JUMPSHOWTEXT' statement! Missing 'text::' prefix in "
              "'Target' as required in this statement!");
    RtfFixture g;
    g.addTopic("Contents", "[~ JUMP " + std::string(300, 'x') + "]\r\n");
    EXPECT_FALSE(g.write());
    // A long statement is cut in the message. "[~ JUMP " is 8 characters, and with 192 of the 300
    // x's that makes 200, followed by the dots.
    EXPECT_EQ(sink.recorded().back().text, "Topic 'Contents': Invalid help statement '[~ JUMP " +
                                               std::string(192, 'x') + "...'!");
}

// Nine levels are allowed; the message names them when a tenth opens.
TEST(HelpRtfErrors, TheTenthListLevelNamesTheNineAllowed) {
    ScriptedMessages sink;
    sink.expect(msg::ListNestingTooDeep);
    RtfFixture f;
    std::string tenLists;
    for (int i = 0; i < 10; ++i)
        tenLists += "[~STARTLIST]\r\n";
    // The tenth opening is the one refused, so exactly one message is expected.
    f.addTopic("Contents", tenLists);
    EXPECT_FALSE(f.write());
    EXPECT_EQ(sink.recorded().back().text,
              "Topic 'Contents': A numeric list can be nested only up to 9 levels deep!");
}

TEST(HelpRtfErrors, YesToTheQuestionsGoesOn) {
    ScriptedMessages sink;
    // The same popup fails in the table, where the answer is No.
    sink.expect(msg::RefWithMacros, kYes);
    RtfFixture f;
    f.addTopic("Contents", "[~REF Macro]\r\n");
    f.addTopic("Macro", "m\r\n")->editRare().macros = "Exit()";
    EXPECT_TRUE(f.write());
    EXPECT_NE(f.rtf().find("{\\ul Macro}{\\v MACRO}"), std::string::npos);
}

// Three separate blocks, so that each sink and fixture is gone before the next pair is set up.
TEST(HelpRtfErrors, FontsThatCannotBeUsed) {
    {
        ScriptedMessages sink;
        sink.expect(msg::FontNotUsable);
        RtfFixture f;
        f.addTopic("~RtfMacros", "RtfFont Big { FontName = \"" + std::string(40, 'F') + "\" }\r\n");
        f.addTopic("Contents", "c\r\n");
        EXPECT_FALSE(f.write());
    }
    {
        ScriptedMessages sink;
        // This one is a question, and No fails the build.
        sink.expect(msg::FontNotSuitable, kNo);
        RtfFixture f;
        f.addTopic("~RtfMacros", "RtfFont Odd { FontName = \"Odd Face\" }\r\n");
        f.addTopic("Contents", "c\r\n");
        EXPECT_FALSE(f.write());
    }
    {
        ScriptedMessages sink;
        sink.expect(msg::CustomHeaderWithFonts);
        RtfFixture f;
        // Must be set before write(). A header supplied by the user and an RtfFont statement
        // exclude each other, even with a font as ordinary as Arial.
        f.build().globals.customRtfHeaderInfo = "{\\rtf1 mine";
        f.addTopic("~RtfMacros", "RtfFont Odd { FontName = \"Arial\" }\r\n");
        f.addTopic("Contents", "c\r\n");
        EXPECT_FALSE(f.write());
    }
}

TEST(HelpRtfErrors, ExportWithoutSelectedTopics) {
    ScriptedMessages sink;
    sink.expect(msg::NoHelpTopicsSelected);
    RtfFixture f(helpgen::BuildMode::RtfExport);
    f.addTopic("Contents", "c\r\n");
    f.addTopic("~RtfMacros", "// none\r\n");
    helpgen::RtfWriteOptions o;
    // Neither name selects a help topic: one holds macros and the other was never added. Contents
    // exists but is not listed, so nothing is left to export.
    o.exportTopics = {"~RtfMacros", "Missing"};
    EXPECT_FALSE(f.write(o));
}

// A sink that takes `room` bytes and then fails, as a full disk does.
class FullSink : public ByteSink {
public:
    explicit FullSink(std::size_t room) : m_room(room) {}

protected:
    // Takes a write whole or not at all, and a refused one leaves m_room as it was. With 10 bytes
    // of room, a write of 8 leaves 2, then a write of 3 fails. A write that fits exactly succeeds.
    bool put(const void*, std::size_t n) override {
        if (n > m_room)
            return false;
        m_room -= n;
        return true;
    }

private:
    // Bytes that can still be taken; the data itself is not kept.
    std::size_t m_room;
};

TEST(HelpRtfErrors, WriteFailureIsMessage28) {
    // Two sizes, so the failure comes at different points of the output. Both must stay smaller
    // than the whole document, or the write would succeed.
    for (std::size_t room : {std::size_t(10), std::size_t(900)}) {
        ScriptedMessages sink;
        sink.expect(msg::CantWriteFile);
        RtfFixture f;
        f.addTopic("Contents", "c\r\n");
        f.addTopic("Other", std::string(500, 'o') + "\r\n");
        ASSERT_TRUE(f.write()); // the macros are loaded, the fixture's document is fine
        FullSink full(room);
        helpgen::RtfWriteOptions o;
        o.displayName = "HELP.RTF";
        // Calls the writer directly because f.write() puts its output into the fixture's own
        // memory sink.
        EXPECT_FALSE(helpgen::writeHelpRtf(f.build(), full, o));
        EXPECT_EQ(
            sink.recorded().back().text,
            "Can not write to RTF file: HELP.RTF.\r\n\r\n*** Please check available disk space.");
    }
}

} // namespace
} // namespace topicraft::testing
