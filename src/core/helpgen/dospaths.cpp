/*
 * Turns native paths into the form DOS programs read and such text back again, with the native
 * root on one drive letter and the characters converted between UTF-8 and ANSI.
 */
#include "core/helpgen/dospaths.h"

#include "core/base/ansi.h"

#include <algorithm>

namespace topicraft::helpgen {

std::string dosPath(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        absolute = path;
    const std::string utf8 = absolute.lexically_normal().string();
    std::string text;
    if (!ansi::fromUtf8(utf8, text))
        text = utf8;
    std::replace(text.begin(), text.end(), '/', '\\');
    if (!text.empty() && text.front() == '\\')
        text.insert(0, {kDosRootDrive, ':'});
    return text;
}

// A drive letter is dropped whichever it is, and the rest counts from the root even without a
// leading slash: C:\help\a.rtf and C:help\a.rtf both give /help/a.rtf. Text with neither is joined
// to base.
std::filesystem::path nativePath(std::string_view dosText, const std::filesystem::path& base) {
    std::string text = ansi::toUtf8(dosText);
    std::replace(text.begin(), text.end(), '\\', '/');
    bool absolute = false;
    if (text.size() >= 2 && text[1] == ':' &&
        ansi::toUpper(static_cast<unsigned char>(text[0])) >= 'A' &&
        ansi::toUpper(static_cast<unsigned char>(text[0])) <= 'Z') {
        text.erase(0, 2);
        absolute = true;
    }
    if (!text.empty() && text.front() == '/')
        return std::filesystem::path(text);
    if (absolute)
        return std::filesystem::path("/") / text;
    return base / text;
}

} // namespace topicraft::helpgen
