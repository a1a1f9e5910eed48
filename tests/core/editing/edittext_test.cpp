/*
 * Exercises EditText, the editing rules laid over a plain text buffer: indenting on Enter,
 * deleting lines, inserting dates, converting case, counting words and keeping the text below a
 * size limit. Much of it is about undo. EditText remembers its own last insertion and undoes it by
 * swapping old and new text; once that record no longer fits the text, undo goes to the buffer's
 * own undo, which StringBuffer counts in platformUndos. The tests therefore check both the text
 * and which of the two undos did the work.
 */
#include "core/editing/edittext.h"
#include "scriptedmessages.h"
#include "stringbuffer.h"

#include <gtest/gtest.h>

namespace topicraft::editing {
namespace {

using testing::ScriptedMessages;
using testing::StringBuffer;

// A fixed moment (March 2026): the inserted texts are compared with the
// clock's own, so the time zone does not matter.
datetime::DateTimeText fixedClock() {
    return datetime::DateTimeText([] { return std::time_t{1772701620}; });
}

// In the fourth case the caret line holds three blanks and the line above it a tab. Both are blank
// and are passed over, so the indent is the two blanks in front of "a". In the first case the tab
// and two blanks before "abc" are copied as they are, not turned into columns.
TEST(EditTextTest, EnterCarriesTheIndentOfTheNearestNonBlankLine) {
    struct Case {
        const char* text;
        std::size_t caret;
        bool autoIndent;
        const char* expected;
    } cases[] = {
        {"\t  abc", 6, true, "\t  abc\r\n\t  "},
        {"\t  abc", 0, true, "\r\n\t  abc"},                      // column 0: unchanged Enter
        {"\t  abc", 6, false, "\t  abc\r\n"},                     // auto indent off
        {"  a\r\n\t\r\n   ", 11, true, "  a\r\n\t\r\n   \r\n  "}, // blank lines looked past
        {" \r\n\t", 4, true, " \r\n\t\r\n"},                      // blank up to the first line
        {"  abc", 3, true, "  a\r\n  bc"},                        // the line is split, indent kept
    };
    for (const Case& c : cases) {
        StringBuffer buffer(c.text);
        EditText edit(buffer, {.autoIndent = c.autoIndent});
        buffer.setSelection(c.caret, c.caret);
        EXPECT_TRUE(edit.enterKey());
        EXPECT_EQ(buffer.text(), c.expected) << c.text << " at " << c.caret;
    }
}

TEST(EditTextTest, IndentLooksAtTheFirst255BytesOfALine) {
    StringBuffer buffer("x\r\n" + std::string(255, ' ') + "y");
    EditText edit(buffer, {.autoIndent = true});
    // The 255 bytes looked at are all blanks and the y behind them is not seen, so the line counts
    // as blank. The search goes on to "x", which has no indent, and Enter adds nothing but the
    // line break.
    buffer.setSelection(buffer.length(), buffer.length());
    edit.enterKey();
    EXPECT_EQ(buffer.text().substr(buffer.length() - 2), "\r\n") << "took the 255 blanks";
}

// A line normally goes with the break behind it, and the caret lands at the start of the line that
// moves up: offset 5 in the first case. The last line has no such break, so the one in front of it
// goes instead.
TEST(EditTextTest, LineDeleteRemovesTheCaretLineWithItsBreak) {
    struct Case {
        const char* text;
        std::size_t caret;
        const char* expected;
        std::size_t caretAfter;
    } cases[] = {
        {"one\r\ntwo\r\nthree", 6, "one\r\nthree", 5},
        {"one\r\ntwo\r\nthree", 1, "two\r\nthree", 0},
        {"one\r\ntwo\r\nthree", 12, "one\r\ntwo", 5}, // last line: caret to the previous one
        {"one\r\n", 5, "one", 0},                     // the empty last line
        {"only", 2, "", 0},
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        StringBuffer buffer(c.text);
        EditText edit(buffer);
        buffer.setSelection(c.caret, c.caret);
        edit.deleteLine();
        EXPECT_EQ(buffer.text(), c.expected) << c.text << " at " << c.caret;
        EXPECT_EQ(buffer.caret(), c.caretAfter) << c.text << " at " << c.caret;
    }
}

TEST(EditTextTest, UndoAfterInsertDateSwapsTheDateOutAndBackIn) {
    const datetime::DateTimeText clock = fixedClock();
    const std::string date = clock.insertDate(datetime::DateForm::Short);
    ASSERT_FALSE(date.empty());

    StringBuffer buffer("Dear old friend");
    EditText edit(buffer);
    buffer.setSelection(5, 8); // "old" is replaced by the date
    edit.insertDate(clock, false);
    EXPECT_EQ(buffer.text(), "Dear " + date + " friend");

    edit.undo();
    EXPECT_EQ(buffer.text(), "Dear old friend");
    // Undo also brings back the selection the date had replaced. The second undo then works as a
    // redo, and platformUndos stays 0 because neither step used the buffer's own undo.
    EXPECT_EQ(buffer.selectionStart(), 5u);
    EXPECT_EQ(buffer.selectionEnd(), 8u);
    edit.undo();
    EXPECT_EQ(buffer.text(), "Dear " + date + " friend");
    EXPECT_EQ(buffer.platformUndos, 0);
}

TEST(EditTextTest, InsertDateTimeIsOneUndoStep) {
    const datetime::DateTimeText clock = fixedClock();
    StringBuffer buffer("at ");
    EditText edit(buffer);
    buffer.setSelection(3, 3);
    // Date and time go in as a single insertion. Were they two, the one undo below would leave the
    // date standing.
    edit.insertDateTime(clock, true, false);
    EXPECT_EQ(buffer.text(), "at " + clock.insertDateTime(datetime::DateForm::Long, false));
    edit.undo();
    EXPECT_EQ(buffer.text(), "at ");
}

TEST(EditTextTest, AChangeAfterAnInsertionLeavesUndoToTheControl) {
    StringBuffer buffer("abc");
    EditText edit(buffer);
    buffer.setSelection(3, 3);
    edit.insert("XYZ");
    buffer.setSelection(0, 0);
    // type() goes straight to the buffer, past EditText. XYZ was inserted at 3 to 6 and now lies
    // at 5 to 8, so the remembered range is stale.
    buffer.type("12"); // shifts the inserted range: swapping it back would hit other bytes
    EXPECT_FALSE(edit.programUndoPossible());
    edit.undo();
    EXPECT_EQ(buffer.platformUndos, 1);
    // The buffer's single step takes back "12" and leaves the earlier insertion alone.
    EXPECT_EQ(buffer.text(), "abcXYZ");
}

TEST(EditTextTest, ForgottenUndoGoesToTheControl) {
    StringBuffer buffer("abc");
    EditText edit(buffer);
    edit.insert("X");
    edit.forgetUndo(); // a Cut or Paste
    EXPECT_FALSE(edit.programUndoPossible());
    edit.undo();
    EXPECT_EQ(buffer.platformUndos, 1);
}

TEST(EditTextTest, LineByLineInsertionIndentsEveryLine) {
    StringBuffer buffer("    x\r\nrest");
    EditText edit(buffer, {.autoIndent = true});
    buffer.setSelection(5, 5);
    // Each line break acts like Enter and repeats the four blanks of the first line. The bare \n
    // after b comes out as \r\n, and the final break leaves an indented empty line in front of
    // "rest". One undo removes all of it.
    ASSERT_TRUE(edit.insert("a\r\nb\nc\r\n", true));
    EXPECT_EQ(buffer.text(), "    xa\r\n    b\r\n    c\r\n    \r\nrest");
    edit.undo();
    EXPECT_EQ(buffer.text(), "    x\r\nrest");
}

TEST(EditTextTest, TheTextStaysBelowTheLimit) {
    StringBuffer buffer(std::string(EditText::kTextLimit - 3, 'a'));
    EditText edit(buffer);
    buffer.setSelection(0, 0);
    {
        ScriptedMessages script;
        // Three more bytes would reach kTextLimit exactly, and the length has to stay below it. A
        // refused insertion changes nothing and leaves nothing to undo.
        script.expect(msg::TextTooLarge);
        EXPECT_FALSE(edit.insert("xyz"));
        EXPECT_EQ(buffer.length(), EditText::kTextLimit - 3);
        EXPECT_FALSE(edit.programUndoPossible());
    }
    EXPECT_TRUE(edit.insert("xy")); // 32766 bytes fit
    EXPECT_EQ(buffer.length(), EditText::kTextLimit - 1);
    ScriptedMessages script;
    script.expect(msg::TextTooLarge);
    // One byte is left, but a line break needs two.
    EXPECT_FALSE(edit.enterKey());
    EXPECT_TRUE(edit.acceptsChange(2, 2)); // a replacement that keeps the size
}

TEST(EditTextTest, CaseConversionUsesTheAnsiTableAndCanBeUndone) {
    StringBuffer buffer("x caf\xe9 \xc6ON y");
    EditText edit(buffer);
    buffer.setSelection(2, 11);
    edit.toUpperCase();
    // The accented letter is converted as well, 0xE9 to 0xC9, while 0xC6 is already a capital and
    // stays.
    EXPECT_EQ(buffer.text(), "x CAF\xc9 \xc6ON y");
    buffer.setSelection(2, 11);
    edit.toLowerCase();
    EXPECT_EQ(buffer.text(), "x caf\xe9 \xe6on y");
    // Only the latest conversion is taken back; the upper-case text is what it had started from.
    edit.undo();
    EXPECT_EQ(buffer.text(), "x CAF\xc9 \xc6ON y");

    buffer.setSelection(4, 4);
    const std::uint64_t before = buffer.revision();
    edit.toUpperCase(); // nothing selected: nothing happens
    // The revision would move even if the same bytes were written back, so an equal value shows
    // that the buffer was not touched.
    EXPECT_EQ(buffer.revision(), before);
}

TEST(EditTextTest, MenuStateFollowsSelectionTextAndUndo) {
    StringBuffer buffer;
    EditText edit(buffer);
    // The argument decides about paste alone; the other states come from the text, the selection
    // and the undo record.
    EditMenuState empty = edit.menuState(false);
    EXPECT_FALSE(empty.paste || empty.selectionCommands || empty.undo || empty.wholeTextCommands);

    edit.insert("hello");
    buffer.setSelection(1, 3);
    EditMenuState state = edit.menuState(true);
    EXPECT_TRUE(state.paste && state.selectionCommands && state.undo && state.wholeTextCommands);
}

TEST(EditTextTest, ClearAllAndDeleteForgetTheProgramUndo) {
    StringBuffer buffer("abc");
    EditText edit(buffer);
    buffer.setSelection(3, 3);
    edit.insert("d");
    buffer.setSelection(0, 1);
    // The inserted d has moved from 3 to 2 here, so the old undo record would hit the wrong place.
    edit.deleteSelection();
    EXPECT_EQ(buffer.text(), "bcd");
    EXPECT_FALSE(edit.programUndoPossible());
    edit.insert("x");
    edit.clearAll();
    EXPECT_EQ(buffer.text(), "");
    EXPECT_FALSE(edit.programUndoPossible());
}

TEST(EditTextTest, ProgrammaticSelectionsScrollUnlessTryFix2) {
    StringBuffer buffer("abc\r\ndef");
    EditText edit(buffer);
    edit.selectAll();
    EXPECT_EQ(buffer.selectionEnd(), buffer.length());
    EXPECT_EQ(buffer.scrollRequests, 1);
    edit.setNoScrollAfterSelect(true);
    edit.select(0, 1);
    EXPECT_EQ(buffer.scrollRequests, 1);
}

TEST(EditTextTest, WordCountShowsMessage203) {
    StringBuffer buffer("don't stop\r\nnow");
    EditText edit(buffer);
    ScriptedMessages script;
    script.expect(msg::WordCounts);
    edit.showWordCount();
    ASSERT_EQ(script.recorded().size(), 1u);
    // A line break counts as one character: 10 for "don't stop", 1 for the break and 3 for "now"
    // make 14. The apostrophe does not split a word.
    EXPECT_EQ(
        script.recorded()[0].text,
        MessageService::toBoxText("Total number of words = 3\nTotal size in characters = 14"));
}

} // namespace
} // namespace topicraft::editing
