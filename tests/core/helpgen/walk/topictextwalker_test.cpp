// The walk of topic lines told as events: each statement kind and the
// events it becomes, whatever a publisher makes of them.
#include "analysisfixture.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/helpgen/walk/topictextwalker.h"
#include "recordingevents.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

namespace topicraft::testing {
namespace {

// The folder shared by the tests. "Other" has a jump text and window of its own, so jumps to it
// differ from jumps to "Here". The third name has a blank, braces and a byte outside ASCII, each
// of which becomes "_" in its context string: IDH_A__B__.
const std::vector<Topic> kFolder = {
    {"Here", ""},
    {"Other", ""},
    {"A {b}\xe9", ""},
    {"~RtfMacros", "DefineWin side { title = \"Side <Window>\" }\n"
                   "RtfMacro Shifted { RTFBeforeText = \"\\li[~wInchesToTwips 0.5] \" }\n"
                   "RtfFont Mono { FontName = \"Courier New\" }\n"},
    {"~HelpAttributes",
     "HelpTopic \"Other\" { VisibleJumpText = \"See {other}\", JumpWin = \"side\" }\n"},
};

// The events of `lines` walked as the text of topic Here.
std::string walk(AnalysisFixture& f, const std::vector<std::string>& lines) {
    // Recorder and walker are new for each call, so an open list or indent cannot reach the next
    // case. The build is the caller's and is shared between calls.
    RecordingEvents rec;
    helpgen::TopicTextWalker walker(f.build(), rec);
    // The walker has to know its topic before the first line, since statements such as
    // wCurTopicName answer with it.
    walker.beginTopic("Here", f.def("Here"), false);
    // Lines are given without their end and get "\r\n" here, which is why the raw RTFON line is
    // expected with those two bytes. A line the walker refuses ends the walk, and the "failed: "
    // text keeps the events up to there, so the comparison shows how far it came.
    for (const std::string& line : lines)
        if (!walker.walkLine(line + "\r\n"))
            return "failed: " + rec.events;
    return rec.events;
}

TEST(TopicTextWalk, EachStatementBecomesItsEvents) {
    ScriptedMessages sink;
    AnalysisFixture f(kFolder);
    // Both steps come before the walk: the jump text and window of "Other" are set in
    // ~HelpAttributes, while Mono and Shifted are defined in ~RtfMacros.
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    ASSERT_TRUE(helpgen::loadRtfMacros(f.build()));
    // One case is a run of topic lines and the full event string they must give. Worked values:
    // 0.5 inch in Shifted is 0.5 * 1440 = 720 twips, and point sizes arrive in half-points, so 14
    // becomes 28. A macro with text, as in "[~Bold strong]", wraps it in a group, while "[~Bold]x"
    // opens none. For an unknown tag the five lines still give five line events, but just the one
    // after ELSE gives text. Lines holding nothing but a comment or a reset end without a par
    // event.
    struct Case {
        std::vector<std::string> lines;
        std::string events;
    } cases[] = {
        {{"Hello {x}\\"}, "[line] [text(Hello {x}\\)] [par]"},
        {{""}, "[line] [par empty]"},
        {{"   "}, "[line] [text(   )] [par empty]"},
        {{"a [~~JUMP x]"}, "[line] [text(a [~)] [text(JUMP x])] [par]"},
        // Stored texts are the author's, not escaped for any format.
        {{"[~JUMP A {b}\xe9]"}, "[line] [jump(stored A {b}\xe9 -> IDH_A__B__)] [par]"},
        {{"[~JUMP Other]"}, "[line] [jump(stored See {other} -> IDH_OTHER >side)] [par]"},
        {{"[~REFShowText look::Other]"}, "[line] [popup(author look -> IDH_OTHER >side)] [par]"},
        {{"[~JUMPWin main::Other]"}, "[line] [jump(stored See {other} -> IDH_OTHER >main)] [par]"},
        {{"[~JUMPShowBitmap pic.bmp::Here]"},
         "[line] [jump(bitmap pic.bmp -> IDH_HERE kind=bmc)] [par]"},
        {{"[~wNextJumpPlain][~JUMP Here]"}, "[line] [jump(stored Here -> IDH_HERE plain)] [par]"},
        {{"[~HelpMacro {VisibleText = \"Run\", Macro = \"Exit()\"}]"},
         "[line] [jump(author Run -> !Exit())] [par]"},
        {{"[~JumpToContext {VisibleText = \"Far\", contextString = \"IDH_F\", helpFile = "
          "\"other.hlp\"}]"},
         "[line] [jump(author Far -> IDH_F @other.hlp)] [par]"},
        {{"[~Bold strong]"},
         "[line] [source(macro Bold)] [raw({\\b)] [/source] [text( )] [text(strong)] "
         "[source(macro Bold)] "
         "[raw(})] [/source] [par]"},
        {{"[~Bold]x"}, "[line] [source(macro Bold)] [raw(\\b )] [/source] [text(x)] [par]"},
        // "\]" is a bracket of the statement's text; trailing blanks are not.
        {{"[~Bold x\\]y\\]  ]"},
         "[line] [source(macro Bold)] [raw({\\b)] [/source] [text( )] [text(x]y])] "
         "[source(macro Bold)] [raw(})] [/source] [par]"},
        {{"[~REFShowText a \\] b::Other]"},
         "[line] [popup(author a ] b -> IDH_OTHER >side)] [par]"},
        // A macro used again in the same line expands as the first time.
        {{"[~Bold a][~bold b]"},
         "[line] [source(macro Bold)] [raw({\\b)] [/source] [text( )] [text(a)] "
         "[source(macro Bold)] [raw(})] [/source] [source(macro bold)] [raw({\\b)] [/source] "
         "[text( )] [text(b)] [source(macro bold)] [raw(})] [/source] [par]"},
        {{"[~Shifted]"},
         "[line] [source(macro Shifted)] [raw(\\li)] [number(720)] [raw( )] [/source] [text( )] "
         "[par empty]"},
        {{"[~RTF \\qc ]x"}, "[line] [source(statement RTF)] [raw(\\qc)] [/source] [text(x)] [par]"},
        {{"[~RTFON]", "{\\b raw}", "[~RTFOFF]"},
         "[line] [line] [par empty] [source(lines RTFON)] [raw({\\b raw}\r\n)] [/source] [line]"},
        // Fonts are faces, never numbers of a font table.
        {{"[~Mono code]"}, "[line] [font(Courier New code)] [par]"},
        {{"[~QXNFontText]x"}, "[line] [font(MS Sans Serif)] [text(x)] [par]"},
        {{"[~wTempDefaultFont Mono]", "[~wTempDefaultFont]"},
         "[line] [deffont(Courier New)] [line] [deffont(-)]"},
        {{"[~wTempDefaultFontSize 12]", "[~wTempDefaultFontSize]"},
         "[line] [defsize(24)] [line] [defsize(-)]"},
        {{"[~wPointSize 14]a[~wPointSizeNormal]b[~wPointSizeTitle]"},
         "[line] [size(28)] [text(a)] [size(normal)] [text(b)] [size(title)] [par]"},
        {{"[~wKeywordsHere a;b{c}\xe9]"}, "[line] [keywords(K a;b{c}\xe9)]"},
        {{"[~wALinkKeywordsHere x]"}, "[line] [keywords(A x)]"},
        {{"[~wTopicContextString Other][~wTopicJumpWin Other]"},
         "[line] [stored(IDH_OTHER)] [stored(>side)] [par empty]"},
        {{"[~wCurTopicName]"}, "[line] [stored(Here)] [par]"},
        {{"[~Bitmap pic.bmp]"}, "[line] [bitmap(bmc pic.bmp)] [par]"},
        {{"[~wResetFormat]"}, "[line] [reset]"},
        {{"[~Indent+]x", "[~Indent0]"}, "[line] [pard(360)] [text(x)] [par] [line] [pard(0)]"},
        {{"[~StartList]", "[~Item]one", "[~EndList]"},
         "[line] [line] [pard(360 list)] [item(bullet 0)] [itemtext(bullet)] [text(one)] "
         "[par list] [line] [pard(0)]"},
        {{"[~StartList NUMERIC]", "[~Item]one", "[~Item]two", "[~EndList]"},
         "[line] [line] [pard(360 list)] [item(number 1)] [itemtext(number)] [text(one)] "
         "[par list] [line] [pard(360 list)] [item(number 2)] [itemtext(number)] [text(two)] "
         "[par list] [line] [pard(0)]"},
        {{"[~IFTAG NOSUCH]", "hidden", "[~ELSE]", "shown", "[~ENDIF]"},
         "[line] [line] [line] [line] [text(shown)] [par] [line]"},
        {{"[~wComment anything]"}, "[line]"},
        {{"\fpage", "[~PAGE]"}, "[line] [line]"},
    };
    // All cases run on one fixture, in order, so a walk that changed the build would show up in a
    // later case.
    for (const Case& c : cases) {
        // The source lines joined with " | ", to name the failing case; EXPECT lets the remaining
        // cases run after a failure.
        std::string shown;
        for (const std::string& l : c.lines)
            shown += l + " | ";
        EXPECT_EQ(walk(f, c.lines), c.events) << shown;
    }
}

// The folder's own font replaces the default text font's face, for the
// walk as for the font table.
TEST(TopicTextWalk, TheFolderFontIsTheUserDefaultFace) {
    ScriptedMessages sink;
    AnalysisFixture f(kFolder);
    f.build().options.fontStandard = false;
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    ASSERT_TRUE(helpgen::loadRtfMacros(f.build()));
    // The expected face is read from the folder itself, so the test does not depend on which font
    // the fixture's folder carries.
    const std::string face = f.build().folder().header().topicFontFace();
    ASSERT_FALSE(face.empty());
    // Were the folder's face Times New Roman, both settings of the option would give the same
    // event and the test would prove nothing.
    ASSERT_NE(face, "Times New Roman");
    EXPECT_EQ(walk(f, {"[~wTempDefaultFont QXNUserDefault]"}), "[line] [deffont(" + face + ")]");
    // The option is switched without running the analysis or the macro loading again. The second
    // walk must still answer with the standard face, so the choice has to be made when the
    // statement is walked and not be stored with the loaded fonts.
    f.build().options.fontStandard = true;
    EXPECT_EQ(walk(f, {"[~wTempDefaultFont QXNUserDefault]"}), "[line] [deffont(Times New Roman)]");
}

} // namespace
} // namespace topicraft::testing
