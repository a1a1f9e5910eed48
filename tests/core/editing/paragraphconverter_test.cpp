/*
 * Checks how hard-wrapped lines are joined into paragraphs, first on ParagraphConverter alone and
 * then through EditText on a selection. Blank lines, indented lines and lines starting with '-'
 * keep their break, and text between "-~" marks is copied untouched. Long runs of blanks and
 * oversized paragraphs raise a question; answering No gives an empty result, and the editor then
 * leaves its text alone.
 */
#include "core/editing/edittext.h"
#include "core/editing/paragraphconverter.h"
#include "scriptedmessages.h"
#include "stringbuffer.h"

#include <gtest/gtest.h>

namespace topicraft::editing {
namespace {

using testing::ScriptedMessages;
using testing::StringBuffer;

std::optional<std::string> convert(std::string_view text, bool limit = false) {
    // The second argument is the callback that shows a run of blanks; it is empty here, since
    // these texts raise no question about blanks.
    return ParagraphConverter(limit, {}).convert(text);
}

TEST(ParagraphConverterTest, JoinsLinesAndKeepsParagraphBreaks) {
    struct Case {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"a\r\nb\r\n\r\nc", "a b\r\n\r\nc"},
        {"first\r\n- item", "first\r\n- item"},          // a line starting with '-'
        {"one\r\n  two\r\nthree", "one\r\n  two three"}, // an indented line starts a paragraph
        {"  lead\r\ning", "  lead ing"},                 // leading blanks of the selection kept
        {"a  b", "a b"},                                 // two blanks are no embedded run
        {"end\r\n", "end\r\n"},                          // one final line break is kept
        {"end\r\n\r\n", "end\r\n\r\n"},
        {"x\r\n-~keep  this\r\n  as is\r\n-~ done\r\nnow",
         "x\r\n-~keep  this\r\n  as is\r\n-~ done now"},
        {"open -~kept\r\nline\r\n-~\r\nmore", "open -~kept\r\nline\r\n-~ more"},
        {"-~never closed\r\n  x   y", "-~never closed\r\n  x   y"},
    };
    // In the case with "keep  this" the first mark starts a line with '-', so the break before it
    // stays. Up to the second mark the double blank and the indent are kept; behind it joining
    // resumes and gives "done now". A mark that is never closed protects the text to its end.
    for (const Case& c : cases) {
        std::optional<std::string> out = convert(c.in);
        ASSERT_TRUE(out) << c.in;
        EXPECT_EQ(*out, c.out) << c.in;
    }
}

TEST(ParagraphConverterTest, EmbeddedRunsAreShownAndAskedAboutOnce) {
    std::vector<std::pair<std::size_t, std::size_t>> shown;
    ParagraphConverter converter(
        false, [&](std::size_t offset, std::size_t length) { shown.emplace_back(offset, length); });
    {
        ScriptedMessages script;
        script.expect(msg::TrimEmbeddedBlanks, platform::ResultYes);
        // The first run is shown, at offset 1 with length 3, and its answer holds for the tab and
        // the twenty blanks as well.
        EXPECT_EQ(converter.convert("a   b\tc" + std::string(20, ' ') + "d"), "a b c d");
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(std::size_t{1}, std::size_t{3}));

    ScriptedMessages script;
    // The answer lasts for one convert() call only, so the same converter asks again.
    script.expect(msg::TrimEmbeddedBlanks, platform::ResultYes);
    converter.convert("x" + std::string(20, ' ') + "y");
    EXPECT_EQ(shown.back().second, 10u) << "a long run is shown by its first ten bytes";
}

TEST(ParagraphConverterTest, ForcedBreakOnlyWhereParagraphsAreLimited) {
    std::string text;
    for (int i = 0; i < 1100; ++i)
        text += "word\r\n"; // 1100 words: 5499 bytes joined
    text += text;           // over 7168 once joined

    std::optional<std::string> free = convert(text, false);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->find("FORCED"), std::string::npos);

    {
        ScriptedMessages script;
        script.expect(msg::ParagraphNear8K, platform::ResultYes);
        std::optional<std::string> limited = convert(text, true);
        ASSERT_TRUE(limited);
        const std::size_t mark = limited->find("\r\n\r\n***FORCED PARA-BREAK*** word");
        ASSERT_NE(mark, std::string::npos);
        // The break waits for the end of a word. A word and its blank take 5 bytes, so it falls
        // less than 5 bytes behind the threshold.
        EXPECT_GE(mark, ParagraphConverter::kForcedBreakSize);
        EXPECT_LT(mark, ParagraphConverter::kForcedBreakSize + 5);
    }
    ScriptedMessages script;
    script.expect(msg::ParagraphNear8K, platform::ResultNo);
    EXPECT_FALSE(convert(text, true));
}

TEST(ParagraphConverterTest, EditorConvertsTheSelectionAsOneUndoableInsertion) {
    StringBuffer buffer("head\r\na\r\nb\r\ntail");
    EditText edit(buffer);
    buffer.setSelection(6, 12); // "a\r\nb\r\n"
    EXPECT_TRUE(edit.convertIntoParagraph(true));
    EXPECT_EQ(buffer.text(), "head\r\na b\r\ntail");
    EXPECT_EQ(buffer.selectionStart(), 6u);
    // Six selected bytes became the five of "a b\r\n", and the result is selected again, from 6 to
    // 11.
    EXPECT_EQ(buffer.selectionEnd(), 11u);
    edit.undo();
    EXPECT_EQ(buffer.text(), "head\r\na\r\nb\r\ntail");
}

TEST(ParagraphConverterTest, AnswerNoLeavesTheTextUnchanged) {
    StringBuffer buffer("a\r\nb   c");
    EditText edit(buffer);
    buffer.setSelection(0, buffer.length());
    {
        ScriptedMessages script;
        script.expect(msg::NotWordWrapped, platform::ResultNo);
        EXPECT_FALSE(edit.convertIntoParagraph(false));
    }
    {
        ScriptedMessages script;
        // Two questions come in turn, and No to the second must still stop the conversion after
        // Yes to the first.
        script.expect(msg::NotWordWrapped, platform::ResultYes);
        script.expect(msg::TrimEmbeddedBlanks, platform::ResultNo);
        EXPECT_FALSE(edit.convertIntoParagraph(false));
        EXPECT_EQ(script.recorded()[0].caption, MessageService::warningCaption());
    }
    EXPECT_EQ(buffer.text(), "a\r\nb   c");
    EXPECT_EQ(buffer.selectionEnd(), buffer.length()) << "the selection is given back";
    // The flag shows that the text was not changed and then put back.
    EXPECT_FALSE(buffer.modified());
}

} // namespace
} // namespace topicraft::editing
