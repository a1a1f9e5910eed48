#include "core/settings/inifile.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"

#include <vector>

namespace topicraft::settings {

namespace {

// One line of the file: its text [begin, contentEnd) and its line end
// [contentEnd, end), which is empty only for a last line without one.
struct Line {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

enum class LineKind { Blank, Section, Key, Other };

struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string_view name; // section name or key
    std::string_view value;
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t lf = text.find('\n', begin);
        if (lf == std::string_view::npos) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        std::size_t contentEnd = (lf > begin && text[lf - 1] == '\r') ? lf - 1 : lf;
        lines.push_back({begin, contentEnd, lf + 1});
        begin = lf + 1;
    }
    return lines;
}

std::string_view contentOf(std::string_view text, const Line& line) {
    return text.substr(line.begin, line.contentEnd - line.begin);
}

LineInfo classify(std::string_view content) {
    LineInfo info;
    std::string_view t = ansi::trimBlanks(content);
    if (t.empty()) {
        info.kind = LineKind::Blank;
        return info;
    }
    if (t.front() == '[') {
        std::size_t close = t.find(']');
        if (close == std::string_view::npos)
            return info;
        info.kind = LineKind::Section;
        info.name = ansi::trimBlanks(t.substr(1, close - 1));
        return info;
    }
    if (t.front() == ';')
        return info;
    std::size_t eq = content.find('=');
    if (eq == std::string_view::npos)
        return info;
    info.kind = LineKind::Key;
    info.name = ansi::trimBlanks(content.substr(0, eq));
    info.value = ansi::trimBlanks(content.substr(eq + 1));
    return info;
}

// The parsed file: lines with their kinds, and where sections begin.
struct Document {
    std::string_view text;
    std::vector<Line> lines;
    std::vector<LineInfo> info;

    explicit Document(std::string_view t) : text(t), lines(splitLines(t)) {
        info.reserve(lines.size());
        for (const Line& l : lines)
            info.push_back(classify(contentOf(text, l)));
    }

    // Index of the header of the first section named `section`, or npos.
    std::size_t findSection(std::string_view section, std::size_t from = 0) const {
        for (std::size_t i = from; i < info.size(); ++i)
            if (info[i].kind == LineKind::Section && ansi::equalNoCase(info[i].name, section))
                return i;
        return npos;
    }
    // One past the last line of the section whose header is at `header`.
    std::size_t sectionEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < info.size() && info[i].kind != LineKind::Section)
            ++i;
        return i;
    }
    std::size_t findKey(std::size_t header, std::string_view key) const {
        for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
            if (info[i].kind == LineKind::Key && ansi::equalNoCase(info[i].name, key))
                return i;
        return npos;
    }
    // The line end that new lines get: the file's first one, CR LF for a file
    // without any.
    std::string_view lineEnd() const {
        for (const Line& l : lines)
            if (l.end > l.contentEnd)
                return text.substr(l.contentEnd, l.end - l.contentEnd);
        return "\r\n";
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool hasOuterBlanks(std::string_view s) {
    return !s.empty() && (isBlank(s.front()) || isBlank(s.back()));
}

// A value written as "Y" or 'Y' reads as Y, as the profile functions give it;
// only one matching pair goes, so a lone or mismatched quote is part of the value.
std::string_view withoutQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

bool IniFile::isWritableSection(std::string_view section) {
    return !hasLineBreak(section) && section.find(']') == std::string_view::npos &&
           !hasOuterBlanks(section);
}

bool IniFile::isWritableKey(std::string_view key) {
    return !hasLineBreak(key) && key.find('=') == std::string_view::npos && !hasOuterBlanks(key) &&
           (key.empty() || (key.front() != '[' && key.front() != ';'));
}

bool IniFile::isWritableValue(std::string_view value) {
    return !hasLineBreak(value);
}

std::optional<std::string> IniFile::lookup(std::string_view text, std::string_view section,
                                           std::string_view key) {
    Document doc(text);
    std::size_t header = doc.findSection(section);
    if (header == Document::npos)
        return std::nullopt;
    std::size_t line = doc.findKey(header, key);
    if (line == Document::npos)
        return std::nullopt;
    return std::string(withoutQuotes(doc.info[line].value));
}

std::optional<std::string> IniFile::withValue(std::string_view text, std::string_view section,
                                              std::string_view key,
                                              std::optional<std::string_view> value) {
    if (!isWritableSection(section) || !isWritableKey(key) || (value && !isWritableValue(*value)))
        return std::nullopt;
    Document doc(text);
    std::string_view eol = doc.lineEnd();
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + (value ? value->size() : 0) + 8);

    std::size_t header = doc.findSection(section);
    if (header == Document::npos) {
        out.assign(text);
        if (!value)
            return out;
        if (!doc.lines.empty()) {
            const Line& last = doc.lines.back();
            if (last.end == last.contentEnd)
                out += eol;
            if (doc.info.back().kind != LineKind::Blank)
                out += eol;
        }
        out.append("[").append(section).append("]").append(eol);
        out.append(key).append("=").append(*value).append(eol);
        return out;
    }

    std::size_t keyLine = doc.findKey(header, key);
    if (keyLine != Document::npos && !value) {
        // A read takes the first copy of a key in the section, so removing only
        // that one would let the next copy read back: every copy goes. Copies in
        // a later section of the same name stay, as no read ever reaches them.
        std::size_t from = 0;
        for (std::size_t i = keyLine, end = doc.sectionEnd(header); i < end; ++i) {
            if (doc.info[i].kind != LineKind::Key || !ansi::equalNoCase(doc.info[i].name, key))
                continue;
            out.append(text.substr(from, doc.lines[i].begin - from));
            from = doc.lines[i].end;
        }
        out.append(text.substr(from));
        return out;
    }
    if (keyLine != Document::npos) {
        const Line& l = doc.lines[keyLine];
        // Keep the key's own spelling and spacing up to the value.
        std::string_view content = contentOf(text, l);
        std::size_t valueStart = content.find('=') + 1;
        while (valueStart < content.size() && isBlank(content[valueStart]))
            ++valueStart;
        out.append(text.substr(0, l.begin + valueStart)).append(*value);
        out.append(text.substr(l.contentEnd));
        return out;
    }

    if (!value)
        return std::string(text);
    std::size_t after = header;
    for (std::size_t i = header + 1, end = doc.sectionEnd(header); i < end; ++i)
        if (doc.info[i].kind == LineKind::Key)
            after = i;
    const Line& l = doc.lines[after];
    out.append(text.substr(0, l.end));
    if (l.end == l.contentEnd)
        out += eol;
    out.append(key).append("=").append(*value).append(eol);
    out.append(text.substr(l.end));
    return out;
}

