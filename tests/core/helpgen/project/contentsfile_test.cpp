/*
 * Checks how a contents topic is turned into the lines of a .CNT file. The shared set-up makes
 * help topics whose jumps end differently, one secondary window and one active tag. The text tests
 * store a contents topic in the folder, look it up again and run writeContentsText into a string;
 * the file tests call writeContentsFile, which finds the contents topic itself and decides whether
 * HELP.CNT is written.
 */
#include "core/helpgen/project/contentsfile.h"
#include "projectfixture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace topicraft::testing {
namespace {

constexpr const char* kTopic = "~CNTFileContents";

class ContentsFileTest : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        addHelpTopic("Intro", "INTRO");
        // A jump from the contents to a popup topic is refused with JumpToPopup.
        addHelpTopic("Popup", "POPUP").forcedPopup = true;
        // The window "side" is defined below, so a plain jump to this topic gets ">side" appended
        // without naming a window.
        addHelpTopic("Side", "SIDE").editRare().jumpWin = "side";
        // No window "nowhere" is defined, so a jump to this topic fails although the topic exists.
        addHelpTopic("Odd", "ODD").editRare().jumpWin = "nowhere";
        defineWindows("DefineWin side { title = \"Side\" }");
        build->options.tagList = "BETA;";
    }
    // The topic has to be in the folder before the lookup, because the pointer that find returns
    // is dereferenced. Callers that convert several texts pass a different name for each topic.
    bool convert(const std::string& text, std::string& out, const std::string& name = kTopic) {
        topic(name, text);
        const folder::QzAssociation* t = folder->index().find(name);
        MemoryByteSink sink(out);
        return helpgen::writeContentsText(*build, *t, sink);
    }
    std::string converted(const std::string& text) {
        std::string out;
        // EXPECT and not ASSERT, since ASSERT_TRUE cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(convert(text, out));
        return out;
    }
};

TEST_F(ContentsFileTest, StatementsBecomeContentsEntries) {
    // A jump becomes text=context, with >window where one applies. A comment at the start of a
    // line drops the line, while // further on is kept. A line with nothing but a tag statement
    // and blanks leaves no empty line, and the jump to Nonexistent raises no error because its
    // branch is skipped. [~~ gives a literal [~, and \] loses its backslash only inside a
    // statement. A line break is added at the end of the text.
    EXPECT_EQ(converted(":Base [~DefaultHlpFile]>main\r\n"
                        "   // a comment line\r\n"
                        "1 Book\r\n"
                        "2 [~JUMP Intro]\r\n"
                        "2 [~JUMPWIN side::Intro]\r\n"
                        "2 [~JUMPSHOWTEXT Look here::Side]\r\n"
                        "2 [~JumpToContext {VisibleText = \"Other\", contextString = \"IDH_O\", "
                        "helpFile = \"other.hlp\", windowId = \"w\"}]\r\n"
                        "2 [~HELPMACRO {VisibleText = \"Run\", Macro = \"ExecProgram(`x')\"}]\r\n"
                        "2 [~IFTAG BETA]beta[~ELSE]final[~ENDIF]\r\n"
                        "[~IFTAG BETA]  \r\n"
                        "3 [~JUMP Side]\r\n"
                        "[~ENDIF]\r\n"
                        "[~IFNOTTAG BETA]\r\n"
                        "2 [~JUMP Nonexistent]\r\n"
                        "[~ENDIF]2 text // kept\r\n"
                        "[~~JUMP x] and \\] [~JUMPSHOWTEXT a \\] b::Intro]"),
              ":Base HELP.HLP>main\r\n"
              "1 Book\r\n"
              "2 Intro=INTRO\r\n"
              "2 Intro=INTRO>side\r\n"
              "2 Look here=SIDE>side\r\n"
              "2 Other=IDH_O@other.hlp>w\r\n"
              "2 Run=!ExecProgram(`x')\r\n"
              "2 beta\r\n"
              "3 Side=SIDE>side\r\n"
              "2 text // kept\r\n"
              "[~JUMP x] and \\] a ] b=INTRO\r\n");
}

