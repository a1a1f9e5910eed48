#pragma once
// Links in HTML text: the HREF or SRC value a double-click lies in, and how
// such a value divides into a file and an anchor.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::jumps {

// The quoted value of an HREF or SRC attribute whose opening quote lies
// before `caret` on the caret's line ("HREF", blanks, "=", blanks, quote;
// names in any case); nothing when the caret is in no such value.
std::optional<std::string> htmlLinkAt(std::string_view text, std::size_t caret);

struct HtmlLinkParts {
    std::string file;   // empty for an anchor in the same file
    std::string anchor; // without its "#"; empty when none
    bool operator==(const HtmlLinkParts&) const = default;
};

// "#name" is an anchor of the same file; "page.htm#name" a file and an
// anchor, split only when the part before "#" names an HTML page.
HtmlLinkParts splitHtmlLink(std::string_view link);

} // namespace topicraft::jumps
