// The help RTF of small folders: document frame, text conversion, jumps,
// lists, conditionals, macros, fonts and the tag rules of whole topics.
#include "core/base/messageids.h"
#include "core/settings/logfont.h"
#include "rtffixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

namespace topicraft::testing {
namespace {

using helpgen::BuildMode;

// Almost all checks here search the written RTF for an exact piece of text, so spacing, control
// word order and line feeds count. A test sets up its message sink first, then the fixture with
// its topics, tags and globals, and calls write() last, because the settings take effect while the
// document is written. The pieces often start with the formatting that opens each text line, which
// ties a match to the beginning of that line. Where a match elsewhere in the document could
// mislead, topicRtf narrows the search to one topic.
bool has(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

TEST(HelpRtf, DocumentHeaderTablesAndTopicFrame) {
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("Contents", "Hello\r\n");
    ASSERT_TRUE(f.write());
    const std::string& rtf = f.rtf();
    // The font numbers matter to later tests: bullets use \f1 for Symbol, and the first new face
    // of a folder gets \f3.
    EXPECT_EQ(rtf.rfind("{\\rtf1 \\ansi\\deff0\\fs20 {\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                        "{\\f1\\froman Symbol;}{\\f2\\froman Times New Roman;}}\n{\\colortbl;\n"
                        "\\red0\\green0\\blue0;\n\\red0\\green0\\blue255;\n",
                        0),
              0u);
    // The color table closes here and \page follows at once, before the first topic.
    EXPECT_TRUE(has(rtf, "\\red192\\green192\\blue192;\n}\\page\n"));
    // The marks are those of the Windows help compiler: $ for the title, K for keywords and # for
    // the context string. A topic without keywords of its own gets its title as keyword.
    EXPECT_TRUE(has(rtf, "${\\footnote \\pard\\plain \\fs20 {\\fs20 $} Contents}\n"
                         "K{\\footnote \\pard\\plain \\fs20 {\\fs20 K} Contents}\n"
                         "#{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 #} CONTENTS}\n"
                         "\\pard\\li0\\sl0\\tx720"));
    EXPECT_TRUE(has(rtf, "{\\b\\cf1\\fs24 Contents}\\par\n\n\\pard\\li0\\ri0\\sl0\\tx720"));
    // The last topic ends in the document's closing brace; a topic with another one after it ends
    // in \page instead.
    EXPECT_TRUE(has(rtf, "\\tx11520\n\n\\par\n\\plain\\sl0\\f0\\fs20 Hello\\par\n}"));
    EXPECT_EQ(rtf.back(), '}');
}

TEST(HelpRtf, TextIsEscapedAndDoubleTildeIsText) {
    ScriptedMessages sink;
    RtfFixture f;
    // The tab becomes \tab with a blank that ends the control word and is not shown, so the "e"
    // after it stays a letter. The byte E9 is written as \'e9.
    f.addTopic("Contents", "a{b}c\\d\te\xe9 [~~JUMP x]\r\n");
    ASSERT_TRUE(f.write());
    EXPECT_TRUE(has(f.rtf(), " a\\{b\\}c\\\\d\\tab e\\'e9 [~JUMP x]\\par\n")) << f.rtf();
}

// The start of each text line at the default settings: \plain drops character formatting left over
// from the line before, and \fs20 is 10 points, since RTF counts half points. A change of font,
// size or line spacing gives another prefix, so tests that make one spell theirs out.
constexpr std::string_view kLine = "\\plain\\sl0\\f0\\fs20 ";

// Characters to escape wherever they fall in a line: first, last, at either
// side of every eighth and sixteenth character, in long plain runs and side
// by side.
TEST(HelpRtf, EscapesFallAnywhereInALine) {
    // Bytes from 0x80 up become \'xx, while 0x7f goes out as it is. The literal after "\x80" is
    // split because the compiler would read the following "bcdef" as more hex digits.
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"abcdefg{", "abcdefg\\{"},
        {"abcdefgh}ijklmnop\\", "abcdefgh\\}ijklmnop\\\\"},
        {"\t1234567\t89", "\\tab 1234567\\tab 89"},
        {"12345678\xff", "12345678\\'ff"},
        {"\x80"
         "bcdefghijklmno"
         "\x7f",
         "\\'80bcdefghijklmno\x7f"},
        {"0123456789abcdefghijklmnopqrstuv", "0123456789abcdefghijklmnopqrstuv"},
        {"{}{}{}{}\\\\", "\\{\\}\\{\\}\\{\\}\\{\\}\\\\\\\\"},
        {"[|]~^`@ZAza09", "[|]~^`@ZAza09"},
        {"a{c}", "a\\{c\\}"},
        {"abcde\t", "abcde\\tab "},
        {"\\bcdefg", "\\\\bcdefg"},
        {"ab\xe9", "ab\\'e9"},
        {"abcdefghijklmno{0123456789abcdef\xe9}xyz",
         "abcdefghijklmno\\{0123456789abcdef\\'e9\\}xyz"},
        {"0123456789abcdef{0123456789abcde\\", "0123456789abcdef\\{0123456789abcde\\\\"},
        {std::string(17, '\t') + "x",
         [] {
             // Seventeen tabs are one more than a run of sixteen, and each grows from one
             // character to five, so 85 characters must come out before the "x".
             std::string tabs;
             for (int i = 0; i < 17; ++i)
                 tabs += "\\tab ";
             return tabs + "x";
         }()},
        {"\xff\x80{}\\\tabcdefghijklmnopqrstuvwxyz\x81",
         "\\'ff\\'80\\{\\}\\\\\\tab abcdefghijklmnopqrstuvwxyz\\'81"},
    };
    // Each case has a folder of its own, so no text of an earlier case can satisfy the search.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedMessages sink;
        RtfFixture f;
        f.addTopic("Contents", c.text + "\r\n");
        ASSERT_TRUE(f.write());
        // With the line start before it and the paragraph end after it, the text must match as a
        // whole, with nothing added or lost at either end.
        EXPECT_TRUE(has(f.rtf(), std::string(kLine) + c.shown + "\\par\n")) << f.rtf();
    }
}

