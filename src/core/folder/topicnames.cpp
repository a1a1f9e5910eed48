/*
 * Decides which topic names are special and which can be stored, and turns foreign text into a
 * usable name. The functions share no changing state and work on bytes.
 */
#include "core/folder/topicnames.h"

#include "core/base/ansi.h"

namespace topicraft::folder {

// The special name warning passes these entries to its message by index, so their number and order
// matter there too.
const std::string_view kSpecialPrefixes[6] = {"~HelpAttributes",    "~RtfMacros",
                                              "~StartupHelpMacros", "~HpjReplaceSection",
                                              "~HpjAddToSection",   "~CNTFileContents"};

bool isSpecialTopicName(std::string_view name) {
    if (name.starts_with("~~"))
        return true;
    for (auto prefix : kSpecialPrefixes)
        if (ansi::startsWithNoCase(name, prefix))
            return true;
    return false;
}

bool isStorableTopicName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxTopicNameLength &&
           ansi::trimBlanks(name).size() == name.size();
}

std::string withoutControlCharacters(std::string_view name) {
    std::string out(name);
    // Without the cast, a byte such as 0xE9 would be negative where char is signed, and an
    // accented letter would become '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

std::string cleanTopicName(std::string_view name) {
    std::string_view t = ansi::trimBlanks(name);
    if (t.size() > kMaxTopicNameLength)
        t = t.substr(0, kMaxTopicNameLength);
    return std::string(t);
}

} // namespace topicraft::folder
