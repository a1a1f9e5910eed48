#pragma once
// Line arithmetic on editor text (ANSI bytes, CR LF line ends): where a line
// begins and ends, and the indentation auto indent carries to a new line.

#include <cstddef>
#include <string>
#include <string_view>

namespace topicraft::editing::textlines {

// The start of the line holding `pos` (just behind the line feed before it).
std::size_t lineStart(std::string_view text, std::size_t pos);
// The end of the line holding `pos`, before its CR LF (or the text's end).
std::size_t lineEnd(std::string_view text, std::size_t pos);
// Just behind the line break that ends the line holding `pos`, or the text's end.
std::size_t nextLineStart(std::string_view text, std::size_t pos);

// A place in a text as an author looks for it: line and column, both from 1.
struct LineColumn {
    std::size_t line = 1;
    std::size_t column = 1;
};
// Where the topic editor's caret offset `caret` lies in the stored `text`.
// The editor counts every line end (LF, or CR LF) as two characters; an
// offset inside a line end is the end of its line.
LineColumn lineColumnOfCaret(std::string_view text, std::size_t caret);

// The blanks and tabs that lead the line holding `pos`, or, when that line
// is all blanks and tabs, the nearest line above that is not. Only a line's
// first kIndentLookAt bytes are looked at, as the original edit control's
// line buffer held no more. Empty when every line up to the first is blank.
inline constexpr std::size_t kIndentLookAt = 255;
std::string indentFor(std::string_view text, std::size_t pos);

} // namespace topicraft::editing::textlines
