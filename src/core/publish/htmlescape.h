#pragma once
// The folder's ANSI text made HTML: UTF-8, with every character that could
// end an element or an attribute written as a character reference.

#include <string>
#include <string_view>

namespace topicraft::publish {

// Text and attribute values alike: & < > " ' are escaped, control
// characters other than tab and line ends are dropped.
void appendHtmlEscaped(std::string& out, std::string_view ansiText);
std::string htmlEscaped(std::string_view ansiText);

// The base name of a file the author named (what follows the last '/',
// '\\' or ':'; "_" for "." and ".."), in UTF-8: where a page expects the
// file, beside itself.
std::string baseName(std::string_view ansiName);
// baseName() as a relative URL: letters, digits and "-._~" stay, every
// other byte is percent-encoded. It needs no further attribute escaping and
// never leaves the page's directory.
std::string urlName(std::string_view ansiName);

} // namespace topicraft::publish
