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

// A relative URL path from a file name the author wrote: letters, digits
// and "-._~/" stay, every other byte is percent-encoded as its UTF-8 form,
// backslashes become '/'. The result needs no further attribute escaping.
std::string urlPath(std::string_view ansiName);

} // namespace topicraft::publish
