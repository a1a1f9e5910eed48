/*
 * Maps context strings and help file names to page file names and relative links by pure string
 * work. otherSiteLink() passes both names through pageStem(), so a link and the page it leads to
 * are spelled alike.
 */
#include "core/publish/topicpage.h"

namespace topicraft::publish {

std::string pageStem(std::string_view contextString) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string stem;
    stem.reserve(contextString.size());
    for (const char ch : contextString) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '_') {
            stem += ch;
        } else {
            stem += '-';
            stem += kHex[c >> 4];
            stem += kHex[c & 15];
        }
    }
    // A lone "-" cannot clash with another stem, since a real '-' becomes "-2D".
    if (stem.empty())
        stem = "-";
    return stem;
}

std::string otherSiteLink(std::string_view helpFile, std::string_view contextString) {
    std::string name(helpFile);
    const std::size_t slash = name.find_last_of("/\\:");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // Done after the directory is cut, so that a dot in a directory name is not taken for the
    // extension's.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (name.empty())
        return {};
    return "../" + pageStem(name) + ".html/" + pageStem(contextString) + ".html";
}

} // namespace topicraft::publish
