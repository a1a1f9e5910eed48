#pragma once
// The texts the program carries in itself: the two schema texts that declare
// every statement type and the built-in RTF macros (WBUILTINRTF), all parsed
// with the context name "Internal Execute"; and the comment box that heads
// every INC file (INCCOMMENTS).

#include "resources/embeddedtexts.h"

#include <string>
#include <string_view>

namespace topicraft::tcml {

// GlobalHelpOptions, ListBrowseGroup, HelpTopic: the ~HelpAttributes types.
inline std::string_view helpAttributesSchema() {
    return resources::kHelpAttributesSchema;
}
// RtfMacro, RtfFont, DefineWin and the in-text HelpMacro, JumpToContext, RefToContext.
inline std::string_view rtfMacrosSchema() {
    return resources::kRtfMacrosSchema;
}
// WBUILTINRTF: the fonts and RTF macros every help build starts with.
inline std::string_view builtinRtfMacros() {
    return resources::kBuiltinRtfMacros;
}
// INCCOMMENTS as stored: CR LF line ends and the end marker "~~".
inline std::string_view incComments() {
    return resources::kIncComments;
}
// The comment box that opens the help build's INC file: the stored text
// without its carriage returns, up to its end marker. Our own compiler knows
// the file by it.
inline std::string incCommentBox(std::string_view stored = incComments()) {
    stored = stored.substr(0, stored.find("~~"));
    std::string out;
    out.reserve(stored.size());
    for (char c : stored)
        if (c != '\r')
            out += c;
    return out;
}

} // namespace topicraft::tcml
