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
        start = lineStart(text, start - 1);
    }
}

} // namespace topicraft::editing::textlines
