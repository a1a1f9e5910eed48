#pragma once
// RTF escaping of author text that must come out as text: titles, keywords,
// macros, visible jump texts. Backslashes and braces get a backslash in
// front; every character from 128 up is written as \'xx in lower-case hex.

#include <string>
#include <string_view>

namespace topicraft::helpgen {

std::string escapeRtf(std::string_view text);
// The text again from escapeRtf's output (anything else it finds it keeps).
std::string unescapeRtf(std::string_view escaped);
// The size of escapeRtf(text), without making it.
std::size_t escapedRtfSize(std::string_view text);
// Appends the escaped text to `out` (the writer's hot path).
void appendEscapedRtf(std::string& out, std::string_view text);

} // namespace topicraft::helpgen
