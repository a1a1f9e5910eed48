/*
 * Checks the string rules of jumps in both directions: writing statements for dropped or copied
 * topics and files, and reading the target back from the text around the caret. Nearly all of it
 * is tables of input and expected output that need no folder; the one test that parses statements
 * supplies its text and topic names from memory. Escaping ties the two directions together: a
 * closing bracket in a name is written with a backslash before it, and the reader must take that
 * backslash off again.
 */
#include "core/base/ansi.h"
#include "core/jumps/htmllink.h"
#include "core/jumps/jumpfollow.h"
#include "core/jumps/jumptext.h"
#include "core/tcml/ihelptopicnames.h"
#include "core/tcml/memorystatementsource.h"
#include "core/tcml/statementparser.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft::jumps;

// Pieces are joined by a line feed, with none after the last. In a bracketed statement the name's
// "]" is escaped, since it would otherwise end the statement early. A quoted name leaves "]" as it
// is, doubles its quotes instead and has a comma between entries. Special topics drop out without
// leaving an empty line, and a list of nothing else gives an empty text.
TEST(JumpText, DroppedTopics) {
    const std::vector<std::string> abcd = {"A", "B]C", "D"};
    const struct {
        DroppedAs kind;
        std::vector<std::string> names;
        // Matters for FolderJump alone, where the path is escaped like a name and put before "::".
        const char* folder;
        const char* text;
    } cases[] = {
        {DroppedAs::Jump, abcd, "", "[~JUMP A]\n[~JUMP B\\]C]\n[~JUMP D]"},
        {DroppedAs::Reference, abcd, "", "[~REF A]\n[~REF B\\]C]\n[~REF D]"},
        {DroppedAs::FolderJump,
         {"A", "B]C"},
         "/x/F]1.QXN",
         "[~JUMPQXN /x/F\\]1.QXN::A]\n[~JUMPQXN /x/F\\]1.QXN::B\\]C]"},
        {DroppedAs::QuotedName, abcd, "", "\"A\",\n\"B]C\",\n\"D\""},
        {DroppedAs::QuotedName, {"say \"hi\""}, "", "\"say \"\"hi\"\"\""},
        // Special topics are never the target of a statement.
        {DroppedAs::Jump,
         {"~~JumpFile Link to x", "A", "~helpattributes 2", "~RtfMacros", "~StartupHelpMacros",
          "~HpjReplaceSection x", "~HpjAddToSection y", "~CNTFileContents", "D"},
         "",
         "[~JUMP A]\n[~JUMP D]"},
        {DroppedAs::QuotedName, {"~~X", "A"}, "", "\"A\""},
        {DroppedAs::Jump, {"~~X"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(droppedTopicsText(c.kind, c.names, c.folder), c.text);
    }
}

// Sends names with quotes and backslashes through the writer and then through the real statement
// parser, so the two can't drift apart in how they treat a quote.
TEST(JumpText, QuotedNamesReadBackAsTheNamesInStatements) {
    const std::vector<std::string> names = {"Plain", "say \"hi\"", "\"", "back\\slash \\\""};
    // Answers the parser's question whether a topic exists from the list of names, without regard
    // to case. It holds just a pointer, which must be set before parsing starts.
    struct Names : topicraft::tcml::IHelpTopicNames {
        const std::vector<std::string>* all;
        bool isHelpTopicName(std::string_view n) const override {
            for (const std::string& a : *all)
                if (topicraft::ansi::equalNoCase(a, n))
                    return true;
            return false;
        }
    } folder;
    folder.all = &names;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        topicraft::testing::ScriptedMessages sink;
        // For the name say "hi" this makes the statement HelpTopic "say ""hi""" { }.
        const std::string text =
            "HelpTopic " + droppedTopicsText(DroppedAs::QuotedName, {name}) + " { }\r\n";
        topicraft::tcml::MemoryStatementSource source(text);
        topicraft::tcml::StatementParser parser;
        // Locating comes first: lookupLocated then asks the same parser for what this call found.
        EXPECT_TRUE(parser.locateHelpTopic(source, "~HelpAttributes", folder, name));
        EXPECT_TRUE(parser.lookupLocated(name)) << text;
    }
}

// The two answers are independent. An ordinary topic asks but takes no quoted names, the
// attributes, macro and project topics do both, and the contents topics do neither. The special
// names count without regard to case and with more text after them.
TEST(JumpText, WhichTopicsTakeQuotedNamesAndWhichAsk) {
    const struct {
        const char* topic;
        bool quoted;
        bool asks;
    } cases[] = {
        {"Intro", false, true},
        {"~HelpAttributes", true, true},
        {"~HELPATTRIBUTES 2", true, true},
        {"~RtfMacros", true, true},
        {"~StartupHelpMacros", true, true},
        {"~HpjReplaceSection OPTIONS", true, true},
        {"~HpjAddToSection WINDOWS", true, true},
        {"~CNTFileContents", false, false},
        {"~cntfilecontents 2", false, false},
        {"~~Notes", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(takesQuotedNames(c.topic), c.quoted);
        EXPECT_EQ(asksJumpOrReference(c.topic), c.asks);
    }
}

TEST(JumpText, EscapedArgumentsStayWithinTheirLimit) {
    EXPECT_EQ(escapeArgument("a]b]"), "a\\]b\\]");
    // Only a backslash before "]" is removed. The one before "d" stays, so paths with backslashes
    // survive.
    EXPECT_EQ(unescapeArgument("a\\]b\\]c\\d"), "a]b]c\\d");
    EXPECT_EQ(escapeArgument(std::string(2000, 'x')).size(), kMaxEscapedArgument);
    // An escape is never cut in half: the bracket that would not fit goes whole.
    const std::string tail = escapeArgument(std::string(1021, 'x') + "]");
    // Escaped in full this would be 1021 + 2 = 1023 characters, over the limit. Keeping the
    // backslash alone would make it escape the bracket that closes the statement.
    EXPECT_EQ(tail, std::string(1021, 'x'));
}

TEST(JumpText, DroppedFiles) {
    EXPECT_EQ(droppedFilesText({"/d/a.txt", "/d/b]c.doc"}),
              "[~JUMPFILE /d/a.txt]\n[~JUMPFILE /d/b\\]c.doc]");
    // No files give no text, not an empty statement.
    EXPECT_EQ(droppedFilesText({}), "");
}

// A single name comes without a line break, while with two or more each line has one, the last
// included. Breaks here are CR LF, unlike the line feeds of dropped text. The bare name is not
// escaped, because no bracket closes it.
TEST(JumpText, ClipboardPieces) {
    const struct {
        ClipboardPiece kind;
        std::vector<std::string> names;
        const char* text;
    } cases[] = {
        {ClipboardPiece::Name, {"a]b"}, "a]b"},
        {ClipboardPiece::Jump, {"a]b"}, "[~JUMP a\\]b]"},
        {ClipboardPiece::Reference, {"a]b"}, "[~REF a\\]b]"},
        {ClipboardPiece::Name, {"A", "B"}, "A\r\nB\r\n"},
        {ClipboardPiece::Jump, {"A", "B"}, "[~JUMP A]\r\n[~JUMP B]\r\n"},
        {ClipboardPiece::Reference, {"A", "B"}, "[~REF A]\r\n[~REF B]\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(clipboardText(c.kind, c.names), c.text);
    }
}

// Follows the caret to the statement around it. A topic jump loses any file before "::" and gives
// nothing if no name is left after it, whereas an outside target keeps its whole argument.
// ~JUMPTXT also gets a window name added at its end.
TEST(JumpFollow, StatementUnderTheCaret) {
    using K = JumpTarget::Kind;
    // One length for two limits: 256 characters are too many for a topic name but still fine for a
    // file.
    const std::string longName(256, 'n');
    const struct {
        std::string text;
        std::string caretBefore; // the caret stands before the first occurrence of this
        std::optional<JumpTarget> target;
    } cases[] = {
        {"See [~JUMP Intro] now", "Intro", JumpTarget{K::Topic, "Intro"}},
        {"See [~JUMP Intro] now", "] now", JumpTarget{K::Topic, "Intro"}},
        // The caret before the bracket, or after the closing one, is outside.
        {"See [~JUMP Intro] now", "[~JUMP", std::nullopt},
        {"See [~JUMP Intro] now", " now", std::nullopt},
        {"[~REF B\\]C] x", "C]", JumpTarget{K::Topic, "B]C"}},
        {"[~jump other.hlp::Far] x", "Far", JumpTarget{K::Topic, "Far"}},
        {"[~JUMP x::] x", "x::", std::nullopt},
        {"[~JUMPQXN /d/F.QXN::Intro]", "Intro", JumpTarget{K::Outside, "/d/F.QXN::Intro"}},
        {"[~JUMPFILE doc\\]1.pdf]", "doc", JumpTarget{K::Outside, "doc]1.pdf"}},
        {"[~JUMPTXT notes.txt]", "notes", JumpTarget{K::Outside, "notes.txt::OPENTXTWIN"}},
        // Statements the editor does not follow.
        {"[~JUMPTO Intro]", "Intro", std::nullopt},
        {"[~REFTO Intro]", "Intro", std::nullopt},
        {"[~BOLD Intro]", "Intro", std::nullopt},
        {"[~JUMP " + longName + "]", "nnn", std::nullopt},
        {"[~JUMPFILE " + longName + "]", "nnn", JumpTarget{K::Outside, longName}},
        // The statement must close on the caret's line.
        {"[~JUMP Intro\r\n] x", "Intro", std::nullopt},
        {"first\r\n[~JUMP Two] x", "Two", JumpTarget{K::Topic, "Two"}},
        // The nearest statement that reaches the caret, past a closed one.
        {"[~JUMP A] [~REF B]", "B]", JumpTarget{K::Topic, "B"}},
        {"[~IFTAG x [~JUMP Inner] y]", "Inner", JumpTarget{K::Topic, "Inner"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " | " + c.caretBefore);
        // In "See [~JUMP Intro] now" the search for "Intro" gives caret 11, and "] now" gives 16,
        // the last position that still counts as inside.
        const std::size_t caret = c.text.find(c.caretBefore);
        // A mistyped row would otherwise hand npos to jumpAt as the caret.
        ASSERT_NE(caret, std::string::npos);
        EXPECT_EQ(jumpAt(c.text, caret), c.target);
    }
}

// The name's beginning tells the kind of link, and the first line of the text, trimmed of blanks,
// is the target. A blank first line gives nothing, even with a path on the second.
TEST(JumpFollow, LinkTopicTargets) {
    const struct {
        const char* name;
        const char* content;
        std::optional<std::string> target;
    } cases[] = {
        {"~~JumpFile Link to a.doc", "  /d/a.doc \r\n\r\nPut your comments", "/d/a.doc"},
        {"~~JumpQxn Link to F.QXN::Intro", "/d/F.QXN::Intro\r\nx", "/d/F.QXN::Intro"},
        {"~~JUMPTXT notes", "/d/notes.txt", "/d/notes.txt::OPENTXTWIN"},
        {"~~JumpFile Link to a.doc", " \r\n/d/a.doc", std::nullopt},
        {"~~JumpFile Link to a.doc", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linkTopicTarget(c.name, c.content), c.target);
    }
    EXPECT_TRUE(isLinkTopicName("~~jumpfile Link to x"));
    EXPECT_TRUE(isLinkTopicName("~~JUMPQXN x"));
    // The word after "~~" must end there: without the space this is an ordinary topic name.
    EXPECT_FALSE(isLinkTopicName("~~JumpFileLink"));
    EXPECT_FALSE(isLinkTopicName("Intro"));
}

// The caret may stand anywhere in the quoted value, and the whole value comes back. Only href and
// src count, and only as complete attribute names, so "xhref" is refused. The closing quote has to
// be on the caret's line.
TEST(HtmlLink, TheValueUnderTheCaret) {
    const struct {
        std::string text;
        std::string caretBefore;
        std::optional<std::string> link;
    } cases[] = {
        {"<a href=\"page.htm#top\">x</a>", "page", "page.htm#top"},
        {"<a href=\"page.htm#top\">x</a>", "#top", "page.htm#top"},
        {"<A HREF = \"b.htm\">", "b.htm", "b.htm"},
        {"<img src=\"pic.gif\">", "pic", "pic.gif"},
        {"<a href=\"#anchor\">", "anchor", "#anchor"},
        // Other attributes, text outside quotes, a value that ends on another line.
        {"<a title=\"b.htm\">", "b.htm", std::nullopt},
        {"<a xhref=\"b.htm\">", "b.htm", std::nullopt},
        {"<p>href=b.htm</p>", "b.htm", std::nullopt},
        {"<a href=\"b.htm\r\n\">", "b.htm", std::nullopt},
        {"<a href=\"b.htm\">\r\n\"next\"", "next", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " | " + c.caretBefore);
        const std::size_t caret = c.text.find(c.caretBefore);
        ASSERT_NE(caret, std::string::npos);
        // One further than the text found, so the caret is inside the value and not right behind
        // its opening quote: for "page" at 9 the call gets 10.
        EXPECT_EQ(htmlLinkAt(c.text, caret + 1), c.link);
    }
}

TEST(HtmlLink, FileAndAnchor) {
    const struct {
        const char* link;
        // The file comes first, then the anchor without its "#". An empty file means the link has
        // an anchor alone, and where the "#" does not count as an anchor it stays in the file
        // part.
        HtmlLinkParts parts;
    } cases[] = {
        {"#top", {"", "top"}},
        {"page.htm#top", {"page.htm", "top"}},
        {"dir/Page.HTML#a", {"dir/Page.HTML", "a"}},
        {"page.htm", {"page.htm", ""}},
        // Only an HTML page has anchors.
        {"doc.pdf#page=2", {"doc.pdf#page=2", ""}},
        {"http://example.com/a.htm#x", {"http://example.com/a.htm", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(splitHtmlLink(c.link), c.parts);
    }
}
