/*
 * Finds line boundaries by scanning bytes, and builds the caret conversion and the auto indent on
 * those scans. lineStart looks back for a line feed alone, while lineEnd stops at a CR or an LF,
 * whichever comes first. Both clamp a position past the end to the text's size.
 */
#include "core/editing/textlines.h"

#include <algorithm>

namespace topicraft::editing::textlines {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::size_t lineStart(std::string_view text, std::size_t pos) {
    pos = std::min(pos, text.size());
    while (pos > 0 && text[pos - 1] != '\n')
        --pos;
    return pos;
}

std::size_t lineEnd(std::string_view text, std::size_t pos) {
    pos = std::min(pos, text.size());
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
    return pos;
}

std::size_t nextLineStart(std::string_view text, std::size_t pos) {
    pos = lineEnd(text, pos);
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return pos;
}

LineColumn lineColumnOfCaret(std::string_view text, std::size_t caret) {
    constexpr std::size_t kLineEnd = 2;
    LineColumn at;
    std::size_t counted = 0; // caret positions before the current line
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (lf != std::string_view::npos && end > start && text[end - 1] == '\r')
            --end;
        const std::size_t length = end - start;
        if (lf == std::string_view::npos || caret < counted + length + kLineEnd) {
            at.column = 1 + std::min(caret - counted, length);
            return at;
        }
        counted += length + kLineEnd;
        start = lf + 1;
        ++at.line;
    }
}

std::string indentFor(std::string_view text, std::size_t pos) {
    std::size_t start = lineStart(text, pos);
    for (;;) {
        const std::size_t end = std::min(lineEnd(text, start), start + kIndentLookAt);
        std::size_t lead = start;
        while (lead < end && isBlank(text[lead]))
            ++lead;
        if (lead < end)
            return std::string(text.substr(start, lead - start));
        if (start == 0)
            return {};
        // start - 1 is the line feed ending the line above, so this steps up exactly one line.
        start = lineStart(text, start - 1);
    }
}

} // namespace topicraft::editing::textlines
