#include "core/folder/defaulttopictext.h"

#include "core/base/ansi.h"
#include "resources/topictexts.h"

namespace topicraft::folder {

namespace {

struct Builtin {
    std::string_view prefix;
    const std::string_view& text;
};

// Checked in this order; both project-file prefixes share one text.
const Builtin kBuiltins[] = {
    {"~HelpAttributes", resources::kWHelpAttributes},
    {"~StartupHelpMacros", resources::kWStartupHelpMacros},
    {"~RtfMacros", resources::kWRtfMacros},
    {"~CNTFileContents", resources::kWCNTFileContents},
    {"~HpjReplaceSection", resources::kWHpjReplaceSection},
    {"~HpjAddToSection", resources::kWHpjReplaceSection},
};

} // namespace

std::optional<std::string> defaultTopicText(std::string_view name) {
    for (const Builtin& b : kBuiltins) {
        if (!ansi::startsWithNoCase(name, b.prefix))
            continue;
        std::string_view text = b.text;
        if (std::size_t marker = text.find("~~"); marker != std::string_view::npos)
            text = text.substr(0, marker);
        // Whatever line ends the file was kept with, the topic gets CR LF.
        std::string out;
        out.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\r')
                continue;
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    }
    return std::nullopt;
}

} // namespace topicraft::folder