// Every kind of text the walk hands over is escaped the same way wherever
// its characters fall: the author's text beside statements, a macro's
// statement text, a jump's author text (tabs become tab stops) and the
// target's stored title (tabs stay), a NUL ending the line, a lone CR.
TEST(HelpRtf, EscapesInEveryKindOfText) {
    // The text with a NUL is built with its length, 15, since a plain literal would stop at the
    // NUL. In the macro case "\]" stands for a bracket that does not end the statement, and the
    // blanks before the real end are dropped.
    struct Case {
        const char* what;
        std::string text;
        std::string expected; // the topic's first text line, after its start
    } cases[] = {
        {"NUL ends the line", std::string("ab{\0cd}\r\nnext\r\n", 15),
         "ab\\{\\par\n" + std::string(kLine) + "next\\par\n"},
        {"lone CR stays", "a\rb\\\r{\r\n", "a\rb\\\\\r\\{\\par\n"},
        {"escapes around a double tilde", "{[~~x}[~~\t\r\n", "\\{[~x\\}[~\\tab \\par\n"},
        {"macro statement text", "[~M \\]a{\xe9}\tz\\]  ]\xff\r\n",
         "{\\b  ]a\\{\\'e9\\}\\tab z]}\\'ff\\par\n"},
        {"macro with its blank and no text", "x[~M]y\r\n", "x{\\b  }y\\par\n"},
        {"stored title of a jump", "\\[~JUMP Target]}\r\n",
         "\\\\{\\uldb T\\{\\'e9\\}\\\\\t8}{\\v TARGET}\\}\\par\n"},
        {"author text of a jump", "[~JUMPSHOWTEXT \xff{\t}a\\::Target]\r\n",
         "{\\uldb \\'ff\\{\\tab \\}a\\\\}{\\v TARGET}\\par\n"},
        {"bitmap of a jump", "[~JUMPSHOWBITMAP b{\xe9}.bmp::Target]\r\n",
         "{\\uldb \\{bmc b\\{\\'e9\\}.bmp\\}}{\\v TARGET}\\par\n"},
        {"current topic name", "[~WCurTopicName]\r\n", "Contents\\par\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages sink;
        RtfFixture f;
        // The before text ends in a blank and the writer puts another between it and the macro's
        // text. That is why the expected strings have two blanks after \b, of which the second is
        // shown.
        f.addTopic("~RtfMacros", "RtfMacro M { RTFBeforeText = \"{\\b \", RTFAfterText = \"}\" }");
        f.addTopic("Target", "x\r\n");
        // This title, not the topic's name, is what a plain JUMP shows. Its tab must come through
        // as a tab character, while the tab in a JUMPSHOWTEXT text becomes \tab.
        f.def("Target").editRare().visibleJumpText = "T{\xe9}\\\t8";
        f.addTopic("Contents", c.text);
        ASSERT_TRUE(f.write());
        const std::string rtf = f.topicRtf("Contents");
        // The end of the title part followed by the first line start; what comes next is the
        // topic's own text.
        const std::string start = "\\tx11520\n\n\\par\n" + std::string(kLine);
        const std::size_t at = rtf.find(start);
        ASSERT_NE(at, std::string::npos) << rtf;
        // Compares from the exact start of the text, so the expected string must stand there and
        // not merely somewhere in the topic.
        EXPECT_EQ(rtf.substr(at + start.size(), c.expected.size()), c.expected);
    }
}

// An empty line is an empty paragraph, as a line of blanks is; page marks
// for printing, skipped lines and raw RTF blocks gain no paragraph end.
TEST(HelpRtf, EmptyLinesAreEmptyParagraphs) {
    // A skipped line still writes its line start, so the number of kLine copies tells how many
    // lines were read. Under the false IFTAG the statement, the empty line, ENDIF and "two" give
    // four of them in a row, with no paragraph end between.
    struct Case {
        const char* what;
        std::string text;
        int emptyLineSpacing;
        std::string expected; // after the first line's text
    } cases[] = {
        {"empty line", "one\r\n\r\ntwo\r\n", 0,
         "one\\par\n" + std::string(kLine) + "\\par\n" + std::string(kLine) + "two\\par\n"},
        {"empty line ended by a line feed alone", "one\n\ntwo\n", 0,
         "one\\par\n" + std::string(kLine) + "\\par\n" + std::string(kLine) + "two\\par\n"},
        {"empty line with its spacing", "one\r\n\r\ntwo\r\n", 120,
         "one\\par\n" + std::string(kLine) + "\\sb0\\sl120\\par\n" + std::string(kLine) +
             "two\\par\n"},
        {"line of blanks with its spacing", "one\r\n   \r\ntwo\r\n", 120,
         "one\\par\n" + std::string(kLine) + "   \\sb0\\sl120\\par\n" + std::string(kLine) +
             "two\\par\n"},
        {"empty line in a list", "[~STARTLIST]\r\n[~ITEM]one\r\n\r\n[~ENDLIST]\r\n", 120,
         "one\\par\\fi0\n" + std::string(kLine) + "\\sb0\\sl120\\par\\fi0\n" + std::string(kLine) +
             "\\pard"},
        {"form feed and page lines", "one\r\n\fx\r\n[~page] y\r\ntwo\r\n", 120,
         "one\\par\n" + std::string(kLine) + std::string(kLine) + std::string(kLine) +
             "two\\par\n"},
        {"empty line under a false IFTAG", "one\r\n[~IFTAG NOSUCH]\r\n\r\n[~ENDIF]\r\ntwo\r\n", 120,
         "one\\par\n" + std::string(kLine) + std::string(kLine) + std::string(kLine) +
             std::string(kLine) + "two\\par\n"},
        {"empty line of raw RTF", "one\r\n[~RTFON]\r\n{\\b x}\r\n\r\n[~RTFOFF]\r\ntwo\r\n", 120,
         "one\\par\n" + std::string(kLine) + std::string(kLine) + "\\sb0\\sl120\\par\n{\\b x}\r\n" +
             std::string(kLine) + std::string(kLine) + std::string(kLine) + "two\\par\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages sink;
        RtfFixture f;
        f.addTopic("Contents", c.text);
        // With 0 an empty line gets a bare \par; with 120 it gets \sb0\sl120 before it. The value
        // is read during write(), so it can still be set after the topics.
        f.build().globals.spaceLineSpacing = c.emptyLineSpacing;
        ASSERT_TRUE(f.write());
        EXPECT_TRUE(has(f.topicRtf("Contents"), c.expected)) << f.topicRtf("Contents");
    }
}

// A statement that ends a line of text leaves the line its paragraph end;
// only a line that shows nothing has none.
TEST(HelpRtf, AStatementAtTheEndOfTextKeepsTheParagraphEnd) {
    // In the case that starts skipping, "Shown " keeps its \par although the rest is hidden; the
    // hidden line and ENDIF then add one line start each. A statement alone on its line leaves its
    // trailing blanks but no \par.
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"ENDIF after text", "[~IFTAG BETA]\r\nText [~ENDIF]\r\nNext\r\n",
         "Text \\par\n" + std::string(kLine) + "Next\\par\n"},
        {"keywords after text", "Some text [~wKeywordsHere k]\r\nNext\r\n",
         "Some text K{\\footnote \\pard\\plain \\fs20 {\\fs20 K} k}\n\\par\n" + std::string(kLine) +
             "Next\\par\n"},
        {"IFTAG that starts skipping after text", "Shown [~IFTAG NOSUCH]\r\nhidden\r\n[~ENDIF]\r\n",
         "Shown \\par\n" + std::string(kLine) + std::string(kLine) + "\\page\n"},
        {"comment at the end of the topic", "Last [~WCOMMENT note]\r\n", "Last \\par\n\\page\n"},
        {"skipped text before ENDIF", "[~IFTAG NOSUCH]\r\nhidden [~ENDIF]\r\nNext\r\n",
         std::string(kLine) + std::string(kLine) + std::string(kLine) + "Next\\par\n"},
        {"statement alone", "First\r\n[~WCOMMENT note]  \r\nNext\r\n",
         "First\\par\n" + std::string(kLine) + "  " + std::string(kLine) + "Next\\par\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages sink;
        RtfFixture f;
        f.build().options.tagList = "BETA;";
        f.addTopic("Contents", c.text);
        // The second topic makes the first one end in \page, which two of the expected strings
        // contain.
        f.addTopic("Other", "o\r\n");
        ASSERT_TRUE(f.write());
        EXPECT_TRUE(has(f.rtf(), c.expected)) << f.topicRtf("Contents");
        EXPECT_FALSE(has(f.rtf(), "hidden"));
    }
}

// A topic's text is cut into lines where it lies: at each LF (a CR before it
// belongs to the line end), after the editor's 32767 characters when no LF
// comes sooner, and a NUL ends what a line shows.
TEST(HelpRtf, TextIsCutIntoLinesAsTheEditorHasThem) {
    // At exactly 32767 characters the line is cut before its CR LF, which then counts as an empty
    // line, so an extra \par comes out ahead of "c".
    const std::string longLine(32767, 'a');
    const std::string line(kLine);
    struct Case {
        const char* what;
        std::string text;
        std::string expected; // the topic's text paragraphs, up to its page end
    } cases[] = {
        {"CR LF and LF alone", "one\r\ntwo\nthree\r\n",
         line + "one\\par\n" + line + "two\\par\n" + line + "three\\par\n\\page\n"},
        {"no line end at the end", "one\r\ntwo", line + "one\\par\n" + line + "two\\par\n\\page\n"},
        {"a line longer than the editor's", longLine + "bb\r\n",
         line + longLine + "\\par\n" + line + "bb\\par\n\\page\n"},
        {"exactly the editor's length", longLine + "\r\nc\r\n",
         line + longLine + "\\par\n" + line + "\\par\n" + line + "c\\par\n\\page\n"},
        {"a NUL ends what the line shows", std::string("ab\0cd\r\nnext\r\n", 13),
         line + "ab\\par\n" + line + "next\\par\n\\page\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages sink;
        RtfFixture f;
        f.addTopic("Contents", c.text);
        f.addTopic("Other", "o\r\n");
        ASSERT_TRUE(f.write());
        const std::string& rtf = f.rtf();
        // The first match belongs to Contents, the first topic written. Its text starts right
        // behind the match.
        const std::size_t start = rtf.find("\\tx11520\n\n\\par\n");
        ASSERT_NE(start, std::string::npos);
        const std::size_t text = start + std::string_view("\\tx11520\n\n\\par\n").size();
        EXPECT_EQ(rtf.substr(text, c.expected.size()), c.expected);
        // What follows a NUL in the line must not turn up later as a line of its own.
        EXPECT_FALSE(has(rtf, "cd\\par"));
    }
}

TEST(HelpRtf, PlainJumpNextJumpPlainAndExportMode) {
    // The same text goes through both modes. In help mode the statement puts % before the second
    // target alone, which tells Windows Help to show that jump without color and underline; the
    // third is normal again.
    const std::string text = "[~JUMP Target] [~wNextJumpPlain][~JUMP Target] [~JUMP Target]\r\n";
    {
        ScriptedMessages sink;
        RtfFixture f;
        f.addTopic("Contents", text);
        f.addTopic("Target", "t\r\n");
        ASSERT_TRUE(f.write());
        EXPECT_TRUE(has(f.rtf(), "{\\uldb Target}{\\v TARGET} {\\uldb Target}{\\v %TARGET} "
                                 "{\\uldb Target}{\\v TARGET}\\par"))
            << f.rtf();
    }
    {
        ScriptedMessages sink;
        // For export the link text keeps its underline, but the hidden targets, the footnotes and
        // the page breaks are gone, and the topics are parted by paragraphs.
        RtfFixture f(BuildMode::RtfExport);
        f.addTopic("Contents", text);
        f.addTopic("Target", "t\r\n");
        helpgen::RtfWriteOptions o;
        // The topics to export are named here, in the order wanted.
        o.exportTopics = {"Contents", "Target"};
        ASSERT_TRUE(f.write(o));
        EXPECT_TRUE(has(f.rtf(), "{\\uldb Target} {\\uldb Target} {\\uldb Target}\\par"));
        EXPECT_FALSE(has(f.rtf(), "\\footnote"));
        EXPECT_FALSE(has(f.rtf(), "\\page"));
        EXPECT_TRUE(has(f.rtf(), "}\n\\par \n\\par"));
    }
}

TEST(HelpRtf, JumpVariantsWindowsAndPopups) {
    ScriptedMessages sink;
    RtfFixture f;
    // The targets are added after the topic that jumps to them, so names must be looked up when
    // the document is written. Double underline marks a jump and single underline a popup; the
    // hidden text behind it holds the context string, with ">" before a window name.
    f.addTopic("Contents", "[~JUMPWIN small::Target] [~JUMPSHOWTEXT click {me}::Target] "
                           "[~REFSHOWBITMAPLEFT pic.bmp::Popup] [~REF Popup] [~JUMP Wintopic]\r\n");
    f.addTopic("~RtfMacros", "DefineWin small { title = \"S\" }\r\n");
    f.addTopic("Target", "t\r\n");
    f.addTopic("Popup", "p\r\n")->forcedPopup = true;
    // The topic names its window "Small" although it is defined as "small". The topic's spelling
    // is the one written, both in jumps to it and in its own > footnote.
    f.addTopic("Wintopic", "w\r\n")->editRare().jumpWin = "Small";
    ASSERT_TRUE(f.write());
    EXPECT_TRUE(has(f.rtf(),
                    "{\\uldb Target}{\\v TARGET>small} {\\uldb click \\{me\\}}{\\v TARGET} "
                    "{\\ul \\{bml pic.bmp\\}}{\\v POPUP} {\\ul Popup}{\\v POPUP} "
                    "{\\uldb Wintopic}{\\v WINTOPIC>Small}"))
        << f.rtf();
    EXPECT_TRUE(
        has(f.topicRtf("Wintopic"), ">{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 >} Small}"));
}

TEST(HelpRtf, ContextJumpsAndHelpMacros) {
    ScriptedMessages sink;
    // The warning about a file name with a path needs its answer scripted before write() is
    // called; Yes goes on with the build.
    sink.expect(msg::HlpFullPathWarning, platform::ResultYes);
    RtfFixture f;
    f.addTopic("Contents",
               "[~JUMPTOCONTEXT {ContextString=\"IDH_X\", VisibleText=\"x\", windowId=\"w\", "
               "HelpFile=\"c:\\o.hlp\"}] "
               "[~REFTOCONTEXT {ContextString=\"IDH_Y\", VisibleText=\"y\", HelpFile=\"d:o.hlp\"}] "
               "[~HELPMACRO {Macro=\"Exit()\", VisibleText=\"quit\"}]\r\n");
    ASSERT_TRUE(f.write());
    // The hidden text is put together as context string, then @ with the file, then > with the
    // window, leaving out what was not given. The backslash of the path is escaped like other
    // text, and ! marks a help macro in place of a target.
    EXPECT_TRUE(has(f.rtf(), "{\\uldb x}{\\v IDH_X@c:\\\\o.hlp>w} {\\ul y}{\\v IDH_Y@d:o.hlp} "
                             "{\\uldb quit}{\\v !Exit()}"))
        << f.rtf();
}

TEST(HelpRtf, ConditionalsSkipTextAndParagraphEnds) {
    ScriptedMessages sink;
    RtfFixture f;
    // The topic asks for "beta" in small letters, so this also covers that tags are compared
    // without regard to case.
    f.build().options.tagList = "BETA;";
    // Between "shown" and "yes" come ENDIF, IFNOTTAG, "no", ENDIF and IFTAG. With the line of
    // "yes" itself that makes six line starts in a row, which is what the long expected string
    // counts.
    f.addTopic("Contents",
               "[~IFTAG PRINT]\r\nhidden\r\n[~ELSE]\r\nshown\r\n[~ENDIF]\r\n"
               "[~IFNOTTAG beta]\r\nno\r\n[~ENDIF]\r\n[~IFTAG beta]\r\nyes\r\n[~ENDIF]\r\n");
    ASSERT_TRUE(f.write());
    const std::string t = f.topicRtf("Contents");
    EXPECT_FALSE(has(t, "hidden"));
    // The paragraph end is part of the search because the two letters alone could occur within
    // other words.
    EXPECT_FALSE(has(t, "no\\par"));
    // Statement lines write only their line prefix; skipped lines no paragraph end.
    EXPECT_TRUE(has(t, "\\plain\\sl0\\f0\\fs20 \\plain\\sl0\\f0\\fs20 \\plain\\sl0\\f0\\fs20 "
                       "shown\\par\n\\plain\\sl0\\f0\\fs20 \\plain\\sl0\\f0\\fs20 "
                       "\\plain\\sl0\\f0\\fs20 \\plain\\sl0\\f0\\fs20 \\plain\\sl0\\f0\\fs20 "
                       "\\plain\\sl0\\f0\\fs20 yes\\par\n"))
        << t;
}

TEST(HelpRtf, ListsNumbersBulletsAndIndents) {
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("Contents", "[~STARTLIST NUMERIC]\r\n[~ITEM]one\r\n[~STARTLIST]\r\n[~ITEM]\r\n"
                           "dot\r\n[~ENDLIST]\r\n[~ITEM]two\r\n[~ENDLIST]\r\nafter\r\n");
    ASSERT_TRUE(f.write());
    const std::string t = f.topicRtf("Contents");
    // A list level moves the left indent by 360 twips, and the tab stops start at the indent and
    // go on in steps of 720: 360 and 1080 here, 720 and 1440 in the inner list.
    EXPECT_TRUE(has(t, "\\pard\\li360\\ri0\\sl0\\tx360\\tx1080"));
    // The negative first-line indent hangs the number to the left of the text, and \tab brings the
    // text back to the indent. \fi0 after the paragraph ends the hanging, so following lines of
    // the item stay aligned.
    EXPECT_TRUE(has(t, "\\fi-360\n1.\n\\tab one\\par\\fi0\n")) << t;
    EXPECT_TRUE(has(t, "\\pard\\li720\\ri0\\sl0\\tx720\\tx1440"));
    // ITEM stands alone on its line here, so the bullet waits and "dot" brings its own line start
    // after the \tab. B7 is the bullet in the Symbol font, hence \f1.
    EXPECT_TRUE(has(t, "\\fi-360\n{\\f1\\'B7}\n\\tab \\plain\\sl0\\f0\\fs20 dot\\par\\fi0\n"));
    // The outer list goes on with 2 after the inner one has ended, so each level must keep its own
    // count.
    EXPECT_TRUE(has(t, "\\fi-360\n2.\n\\tab two\\par\\fi0\n"));
    EXPECT_TRUE(has(t, "\\pard\\li0\\ri0\\sl0\\tx720"));
    EXPECT_TRUE(has(t, "after\\par\n"));
}

TEST(HelpRtf, CustomBulletIsExpandedRtf) {
    ScriptedMessages sink;
    RtfFixture f;
    // The bullet is not copied as it stands: statements in it are expanded, and [~Bold x] comes
    // out as {\b x}.
    f.build().globals.listBulletRtf = "{\\f1 [~Bold x]}";
    f.addTopic("Contents", "[~STARTLIST]\r\n[~ITEM] a\r\n[~WListBulletRtf \\'95]\r\n[~ITEM] b\r\n"
                           "[~ENDLIST]\r\n");
    ASSERT_TRUE(f.write());
    const std::string t = f.topicRtf("Contents");
    EXPECT_TRUE(has(t, "\\fi-360\n{\\f1 {\\b x}}\n\\tab  a")) << t;
    // The bullet set inside the topic replaces the global one from the next item on. The second
    // blank after \tab is the author's own, written after ITEM.
    EXPECT_TRUE(has(t, "\\fi-360\n\\'95\n\\tab  b")) << t;
}

TEST(HelpRtf, BoldMacroAloneAndWithText) {
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("Contents",
               "[~Bold]x [~Bold big {deal}] [~wParaCenter]\r\n[~Button Go] [~QXNFontText t]\r\n");
    ASSERT_TRUE(f.write());
    // Without text the macro writes a bare \b that holds for what follows, until \plain on the
    // next line resets it. With text it makes a group, so the bold ends at the closing brace.
    EXPECT_TRUE(has(f.rtf(), "\\b x {\\b big \\{deal\\}} \\qc \\par\n\\plain")) << f.rtf();
    // The braces of the button are escaped, because Windows Help looks for {button ...} in the
    // text and not for an RTF group.
    EXPECT_TRUE(has(f.rtf(), "\\{button Go\\} {\\f0 t}\\par")) << f.rtf();
}

TEST(HelpRtf, LinkMacroSubstitutesPieces) {
    ScriptedMessages sink;
    RtfFixture f;
    // The pieces are asked for in reverse order and in mixed case, so the output shows that the
    // number picks the piece and that the case of the name does not matter.
    f.addTopic("~RtfMacros", "RtfLinkMacro Pop { RTFReplaceText = \"<%USERTEXT1%|%usertext0R%>\", "
                             "showUsage = \"Pop a::b\" }\r\n");
    f.addTopic("Contents", "[~Pop see::Target] [~Pop only]\r\n");
    ASSERT_TRUE(f.write());
    // "see::Target" gives piece 0 "see" and piece 1 "Target". "only" has no second piece, which
    // leaves nothing before the bar.
    EXPECT_TRUE(has(f.rtf(), "<Target|see> <|only>\\par")) << f.rtf();
}

TEST(HelpRtf, TwoFontsWithOneFaceShareTheirEntry) {
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("~RtfMacros", "RtfFont Code { FontName = \"Courier New\" }\r\n"
                             "RtfFont Mono { FontName = \"courier new\" }\r\n"
                             "RtfFont Text { FontName = \"Times New Roman\" }\r\n");
    // Changing the default font writes \deff3 in the current line, and from the next line on the
    // line start itself has \f3 in place of \f0.
    f.addTopic("Contents", "[~Code a] [~Mono b] [~Text c] [~WTempDefaultFont Mono]x\r\nnext\r\n");
    ASSERT_TRUE(f.write());
    // Faces are matched without regard to case: Mono shares the entry made for Code, in the
    // spelling of the first, and Text takes the built-in Times New Roman.
    EXPECT_TRUE(has(f.rtf(), "{\\f2\\froman Times New Roman;}{\\f3\\fmodern Courier New;}}"));
    EXPECT_FALSE(has(f.rtf(), "{\\f4"));
    EXPECT_TRUE(has(f.rtf(), "{\\f3 a} {\\f3 b} {\\f2 c} \\deff3 x")) << f.rtf();
    EXPECT_TRUE(has(f.rtf(), "\\plain\\sl0\\f3\\fs20 next")) << f.rtf();
}

TEST(HelpRtf, FolderFontModeUsesTheFolderFace) {
    ScriptedMessages sink;
    // Yes accepts the folder's face in spite of the message, so the document is written with it.
    sink.expect(msg::FontNotSuitable, platform::ResultYes);
    RtfFixture f;
    auto& h = f.folder().header();
    settings::LogFont lf;
    lf.faceName = "Dejavu Sans";
    // The font is written straight into the header's bytes at its field offset, just as a folder
    // would hold it.
    lf.toBytes(h.bytes().data() + folder::FolderHeader::TopicFont);
    h.setWord(folder::FolderHeader::FontPointSize, 12);
    h.setWord(folder::FolderHeader::TabSize, 4);
    // The two options go together: the standard font is switched off as the folder's is switched
    // on.
    f.build().options.fontStandard = false;
    f.build().options.fontFolder = true;
    f.addTopic("Contents", "x\r\n");
    ASSERT_TRUE(f.write());
    // 12 points: normal 24, title 28; four average characters of 500/1000 em.
    EXPECT_EQ(f.rtf().rfind("{\\rtf1 \\ansi\\deff2\\fs24 ", 0), 0u);
    // The folder's face takes the place of Times New Roman as \f2. Its family is not known, so it
    // is declared \fnil.
    EXPECT_TRUE(has(f.rtf(), "{\\f2\\fnil Dejavu Sans;}"));
    EXPECT_TRUE(has(f.rtf(), "{\\b\\cf1\\fs28 Contents}"));
    // Half an em at 12 points is 120 twips, and a tab size of 4 makes 480, with the next stop at
    // 960.
    EXPECT_TRUE(has(f.rtf(), "\\pard\\li0\\ri0\\sl0\\tx480\\tx960"));
    EXPECT_TRUE(has(f.rtf(), "\\plain\\sl0\\f2\\fs24 x"));
}

TEST(HelpRtf, SkipIfTagLeavesOutOrHides) {
    for (bool hide : {false, true}) {
        ScriptedMessages sink;
        RtfFixture f;
        f.build().options.tagList = "BETA;";
        f.addTopic("Contents", "c\r\n");
        helpgen::THelpDef* d = f.addTopic("Beta only", "b\r\n");
        d->editRare().skipIfTag = "beta";
        d->skipMeansHide = hide;
        d->hasHelpTopic = true;
        // The keywords are there so that a missing K footnote below means something.
        d->keywords = "one;two";
        ASSERT_TRUE(f.write());
        const std::string t = f.topicRtf("Beta only");
        // Left out, the topic has no title footnote and topicRtf returns nothing; hidden, its text
        // is found.
        EXPECT_EQ(!t.empty(), hide);
        if (hide) {
            // A hidden topic keeps its title and context string, so jumps can still reach it, but
            // it has no keywords to be found by in the index.
            EXPECT_FALSE(has(t, "K{\\footnote"));
            EXPECT_TRUE(has(t, "#{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 #} BETA_ONLY}"));
            EXPECT_TRUE(has(t, "{\\b\\cf1\\fs24 Beta only}"));
        }
    }
}

TEST(HelpRtf, FootnotesKeywordsMacrosBrowseAndLongTitle) {
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("Contents", "c\r\n");
    // The name has 128 characters, but the byte E9 takes four as \'e9 and would bring the text to
    // 130 at that point. The cut has to fall before it, since half an escape would spoil the RTF.
    const std::string longName = std::string(126, 'a') + "\xe9z";
    helpgen::THelpDef* d = f.addTopic(longName, "x\r\n");
    d->hasHelpTopic = true;
    d->editRare().macros = "CloseWindow()";
    d->browse = "b:0001";
    std::string keywords;
    // Ten keywords of 9 characters, ninety of 10 and twenty of 11, semicolons included, make 1210
    // characters, which is more than one footnote takes.
    for (int i = 0; i < 120; ++i)
        keywords += "keyword" + std::to_string(i) + ";";
    d->keywords = keywords;
    ASSERT_TRUE(f.write());
    const std::string& rtf = f.rtf();
    // The title footnote stops before an escape that would not fit.
    EXPECT_TRUE(has(rtf, "{\\fs20 $} " + std::string(126, 'a') + "}\n"));
    EXPECT_TRUE(has(rtf, "!{\\footnote \\pard\\plain \\fs20 {\\fs20 !} CloseWindow()}\n"));
    EXPECT_TRUE(has(rtf, "+{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 +} b:0001}\n"));
    // About 1200 characters of keywords: two footnotes, cut at a semicolon.
    const std::size_t first = rtf.find("{\\fs20 K} keyword0;");
    ASSERT_NE(first, std::string::npos);
    const std::size_t end = rtf.find("}\n", first);
    // The 10 taken off are the characters of the "{\fs20 K} " in front, so the keywords themselves
    // are measured.
    EXPECT_LE(end - first - 10, 1000u);
    // The next footnote must begin with a whole keyword, which shows that none was cut in two.
    EXPECT_TRUE(
        has(rtf.substr(end, 60), "}\nK{\\footnote \\pard\\plain \\fs20 {\\fs20 K} keyword"));
}

// Options whose INC writer only counts its calls.
helpgen::RtfWriteOptions countingIncWriter(int& calls) {
    helpgen::RtfWriteOptions o;
    // The counter is held by reference, so the caller's variable must live until write() has
    // returned. Returning true reports success.
    o.onContentsTopic = [&calls] {
        ++calls;
        return true;
    };
    return o;
}

TEST(HelpRtf, GeneratedContentsTopicListsTopicsAndCallsTheIncWriter) {
    ScriptedMessages sink;
    RtfFixture f;
    // No topic is called Contents, which makes the writer produce one and put it first.
    f.addTopic("First", "1\r\n");
    // The tag is set below, so this topic is left out, and the generated list must not offer a
    // jump to it.
    f.addTopic("Second", "2\r\n")->editRare().skipIfTag = "X";
    f.build().options.tagList = "X;";
    int calls = 0;
    ASSERT_TRUE(f.write(countingIncWriter(calls)));
    EXPECT_EQ(calls, 1);
    const std::size_t contents = f.rtf().find("{\\fs20 $} Contents}");
    EXPECT_LT(contents, f.rtf().find("{\\fs20 $} First}"));
    EXPECT_TRUE(has(f.rtf(), "\\tab \\plain\\f0\\fs20 {\\uldb First}{\\v FIRST} \\par\n\\page\n"));
    EXPECT_FALSE(has(f.rtf(), "{\\uldb Second}"));
}

// A generated contents topic of many topics goes out in pieces: every line
// must arrive once, in folder order, and the next topic must follow it.
TEST(HelpRtf, LongGeneratedContentsListArrivesWholeAndInOrder) {
    ScriptedMessages sink;
    RtfFixture f;
    std::string lines;
    const int topics = 3000; // about 180 KB of contents lines
    for (int i = 0; i < topics; ++i) {
        // Starting at 100000 gives all names the same length, so none is the beginning of another.
        // A contents line has 63 characters, which makes 189000 for the 3000 topics.
        const std::string name = "Topic " + std::to_string(100000 + i);
        f.addTopic(name, "t\r\n");
        lines +=
            "\\tab \\plain\\f0\\fs20 {\\uldb " + name + "}{\\v " + contextOf(name) + "} \\par\n";
    }
    ASSERT_TRUE(f.write());
    // The list is searched as one piece, so a line lost, doubled or out of place where two pieces
    // meet would break the match.
    const std::size_t at = f.rtf().find(lines);
    ASSERT_NE(at, std::string::npos);
    // The list as a whole must not be written a second time.
    EXPECT_EQ(f.rtf().find(lines, at + 1), std::string::npos);
    EXPECT_EQ(f.rtf().compare(at + lines.size(), 6, "\\page\n"), 0);
    EXPECT_TRUE(has(f.rtf(), "{\\fs20 $} Topic " + std::to_string(100000 + topics - 1) + "}"));
}

TEST(HelpRtf, GeneratedContentsListsAForcedPopupAsAPopup) {
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("~RtfMacros", "DefineWin small { title = \"S\" }\r\n");
    f.addTopic("First", "1\r\n")->editRare().jumpWin = "small";
    f.addTopic("Note", "n\r\n")->forcedPopup = true;
    // Note has a window too, but a popup does not open in one: its line has single underline and
    // no >small, unlike that of First.
    f.def("Note").editRare().jumpWin = "small";
    ASSERT_TRUE(f.write());
    EXPECT_TRUE(has(f.rtf(), "{\\uldb First}{\\v FIRST>small} \\par\n"
                             "\\tab \\plain\\f0\\fs20 {\\ul Note}{\\v NOTE} \\par\n\\page\n"))
        << f.rtf();
}

// The INC file belongs to the build, not to the contents topic: it is
// written once also when the tags leave that topic out.
TEST(HelpRtf, IncWriterRunsOnceWhetherOrNotTheContentsTopicIsWritten) {
    for (const bool leftOut : {false, true}) {
        SCOPED_TRACE(leftOut ? "contents topic left out" : "contents topic written");
        ScriptedMessages sink;
        RtfFixture f;
        f.addTopic("Contents", "c\r\n")->editRare().skipIfTag = "PRINT";
        f.addTopic("Other", "o\r\n");
        // The topic's skip tag is PRINT, so this one setting decides whether Contents is written.
        f.build().options.tagList = leftOut ? "PRINT;" : "";
        int calls = 0;
        ASSERT_TRUE(f.write(countingIncWriter(calls)));
        EXPECT_EQ(calls, 1);
        // Makes sure that the two rounds really differ in the contents topic; otherwise the count
        // of 1 would prove the same thing twice.
        EXPECT_EQ(has(f.rtf(), "{\\fs20 $} Contents}"), !leftOut);
        EXPECT_TRUE(has(f.rtf(), "{\\fs20 $} Other}"));
    }
    // A failing INC file fails the document also at its end.
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("Contents", "c\r\n")->editRare().skipIfTag = "PRINT";
    f.build().options.tagList = "PRINT;";
    helpgen::RtfWriteOptions o;
    // Contents is left out here, so the failure comes from the call made at the end of the
    // document and must still reach the result of write().
    o.onContentsTopic = [] { return false; };
    EXPECT_FALSE(f.write(o));
}

TEST(HelpRtf, IncWriterFailureFailsTheBuild) {
    ScriptedMessages sink;
    RtfFixture f;
    f.addTopic("Contents", "c\r\n");
    helpgen::RtfWriteOptions o;
    // Here the contents topic is written, so this is the failure at the usual place of the call.
    o.onContentsTopic = [] { return false; };
    EXPECT_FALSE(f.write(o));
}

} // namespace
} // namespace topicraft::testing
