// A folder that uses every in-text statement kind, written once and checked
// by eye, then compared byte for byte; and the same RTF read by pandoc, an
// independent RTF reader, which must find every title, text and footnote.
#include "core/base/messageids.h"
#include "pandoc.h"
#include "rtfbalance.h"
#include "rtffixture.h"
#include "scriptedmessages.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace topicraft::testing {
namespace {

namespace fs = std::filesystem;

// The constants hold topic texts, fillGoldenFolder puts them with their settings into a fresh
// RtfFixture, and write() turns the folder into RTF in memory. Each of the three tests goes this
// way and then looks at the result from a different side: against the stored file, for the nesting
// of its groups, and through pandoc's JSON. The texts, the tag list and the words the pandoc test
// looks for belong together, so a change to one needs a look at the others, and the stored file
// must then be written anew.
const char* const kMacros =
    "DefineWin small { title = \"Small\", insertNonScrollingEndrtf = \"\\par\" }\r\n"
    "RtfFont Code { FontName = \"Courier New\" }\r\n"
    "RtfMacro Note { RTFBeforeText = \"{\\i\", RTFAfterText = \"[~WPointSizeNormal]}\" }\r\n"
    "RtfLinkMacro Pop { RTFReplaceText = \"{\\ul %USERTEXT0R%}{\\v %USERTEXT1R%}\", "
    "showUsage = \"Pop text::CONTEXT\" }\r\n";

// With the tag list "BETA;" the line "Beta text" stays, while "Release text" after ELSE and "Not
// beta" under IFNOTTAG drop out. The pandoc test relies on "Release" and "nobody" standing nowhere
// else in the folder.
const char* const kContents =
    "Welcome to the {sample} \\ help, caf\xe9\ttab.\r\n"
    "\r\n"
    "[~WCOMMENT nobody sees this]\r\n"
    "See [~JUMP Lists], [~JUMPWIN small::Formats], [~JUMPSHOWTEXT the formats::Formats] and "
    "[~REF Popup].\r\n"
    "Pictures [~JUMPSHOWBITMAP a.bmp::Lists] [~REFSHOWBITMAPRIGHTT b.bmp::Popup] "
    "[~BITMAP c.bmp] [~BITMAPLEFTT d.bmp]\r\n"
    "[~wNextJumpPlain]Plain [~JUMP Lists] once, [~JUMP Lists] again.\r\n"
    "[~wUsePlainJumpTextOn]\r\n"
    "[~REF Popup] [~JUMP Formats]\r\n"
    "[~wUsePlainJumpTextOff]\r\n"
    "Other files [~JUMPTOCONTEXT {ContextString=\"IDH_X\", VisibleText=\"there\", "
    "HelpFile=\"other.hlp\", windowId=\"small\"}] [~REFTOCONTEXT {ContextString=\"IDH_Y\", "
    "VisibleText=\"pop\"}] [~HELPMACRO {Macro=\"Exit()\", VisibleText=\"quit\"}]\r\n"
    "[~IFTAG BETA]\r\n"
    "Beta text\r\n"
    "[~ELSE]\r\n"
    "Release text\r\n"
    "[~ENDIF]\r\n"
    "[~IFNOTTAG BETA]\r\n"
    "Not beta\r\n"
    "[~ENDIF]\r\n"
    "[~wKeywordsHere extra;more]\r\n"
    "[~wAlinkKeywordsHere linked]\r\n"
    "~~ [~~JUMP not a jump]\r\n";

// Items come in both forms, with the text on the ITEM line and on the line after it. The bullet
// changes between two items of the inner list, and the second INDENT + is left open for INDENT0 to
// undo.
const char* const kLists = "[~STARTLIST NUMERIC]\r\n"
                           "[~ITEM]First step\r\n"
                           "[~ITEM]Second step\r\n"
                           "[~STARTLIST]\r\n"
                           "[~ITEM]\r\n"
                           "A bullet\r\n"
                           "[~WListBulletRtf {\\f1\\'A8}]\r\n"
                           "[~ITEM]Own bullet\r\n"
                           "[~ENDLIST]\r\n"
                           "[~ENDLIST]\r\n"
                           "[~STARTLIST NUMERICCOMPACT]\r\n"
                           "[~ITEM]Compact\r\n"
                           "[~ENDLIST]\r\n"
                           "[~INDENT +]\r\n"
                           "Indented\r\n"
                           "[~INDENT -]\r\n"
                           "[~INDENT +]\r\n"
                           "[~INDENT0]\r\n"
                           "Back\r\n";

// Code, Note and Pop are defined in kMacros, so this text needs the ~RtfMacros topic in the same
// folder.
const char* const kFormats =
    "[~Bold Bold] [~Italic] slanted [~WResetFormat]\r\n"
    "[~wUnderline under] [~WColorRed red] [~Wsmallcaps small] [~Note a note]\r\n"
    "[~Code mono] [~QXNFontText]sans\r\n"
    "[~WPointSize 14]big[~WPointSizeTitle]title[~WPointSizeNormal]\r\n"
    "[~RTF \\line] raw RTF [~RTF {\\b\\i both}]\r\n"
    "\\li[~WInchesToTwips 0.5] [~WTOPICCONTEXTSTRING Lists] [~WTOPICJUMPWIN Formats] "
    "[~WCurTopicName]\r\n"
    "[~WTempDefaultFont Code]\r\n"
    "In code\r\n"
    "[~WTempDefaultFontSize 12]\r\n"
    "Twelve\r\n"
    "[~WPard]\r\n"
    "[~wParaCenter]Centred\r\n"
    "[~Pop click::POPUP] [~WNextLine] [~Button Go]\r\n"
    "[~RTFON]\r\n"
    "{\\b raw line}\r\n"
    "[~RTFOFF]\r\n"
    "After raw\r\n";

const char* const kPopup = "[~WstartNonScrollingRegion]Popup text\r\n"
                           "[~WendNonScrollingRegion]\r\n";

void fillGoldenFolder(RtfFixture& f) {
    auto& g = f.build().globals;
    g.leftMargin = 100;
    g.rightMargin = 50;
    g.spaceLineSpacing = 120;
    g.spacingBeforeParas = 60;
    f.build().options.tagList = "BETA;";
    f.addTopic("~RtfMacros", kMacros);
    f.addTopic("Contents", kContents);
    f.addTopic("Lists", kLists)->browse = "golden:0002";
    helpgen::THelpDef* formats = f.addTopic("Formats", kFormats);
    formats->hasHelpTopic = true;
    formats->editRare().jumpWin = "small";
    formats->useNonScrollingTitle = true;
    formats->keywords = "format;style";
    // The group opened here is not closed in this string; its closing brace has to come later in
    // the output, or DocumentIsOneBalancedGroup fails.
    formats->editRare().rtfBeforeTitle = "{\\b\\cf2[~WPointSizeTitle]";
    helpgen::THelpDef* popup = f.addTopic("Popup", kPopup);
    popup->hasHelpTopic = true;
    popup->noTopicTitleAtTop = true;
    popup->editRare().visibleJumpText = "A popup";
    f.def("Lists").editRare().macros = "CloseWindow()";
    helpgen::THelpDef* hidden = f.addTopic("Hidden", "Hidden text\r\n");
    // The tag is set, so the skip applies, but skipMeansHide keeps the topic in the document: the
    // pandoc test still expects to find "Hidden".
    hidden->editRare().skipIfTag = "BETA";
    hidden->skipMeansHide = true;
}

fs::path goldenPath() {
    const char* src = std::getenv("TOPICRAFT_SOURCE_DIR");
    // Without the variable the path is relative to the working directory, so the test must then
    // run from the source root.
    return fs::path(src ? src : ".") / "tests/core/helpgen/rtf/golden/everystatement.rtf";
}

TEST(HelpRtfGolden, EveryStatementKind) {
    ScriptedMessages sink;
    RtfFixture f;
    fillGoldenFolder(f);
    ASSERT_TRUE(f.write());
    // The variable counts as set whatever its value, even an empty one. GTEST_SKIP leaves the
    // test, so a run that writes the file compares nothing.
    if (std::getenv("TOPICRAFT_UPDATE_GOLDEN")) {
        writeFileBytes(goldenPath(), f.rtf());
        GTEST_SKIP() << "golden file written: " << goldenPath();
    }
    ASSERT_TRUE(fs::exists(goldenPath())) << goldenPath();
    EXPECT_EQ(f.rtf(), readFileBytes(goldenPath()));
}

// The RTF as a whole: it starts as RTF does and ends at its last brace, and
// its groups close in order.
TEST(HelpRtfGolden, DocumentIsOneBalancedGroup) {
    ScriptedMessages sink;
    RtfFixture f;
    fillGoldenFolder(f);
    ASSERT_TRUE(f.write());
    const std::string& rtf = f.rtf();
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a prefix test.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(testing::rtfBalanceFault(rtf), std::string_view::npos);
}

// Steps on by one character after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa". An empty search text would be counted at each position, the end included.
std::size_t count(const std::string& s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

TEST(HelpRtfPandoc, PandocReadsEveryTopicAndFootnote) {
    if (!pandocInstalled())
        GTEST_SKIP() << "pandoc is not installed (scripts/deps.sh installs it)";
    ScriptedMessages sink;
    RtfFixture f;
    fillGoldenFolder(f);
    ASSERT_TRUE(f.write());
    TempDir dir;
    writeFileBytes(dir / "help.rtf", f.rtf());
    const PandocRun run = pandocJson(dir / "help.rtf");
    ASSERT_TRUE(run.ok) << run.errors;
    const std::string& json = run.json;
    // "First" carries its JSON quotes so that it matches a whole word, as pandoc puts each word
    // into a string of its own. "linked" comes from a keyword statement and "CloseWindow()" from
    // the macros of Lists.
    for (const char* word : {"Contents", "Lists", "Formats", "Hidden", "Welcome", "Beta",
                             "\"First\"", "Compact", "Indented", "slanted", "Centred", "Twelve",
                             "Popup", "After", "linked", "CloseWindow()", "FORMATS", "small"})
        EXPECT_NE(json.find(word), std::string::npos) << word;
    EXPECT_EQ(json.find("Release"), std::string::npos);
    EXPECT_EQ(json.find("nobody"), std::string::npos);
    // A footnote that pandoc lost or merged with another would make the two counts differ.
    EXPECT_EQ(count(json, "{\"t\":\"Note\""), count(f.rtf(), "{\\footnote"));
}

} // namespace
} // namespace topicraft::testing