std::string IniFile::withoutSection(std::string_view text, std::string_view section) {
    Document doc(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < doc.lines.size()) {
        if (doc.info[i].kind == LineKind::Section && ansi::equalNoCase(doc.info[i].name, section)) {
            i = doc.sectionEnd(i);
            continue;
        }
        const Line& l = doc.lines[i];
        out.append(text.substr(l.begin, l.end - l.begin));
        ++i;
    }
    return out;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    std::string text;
    if (!fileio::readWholeFile(m_path, text))
        return std::string(defaultValue);
    std::optional<std::string> v = lookup(text, section, key);
    return v ? *v : std::string(defaultValue);
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    std::string text;
    return fileio::readWholeFile(m_path, text) && lookup(text, section, key).has_value();
}

int IniFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::string text;
    if (!fileio::readWholeFile(m_path, text))
        return defaultValue;
    std::optional<std::string> v = lookup(text, section, key);
    if (!v || v->empty())
        return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if ((*v)[0] == '-' || (*v)[0] == '+') {
        negative = (*v)[0] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i) {
        n = n * 10 + ((*v)[i] - '0');
        if (n > 0x7FFFFFFFLL)
            n = 0x80000000LL; // saturates; the sign below keeps it in range
    }
    if (negative)
        n = -n;
    if (n > 0x7FFFFFFFLL)
        n = 0x7FFFFFFFLL;
    return static_cast<int>(n);
}

bool IniFile::replaceText(std::string_view before, const std::string& after) {
    if (before == after)
        return true;
    return fileio::replaceFile(m_path, after);
}

namespace {

// The file's current text; false when it exists but cannot be read, which
// must not be mistaken for an empty file and overwritten.
bool currentText(const std::filesystem::path& path, std::string& text) {
    if (fileio::readWholeFile(path, text))
        return true;
    std::error_code ec;
    return !std::filesystem::exists(path, ec) && !ec;
}

} // namespace

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    std::string text;
    if (!currentText(m_path, text))
        return false;
    std::optional<std::string> edited = withValue(text, section, key, value);
    return edited && replaceText(text, *edited);
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) {
    std::string text;
    if (!currentText(m_path, text))
        return false;
    std::optional<std::string> edited = withValue(text, section, key, std::nullopt);
    return edited && replaceText(text, *edited);
}

bool IniFile::deleteSection(std::string_view section) {
    std::string text;
    if (!currentText(m_path, text))
        return false;
    return replaceText(text, withoutSection(text, section));
}

} // namespace topicraft::settings