TEST_F(ContentsFileTest, FaultyStatementsFailWithTheirMessageAtTheStatement) {
    struct Case {
        const char* line;
        int message;
        const char* text;
    } cases[] = {
        {"x [~ JUMP Intro]", msg::InvalidHelpStatement,
         "Topic '~CNTFileContents': Invalid help statement 'x [~ JUMP Intro]...'!"},
        {"x [~JUMP Intro", msg::InvalidHelpStatement, nullptr},
        {"x [~JUMP Missing]", msg::JumpTopicUnknown,
         "Topic '~CNTFileContents': Jump topic not recognized: 'Missing'"},
        {"x [~JUMP Popup]", msg::JumpToPopup, nullptr},
        {"x [~JUMPWIN Intro]", msg::InvalidStatementDetail,
         "Topic '~CNTFileContents': Invalid 'JUMPWIN' statement! Missing 'text::' prefix in "
         "'Intro' as required in this statement!"},
        {"x [~JUMPSHOWTEXT ::Intro]", msg::InvalidStatementDetail, nullptr},
        {"x [~JUMPWIN far::Intro]", msg::SecondaryWindowUnknown,
         "Topic '~CNTFileContents': Secondary window not recognized: 'far'!"},
        {"x [~JUMP Odd]", msg::HelpTopicWindowUnknown, nullptr},
        {"x [~BITMAP a.bmp]", msg::CntUnknownStatement,
         "CNT Topic '~CNTFileContents' does not recognize the statement 'BITMAP'"},
        {"x [~IFTAG]", msg::TagNotSpecified, nullptr},
        {"x [~IFTAG A][~IFTAG B]", msg::PreviousTagInUse,
         "Topic '~CNTFileContents': Invalid statement 'IFTAG B'! Previous TAG A is still in use."},
        {"x [~ELSE]", msg::InvalidElse, nullptr},
        {"x [~ENDIF]", msg::InvalidEndif, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The numbered name, such as "~CNTFileContents 3", keeps the topics of the cases apart;
        // the expected message gets the same name put in below.
        const std::string name = std::string(kTopic) + " " + std::to_string(++n);
        // Cleared for each case, so that the count of one below refers to this case alone.
        opener.opened.clear();
        messages.expect(c.message);
        std::string out;
        EXPECT_FALSE(convert(std::string("first line\r\n") + c.line + "\r\n", out, name));
        if (c.text) {
            std::string expected = c.text;
            expected.replace(expected.find(kTopic), std::strlen(kTopic), name);
            EXPECT_EQ(messages.recorded().back().text, expected);
        }
        // The caret goes to the statement: after the first line, behind "x ".
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_EQ(opener.opened[0].topic, name);
        // "first line" and its line break take 12 characters and "x " takes 2, which makes 14. The
        // case with two IFTAG statements fails at the second one, further on, hence "at least".
        EXPECT_GE(opener.opened[0].offset, 14u);
    }
}

TEST_F(ContentsFileTest, ContextJumpParametersAreCheckedByTheParser) {
    messages.expect(msg::RequiredParameterMissing);
    std::string out;
    // Macro is left out, and the statement is still shown in its topic as for the other errors.
    EXPECT_FALSE(convert("x [~HELPMACRO {VisibleText = \"v\"}]\r\n", out));
    ASSERT_EQ(opener.opened.size(), 1u);
}

TEST_F(ContentsFileTest, AFullHelpFilePathIsQuestionedOncePerBuild) {
    const std::string line = "[~JUMPTOCONTEXT {VisibleText = \"O\", contextString = \"C\", "
                             "helpFile = \"c:\\o.hlp\"}]\r\n";
    messages.expect(msg::HlpFullPathWarning, platform::ResultNo);
    std::string out;
    // Answering No fails the conversion. The topic has a name of its own, apart from the one that
    // converted() makes next.
    EXPECT_FALSE(convert(line, out, "~CNTFileContents no"));
    messages.expect(msg::HlpFullPathWarning, platform::ResultYes);
    // Both lines hold a full path, but one expected question answered with Yes has to cover them.
    EXPECT_EQ(converted(line + line), "O=C@c:\\o.hlp\r\nO=C@c:\\o.hlp\r\n\r\n");
}

class ContentsFileOnDiskTest : public ContentsFileTest {
protected:
    void SetUp() override {
        ContentsFileTest::SetUp();
        onDisk();
    }
};

TEST_F(ContentsFileOnDiskTest, OnlyTheFirstNonEmptyContentsTopicIsUsed) {
    topic("~CNTFileContents empty", "");
    topic("~CNTFileContents A", ":Title A\r\n");
    topic("~CNTFileContents B", ":Title B\r\n");
    // The second non-empty topic just brings a warning; the file is still written from the first.
    // The empty topic does not count as the first.
    messages.expect(msg::OnlyFirstCntTopic);
    ASSERT_TRUE(helpgen::writeContentsFile(*build));
    EXPECT_EQ(messages.recorded().back().text,
              "WARNING: Only first topic '~CNTFileContents A' will be processed for producing "
              ".CNT file.");
    EXPECT_EQ(readFileBytes(dir / "HELP.CNT"), ":Title A\r\n\r\n");
}

TEST_F(ContentsFileOnDiskTest, WithoutAContentsTopicNoFileIsWritten) {
    ASSERT_TRUE(helpgen::writeContentsFile(*build));
    EXPECT_FALSE(std::filesystem::exists(dir / "HELP.CNT"));
}

// The title line before the bad jump converts without error, so a writer that put lines straight
// into HELP.CNT would already have destroyed the old bytes.
TEST_F(ContentsFileOnDiskTest, AFailedConversionLeavesTheOldFile) {
    writeFileBytes(dir / "HELP.CNT", "old\r\n");
    topic(kTopic, ":Title x\r\n[~JUMP Missing]\r\n");
    messages.expect(msg::JumpTopicUnknown);
    EXPECT_FALSE(helpgen::writeContentsFile(*build));
    EXPECT_EQ(readFileBytes(dir / "HELP.CNT"), "old\r\n");
}

} // namespace
} // namespace topicraft::testing
