#include "core/settings/mimeappslist.h"

#include "core/base/fileio.h"
#include "core/settings/configdirectory.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace topicraft::settings {

namespace {

struct Line {
    std::string text;   // without its line break
    std::string ending; // "\n", "\r\n"; for a last line also "\r" or empty
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            // A carriage return at the very end ends the last line: read as
            // part of its text, it would turn a group header into something
            // else until a line feed follows it.
            std::string_view last = text.substr(pos);
            const bool cr = last.back() == '\r';
            if (cr)
                last.remove_suffix(1);
            lines.push_back({std::string(last), cr ? "\r" : ""});
            break;
        }
        std::size_t end = nl;
        if (end > pos && text[end - 1] == '\r')
            --end;
        lines.push_back({std::string(text.substr(pos, end - pos)),
                         std::string(text.substr(end, nl + 1 - end))});
        pos = nl + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool isGroupHeader(std::string_view line) {
    const std::string_view t = trimmed(line);
    return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

std::string_view groupName(std::string_view line) {
    const std::string_view t = trimmed(line);
    return t.substr(1, t.size() - 2);
}

bool isEntry(std::string_view line) {
    const std::string_view t = trimmed(line);
    return !t.empty() && t.front() != '#' && t.find('=') != std::string_view::npos;
}

// The value of `line` when it is an entry for `key`.
std::optional<std::string_view> valueFor(std::string_view line, std::string_view key) {
    if (!isEntry(line))
        return std::nullopt;
    const std::size_t eq = line.find('=');
    if (trimmed(line.substr(0, eq)) != key)
        return std::nullopt;
    return trimmed(line.substr(eq + 1));
}

// The default is the first application of the list that is installed; ours
// first is what we want.
bool namesFirst(std::string_view value, std::string_view desktopId) {
    return trimmed(value.substr(0, value.find(';'))) == desktopId;
}

} // namespace

std::filesystem::path MimeAppsList::userPath() {
    // A relative XDG_CONFIG_HOME is invalid by XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / kFileName;
    const std::filesystem::path home = ConfigDirectory::homeDirectory();
    if (home.empty())
        return {};
    return home / ".config" / kFileName;
}

std::optional<std::string> MimeAppsList::withDefault(std::string_view text,
                                                     std::string_view mimeType,
                                                     std::string_view desktopId) {
    std::vector<Line> lines = splitLines(text);
    const std::string ending =
        !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : std::string("\n");
    const std::string entry = std::string(mimeType) + "=" + std::string(desktopId);

    bool inGroup = false;
    bool inFirstGroup = false;
    int groupsSeen = 0;
    bool found = false;
    bool changed = false;
    // Where a missing key goes: after the last entry of the first group of
    // defaults, or after its header.
    std::optional<std::size_t> insertAfter;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (isGroupHeader(line.text)) {
            inGroup = groupName(line.text) == kDefaultGroup;
            if (inGroup && ++groupsSeen == 1)
                insertAfter = i;
            inFirstGroup = inGroup && groupsSeen == 1;
            continue;
        }
        if (!inGroup)
            continue;
        if (inFirstGroup && isEntry(line.text))
            insertAfter = i;
        // A key given twice is read differently by different programs; every
        // copy says the same afterwards.
        if (const auto value = valueFor(line.text, mimeType)) {
            found = true;
            if (!namesFirst(*value, desktopId)) {
                line.text = entry;
                changed = true;
            }
        }
    }
    if (found && !changed)
        return std::nullopt;

    if (!found) {
        std::vector<Line> added;
        std::size_t at = lines.size();
        if (insertAfter) {
            at = *insertAfter + 1;
        } else {
            if (!lines.empty())
                added.push_back({{}, ending});
            added.push_back({"[" + std::string(kDefaultGroup) + "]", ending});
        }
        added.push_back({entry, ending});
        // Added after a last line that had no line break: that line gets one,
        // and the file still ends without.
        if (at == lines.size() && !lines.empty() &&
            (lines.back().ending.empty() || lines.back().ending == "\r")) {
            lines.back().ending = lines.back().ending.empty() ? ending : "\r\n";
            added.back().ending.clear();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    }
    std::string out;
    out.reserve(text.size() + entry.size() + 32);
    for (const Line& line : lines)
        out += line.text + line.ending;
    return out;
}

MimeAppsList::Outcome MimeAppsList::setDefault(const std::filesystem::path& file,
                                               std::string_view mimeType,
                                               std::string_view desktopId) {
    std::string text;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return Outcome::RefusedLink;
        if (!S_ISREG(st.st_mode) || !fileio::readWholeFile(file, text))
            return Outcome::Unreadable;
    } else if (errno != ENOENT) {
        return Outcome::Unreadable;
    } else if (!fileio::makePrivateDirectories(fileio::directoryOf(file))) {
        return Outcome::WriteFailed;
    }
    const std::optional<std::string> updated = withDefault(text, mimeType, desktopId);
    if (!updated)
        return Outcome::AlreadyDefault;
    return fileio::replaceFile(file, *updated) ? Outcome::Written : Outcome::WriteFailed;
}

} // namespace topicraft::settings
