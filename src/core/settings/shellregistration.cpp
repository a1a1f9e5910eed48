/*
 * Keeps a desktop entry and a MIME package in the user's data directory in step with the running
 * program. update() drives the work: it checks each file and writes a fresh text only where the
 * check fails. The desktop entry is judged by its command and MIME type alone, the package by its
 * whole text. The check and the writer build the command with the same quoting and escaping
 * helpers, so these must change together.
 */
#include "core/settings/shellregistration.h"

#include "core/base/fileio.h"
#include "core/settings/configdirectory.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace topicraft::settings {

namespace {

// A program path as the first word of an Exec value: quoted, with the
// characters special inside the quotes escaped and field codes doubled.
std::string quotedExecArgument(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        // The backslash goes in before the character it protects: a$b becomes a\$b inside the
        // quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        // A lone percent sign would start a field code, so 100% is written as 100%%.
        if (c == '%')
            out += '%';
        out += c;
    }
    out += '"';
    return out;
}

// A value written into a desktop entry: backslashes and line breaks escaped,
// so a strange path cannot end the line and add keys of its own.
std::string escapedValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// True when a regular file (not a link) stands under the name, with its bytes.
bool readRegularFile(const std::filesystem::path& path, std::string& bytes) {
    struct stat st {};
    // lstat looks at the name itself, not at a link's target, so a symbolic link fails the
    // regular-file test. The caller then treats the entry as not current and has it replaced.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return fileio::readWholeFile(path, bytes);
}

bool writeOwnFile(const std::filesystem::path& path, std::string_view bytes) {
    // The parent directories must exist before the new file can be put in place; on failure
    // nothing under the name has been touched.
    if (!fileio::makePrivateDirectories(fileio::directoryOf(path)))
        return false;
    struct stat st {};
    // A link is removed before the replacement, and if it cannot be removed the write is given up.
    // A missing file makes lstat fail, which skips this step and goes on to create the file.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && !fileio::removeFile(path))
        return false;
    return fileio::replaceFile(path, bytes);
}

// The values of one key in the [Desktop Entry] group (last one wins).
std::string desktopKey(std::string_view text, std::string_view key) {
    std::string value;
    bool inGroup = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a line break runs to the end of the text; pos then lies past the end
        // and the loop stops.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            // Every group header switches the state, so an Exec line in a later group, such as a
            // desktop action, is not taken for the main one.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup || !line.starts_with(key))
            continue;
        std::string_view rest = line.substr(key.size());
        while (rest.starts_with(' '))
            rest.remove_prefix(1);
        // The prefix test also accepts longer keys. For key "Exec", a line "ExecOther=x" leaves
        // "Other=x", which does not start with '=' and is skipped, while "Exec = x" passes once
        // its spaces are dropped.
        if (!rest.starts_with('='))
            continue;
        rest.remove_prefix(1);
        while (rest.starts_with(' '))
            rest.remove_prefix(1);
        value = rest;
    }
    return value;
}

} // namespace

ShellRegistration::ShellRegistration(std::filesystem::path programPath,
                                     std::filesystem::path dataHome)
    : m_programPath(std::move(programPath)), m_dataHome(std::move(dataHome)) {}

std::filesystem::path ShellRegistration::dataHome() {
    // A relative XDG_DATA_HOME is invalid by XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return xdg;
    const std::filesystem::path home = ConfigDirectory::homeDirectory();
    // An empty result makes update() do nothing, so no files land relative to the working
    // directory.
    if (home.empty())
        return {};
    return home / ".local" / "share";
}

std::filesystem::path ShellRegistration::desktopEntryPath() const {
    return m_dataHome / "applications" / kDesktopFileName;
}

std::filesystem::path ShellRegistration::mimeDirectory() const {
    return m_dataHome / "mime";
}

std::filesystem::path ShellRegistration::mimePackagePath() const {
    return mimeDirectory() / "packages" / kMimePackageName;
}

std::string ShellRegistration::execValue() const {
    // Exec quoting comes first and value escaping second, because a reader undoes them in the
    // opposite order. The path /a$b becomes "/a\$b" and is stored as "/a\\$b". The %f is added
    // after quoting, so its percent sign stays single and works as a field code.
    return escapedValue(quotedExecArgument(m_programPath.string()) + " %f");
}

std::string ShellRegistration::desktopEntryText() const {
    // Existing entries are checked only for Exec and MimeType, so a change to another line here
    // does not by itself cause them to be rewritten.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Topicraft Pro\n"
           "GenericName=Help Authoring System\n"
           "Comment=Write Windows Help files as plain-text topics in ZestFolders\n"
           "Exec=" +
           execValue() +
           "\n"
           "Icon=topicraft\n"
           "Terminal=false\n"
           "Categories=Development;Documentation;\n"
           "MimeType=" +
           std::string(kMimeType) +
           ";\n"
           "Keywords=help;authoring;winhelp;rtf;\n";
}

std::string ShellRegistration::mimePackageText() {
    // mimePackageIsCurrent compares this text byte for byte, so any edit here makes installed
    // packages count as outdated.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(kMimeType) +
           "\">\n"
           "    <comment>ZestFolder Document</comment>\n"
           "    <generic-icon name=\"topicraft\"/>\n"
           "    <glob pattern=\"*.qxn\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool ShellRegistration::desktopEntryIsCurrent() const {
    std::string text;
    if (!readRegularFile(desktopEntryPath(), text))
        return false;
    // The command must start this program; what the user added after the
    // file argument, or in other keys, is theirs.
    const std::string exec = desktopKey(text, "Exec");
    // desktopKey returns the value still escaped, so the expected program is put in the same form
    // before comparing.
    const std::string program = escapedValue(quotedExecArgument(m_programPath.string()));
    // The program must be followed by a space or the end of the value, so a longer first word that
    // merely begins with it does not match.
    if (!exec.starts_with(program) || (exec.size() > program.size() && exec[program.size()] != ' '))
        return false;
    // The added leading semicolon lets the first type be found like the others, and the semicolons
    // on both sides of the search text rule out partial names.
    const std::string types = ";" + desktopKey(text, "MimeType");
    return types.find(";" + std::string(kMimeType) + ";") != std::string::npos;
}

bool ShellRegistration::mimePackageIsCurrent() const {
    std::string text;
    return readRegularFile(mimePackagePath(), text) && text == mimePackageText();
}

ShellRegistration::Outcome ShellRegistration::update(bool dontGrabExtension) const {
    Outcome outcome;
    // Without a program path or data directory both flags stay false. False can also mean that a
    // file was already current or that its write failed.
    if (m_programPath.empty() || m_dataHome.empty())
        return outcome;
    if (!desktopEntryIsCurrent())
        outcome.desktopEntryWritten = writeOwnFile(desktopEntryPath(), desktopEntryText());
    if (!dontGrabExtension && !mimePackageIsCurrent())
        outcome.mimePackageWritten = writeOwnFile(mimePackagePath(), mimePackageText());
    return outcome;
}

} // namespace topicraft::settings
