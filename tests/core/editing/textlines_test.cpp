#include "core/editing/textlines.h"

#include <gtest/gtest.h>

using namespace topicraft::editing::textlines;

TEST(TextLines, CaretOffsetsBecomeLinesAndColumnsWithLineEndsCountedTwice) {
    const struct {
        const char* text;
        std::size_t caret, line, column;
    } cases[] = {
        {"abc", 0, 1, 1},
        {"abc", 2, 1, 3},
        {"ab\r\ncd\r\nef", 4, 2, 1}, // behind the first CR LF
        {"ab\r\ncd\r\nef", 9, 3, 2}, // second line end counted as two too
        {"ab\ncd\nef", 4, 2, 1},     // a bare LF is two for the editor as well
        {"ab\ncd\nef", 9, 3, 2},
        {"ab\r\ncd", 3, 1, 3},        // inside a line end: the end of its line
        {"ab\r\n\r\n\r\nx", 8, 4, 1}, // empty lines count
        {"a\rb\r\nc", 3, 1, 4},       // a CR alone ends no line
        {"ab\r\n", 4, 2, 1},          // behind the last line end
        {"ab", 10, 1, 3},             // beyond the text: its end
        {"", 0, 1, 1},
    };
    for (const auto& c : cases) {
        const LineColumn at = lineColumnOfCaret(c.text, c.caret);
        EXPECT_EQ(at.line, c.line) << c.text << " @" << c.caret;
        EXPECT_EQ(at.column, c.column) << c.text << " @" << c.caret;
    }
}
