#pragma once
// Text as the site's pages and script hold it: UTF-8, escaped for HTML or
// for a JavaScript string, and the plain words of an HTML fragment for the
// search index. The folder's texts are ANSI; they are converted here, once.

#include <string>
#include <string_view>

namespace topicraft::publish {

// UTF-8 text escaped for element content and quoted attribute values.
std::string escapeHtml(std::string_view utf8);
// A JavaScript (and JSON) string literal, quotes included. "</" is written
// "<\/" so that the literal cannot end a script element it stands in.
std::string jsString(std::string_view utf8);
// The text of an HTML fragment: tags dropped (each counts as a word break),
// the character references the pages use decoded.
std::string plainTextOfHtml(std::string_view html);

} // namespace topicraft::publish
