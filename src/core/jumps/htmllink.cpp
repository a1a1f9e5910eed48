/*
 * A link is recognised by walking backwards from the caret, without parsing any tags: opening
 * quote, blanks, equals sign, blanks, attribute name. Only then is the closing quote looked for,
 * going forwards. Splitting a value into page and anchor is a separate step that needs no
 * surrounding text.
 */
#include "core/jumps/htmllink.h"

#include "core/base/ansi.h"

#include <cctype>

namespace topicraft::jumps {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isNameChar(char c) {
    // std::isalnum is undefined for negative values, which a plain char above 127 may have.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '_';
}

} // namespace

std::optional<std::string> htmlLinkAt(std::string_view text, std::size_t caret) {
    if (caret > text.size())
        return std::nullopt;
    std::size_t start = caret;
    while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r')
        --start;
    // The quote that opens the value: the nearest one before the caret.
    std::size_t quote = caret;
    // Stops just after a quote. A caret behind a finished value finds its closing quote here, and
    // the test for "=" then turns it down.
    while (quote > start && text[quote - 1] != '"')
        --quote;
    if (quote == start)
        return std::nullopt;
    const std::size_t open = quote - 1;
    std::size_t i = open;
    while (i > start && isBlank(text[i - 1]))
        --i;
    if (i == start || text[i - 1] != '=')
        return std::nullopt;
    --i;
    while (i > start && isBlank(text[i - 1]))
        --i;
    const std::size_t nameEnd = i;
    while (i > start && isNameChar(text[i - 1]))
        --i;
    const std::string_view name = text.substr(i, nameEnd - i);
    if (!ansi::equalNoCase(name, "HREF") && !ansi::equalNoCase(name, "SRC"))
        return std::nullopt;
    // No quote or line break lies between the opening quote and the caret, so the one found is at
    // or after the caret. A line break first means the value is not closed on its line.
    const std::size_t close = text.find_first_of("\"\r\n", open + 1);
    if (close == std::string_view::npos || text[close] != '"')
        return std::nullopt;
    return std::string(text.substr(open + 1, close - open - 1));
}

// "a.htm#top" gives "a.htm" and "top", while "notes.txt#1" stays whole as a file name, since "#"
// is a legal character there.
HtmlLinkParts splitHtmlLink(std::string_view link) {
    if (!link.empty() && link.front() == '#')
        return {{}, std::string(link.substr(1))};
    const std::size_t hash = link.find('#');
    if (hash != std::string_view::npos) {
        const std::string_view page = link.substr(0, hash);
        if (ansi::endsWithNoCase(page, ".HTM") || ansi::endsWithNoCase(page, ".HTML"))
            return {std::string(page), std::string(link.substr(hash + 1))};
    }
    return {std::string(link), {}};
}

} // namespace topicraft::jumps
