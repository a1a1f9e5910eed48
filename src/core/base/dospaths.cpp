/*
 * Translates paths both ways by working on their text, without checking that a file exists.
 * Towards DOS, dosPathFrom gives a bare name for a file beside the project and leaves the rest to
 * dosPath. nativePath goes back and drops the drive letter, whichever it is.
 */
#include "core/base/dospaths.h"

#include "core/base/ansi.h"

#include <algorithm>

namespace topicraft {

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
    // Only a rooted path gets the drive: /help/a.rtf is \help\a.rtf by now and becomes
    // Z:\help\a.rtf.
    if (!text.empty() && text.front() == '\\')
        text.insert(0, {kDosRootDrive, ':'});
    return text;
}

std::string dosPathFrom(const std::filesystem::path& projectFile,
                        const std::filesystem::path& file) {
    std::error_code ec1, ec2;
    const std::filesystem::path project = std::filesystem::absolute(projectFile, ec1);
    const std::filesystem::path target = std::filesystem::absolute(file, ec2);
    // Directories are compared as normalised text, so one reached through a symbolic link counts
    // as different and gets the full path.
    if (ec1 || ec2 || !target.has_filename() ||
        project.lexically_normal().parent_path() != target.lexically_normal().parent_path())
        return dosPath(file);
    const std::string utf8 = target.filename().string();
    std::string name;
    if (!ansi::fromUtf8(utf8, name))
        name = utf8;
    return name;
}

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
    // A drive without a separator still means the root: C:a.rtf gives /a.rtf.
    if (absolute)
        return std::filesystem::path("/") / text;
    return base / text;
}

} // namespace topicraft
