/*
 * Turns the text of a help project into a Project, one line at a time. read() first settles the
 * base directory and the character set, since the path and text conversions depend on both, then
 * hands each line to the handler of the section it stands in. Map lines can name further files, so
 * include(), mapText() and mapLine() call one another, held in check by a depth limit and the list
 * of files already read. Problems are reported to m_diag with the file and line; the faulty line
 * or part is left out and reading goes on.
 */
#include "core/hlp/projectreader.h"

#include "core/base/ansi.h"
#include "core/base/dospaths.h"
#include "core/base/fileio.h"
#include "core/base/oemtext.h"
#include "core/tcml/builtintexts.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace topicraft::hlp {

namespace {

std::string trim(std::string_view s) {
    return std::string(ansi::trimBlanks(s));
}

std::string upper(std::string_view s) {
    return ansi::upper(s);
}

// COMPRESS as the help compilers take it: any of the levels means on.
std::optional<bool> compressValue(const std::string& v) {
    const std::string u = upper(v);
    if (u == "0" || u == "NO" || u == "FALSE")
        return false;
    if (u == "1" || u == "YES" || u == "TRUE" || u == "HIGH" || u == "MEDIUM" || u == "LOW")
        return true;
    // Kept apart from "off", so that the caller can warn about a value it does not know.
    return std::nullopt;
}

// Splits at commas outside quotes and parentheses.
std::vector<std::string> fields(std::string_view s) {
    // Quotes and parentheses stay in the fields: `"Main, help", (0,0,10,20), 1` gives three, the
    // first still quoted. There is at least one field, an empty one for empty input.
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    int depth = 0;
    for (char c : s) {
        // Parentheses inside quotes do not count, and a stray ')' leaves the depth at 0, so that
        // later commas still split.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')')
            depth = std::max(0, depth - 1);
        if (c == ',' && !quoted && depth == 0) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(trim(cur));
    return out;
}

// Reads a decimal or 0x number with an optional minus sign and C suffixes such as UL. `out` is
// written only on success.
bool parseNumber(std::string_view s, std::int64_t& out) {
    s = ansi::trimBlanks(s);
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short to count as hexadecimal; it is then read as decimal and refused at
    // the 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // Neither L nor U is a hexadecimal digit, so this cannot eat part of a value. A suffix with no
    // digits leaves nothing and is refused below.
    while (!s.empty() && (s.back() == 'L' || s.back() == 'l' || s.back() == 'U' || s.back() == 'u'))
        s.remove_suffix(1);
    if (s.empty())
        return false;
    // The magnitude is read unsigned and wider than 32 bits, so that 4294967296 is seen as too
    // large instead of wrapping. The parse must also reach the end, which refuses "12abc", and a
    // second minus sign fails because an unsigned parse takes none.
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || p != s.data() + s.size() || v > 0xFFFFFFFFull)
        return false;
    out = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return true;
}

// "(r,g,b)" as three bytes.
std::optional<std::array<std::uint8_t, 3>> colour(const std::string& s) {
    if (s.size() < 2 || s.front() != '(' || s.back() != ')')
        return std::nullopt;
    // The outer parentheses must go first, or fields() would take the commas between them as
    // protected and return one part.
    std::vector<std::string> parts = fields(std::string_view(s).substr(1, s.size() - 2));
    if (parts.size() != 3)
        return std::nullopt;
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        std::int64_t v = 0;
        if (!parseNumber(parts[i], v) || v < 0 || v > 255)
            return std::nullopt;
        rgb[i] = static_cast<std::uint8_t>(v);
    }
    return rgb;
}

// C comments removed, as the INC file has them.
std::string withoutComments(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, 2) == "/*") {
            std::size_t end = text.find("*/", i + 2);
            // Keep the line structure so that line numbers stay right.
            std::string_view inside = text.substr(i, end == std::string_view::npos ? end : end - i);
            // A comment that spans three lines leaves its two line ends behind.
            out.append(static_cast<std::size_t>(std::count(inside.begin(), inside.end(), '\n')),
                       '\n');
            // A comment that is never closed swallows the rest of the text.
            if (end == std::string_view::npos)
                break;
            i = end + 2;
        } else if (text.substr(i, 2) == "//") {
            // Stops before the line end, which the next round copies like any other character.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// Calls `f` with each line, without its line end, and its number counted from 1. The views point
// into `text`, so it must outlive their use.
template <typename F> void forEachLine(std::string_view text, F f) {
    int number = 0;
    std::size_t start = 0;
    // With `<=`, text that ends in a line end still yields a last empty line, and empty text
    // yields one empty line numbered 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++number;
        f(line, number);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

} // namespace

// The mark may stand on any line but must be the whole of it: lines are compared untrimmed and
// with case.
bool markedAnsi(std::string_view text) {
    bool marked = false;
    forEachLine(text,
                [&](std::string_view line, int) { marked = marked || line == kAnsiProjectMark; });
    return marked;
}

// Relies on m_ansi, which read() sets before any value is converted.
std::string ProjectReader::ansiValue(std::string_view text) const {
    return m_ansi ? std::string(text) : oemToAnsi(text);
}

// Relative names start at the project's directory, also those that come from an included map file
// in some other directory.
std::filesystem::path ProjectReader::pathValue(std::string_view text) const {
    return nativePath(ansiValue(trim(text)), m_project.directory);
}

Project ProjectReader::read(std::string_view text, const std::filesystem::path& path) {
    // Starts afresh, because the previous read() moved its project out.
    m_project = Project{};
    m_project.directory = fileio::directoryOf(path);
    m_name = path.filename().string();
    // Needs a pass of its own over the whole text, as the mark may come after lines whose values
    // depend on it.
    m_ansi = markedAnsi(text);
    std::string section;
    forEachLine(text, [&](std::string_view raw, int number) {
        std::string where = m_name + " line " + std::to_string(number);
        std::string line = trim(raw);
        if (line.empty() || line.front() == ';')
            return;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            if (close == std::string::npos) {
                m_diag.warning(where, "section name without ']'");
                // With no section current, the lines that follow are each reported as outside any
                // section, not taken into the previous one.
                section.clear();
                return;
            }
            // Blanks and case do not matter, so "[ files ]" is FILES. Whatever follows the bracket
            // is ignored.
            section = upper(trim(std::string_view(line).substr(1, close - 1)));
            // An unknown name still becomes the current section. Its lines then match no branch
            // below and drop out silently, which leaves one warning for the section instead of one
            // for each line.
            if (section != "OPTIONS" && section != "FILES" && section != "MAP" &&
                section != "WINDOWS" && section != "CONFIG" && section != "BAGGAGE" &&
                section != "BITMAPS" && section != "ALIAS")
                m_diag.warning(where,
                               "section [" + section + "] is not known; its lines are left out");
            return;
        }
        if (section == "OPTIONS") {
            // Only the first '=' splits, so a value may contain more of them.
            std::size_t eq = line.find('=');
            if (eq == std::string::npos) {
                m_diag.warning(where, "option without '=': '" + line + "'");
                return;
            }
            option(upper(trim(std::string_view(line).substr(0, eq))),
                   trim(std::string_view(line).substr(eq + 1)), where);
        } else if (section == "FILES") {
            // The two lists grow together: filesWhere[i] belongs to files[i].
            m_project.files.push_back(pathValue(line));
            m_project.filesWhere.push_back(where);
        } else if (section == "MAP") {
            mapLine(line, where, 0, false);
        } else if (section == "WINDOWS") {
            window(line, where);
        } else if (section == "CONFIG") {
            m_project.config.push_back(line);
        } else if (section == "BAGGAGE") {
            m_project.baggage.push_back(pathValue(line));
        } else if (section == "BITMAPS") {
            m_project.bitmaps.push_back(pathValue(line));
        } else if (section == "ALIAS") {
            std::size_t eq = line.find('=');
            if (eq == std::string::npos)
                m_diag.warning(where, "alias without '=': '" + line + "'");
            else
                m_project.aliases.push_back({trim(std::string_view(line).substr(0, eq)),
                                             trim(std::string_view(line).substr(eq + 1)), where});
        } else if (section.empty()) {
            m_diag.warning(where, "line outside any section left out");
        }
    });
    return std::move(m_project);
}

// Expects `key` trimmed and in upper case. When an option is repeated, the last one wins.
void ProjectReader::option(const std::string& key, const std::string& value,
                           const std::string& where) {
    if (key == "TITLE") {
        m_project.title = ansiValue(value);
        if (m_project.title.size() > 50) {
            m_diag.warning(where, "title longer than 50 characters cut");
            m_project.title.resize(50);
        }
    } else if (key == "COPYRIGHT")
        m_project.copyright = ansiValue(value).substr(0, 255);
    else if (key == "CITATION")
        m_project.citation = ansiValue(value).substr(0, 255);
    else if (key == "CONTENTS")
        m_project.contents = value;
    else if (key == "COMPRESS") {
        // A value that is not understood also undoes an earlier COMPRESS line, since the setting
        // is written either way.
        const std::optional<bool> on = compressValue(value);
        if (!on)
            m_diag.warning(where, "COMPRESS=" + value +
                                      " is not understood (0, 1, NO, YES, FALSE, TRUE, HIGH, "
                                      "MEDIUM or LOW); the help file is not compressed");
        m_project.compress = on.value_or(false);
    } else if (key == "ERRORLOG")
        m_project.errorLog = pathValue(value);
    else if (key == "BMROOT")
        m_project.bitmapRoot = pathValue(value);
    else if (key == "OPTCDROM" || key == "OLDKEYPHRASE" || key == "DEFFONT" || key == "REPORT" ||
             key == "WARNING" || key == "ROOT" || key == "LANGUAGE" || key == "FORCEFONT" ||
             key == "ICON" || key == "MAPFONTSIZE" || key == "MULTIKEY")
        ; // accepted; nothing in the file we write depends on them
    else
        m_diag.warning(where, "option " + key + " is not known; left out");
}

void ProjectReader::mapText(std::string_view text, const std::string& file, int depth,
                            bool generated) {
    // Comments are removed from the text as a whole, because one may run over several lines and
    // mapLine() sees just one. Lines in the project's own [MAP] section go to mapLine() directly,
    // without this step.
    std::string clean = withoutComments(text);
    forEachLine(clean, [&](std::string_view line, int number) {
        mapLine(line, file + " line " + std::to_string(number), depth, generated);
    });
}

// Handles one line of a map, whether from the project or an included file. `depth` is 0 for the
// project's own lines and one more for each file entered.
void ProjectReader::mapLine(std::string_view raw, const std::string& where, int depth,
                            bool generated) {
    std::string line = trim(raw);
    if (line.empty() || line.front() == ';')
        return;
    if (line.front() == '#') {
        // Blanks may stand between '#' and the word, as in "# define".
        std::string_view rest = ansi::trimBlanks(std::string_view(line).substr(1));
        if (ansi::startsWithNoCase(rest, "include")) {
            include(rest.substr(7), where, depth, generated);
            return;
        }
        if (!ansi::startsWithNoCase(rest, "define")) {
            m_diag.warning(where, "map line not understood: '" + line + "'");
            return;
        }
        // `rest` looks into `line`, so trim() has to make its copy before `line` is replaced, and
        // `rest` must not be used afterwards.
        line = trim(rest.substr(6));
    }
    // "context number", "context=number" or a #define's "context<tab>number".
    std::size_t sep = line.find_first_of(" \t=");
    if (sep == std::string::npos) {
        m_diag.warning(where, "map line without a number: '" + line + "'");
        return;
    }
    std::string context = trim(std::string_view(line).substr(0, sep));
    // The separators are skipped as a run, so that "topic = 5", which splits at its first blank,
    // still leaves "5". Anything after the number makes parseNumber() refuse the line.
    std::string_view number = std::string_view(line).substr(sep);
    while (!number.empty() &&
           (number.front() == ' ' || number.front() == '\t' || number.front() == '='))
        number.remove_prefix(1);
    std::int64_t id = 0;
    if (!parseNumber(number, id)) {
        m_diag.warning(where, "map number not understood: '" + line + "'");
        return;
    }
    // Numbers from 0x80000000 up are stored as negative ones: 0xFFFFFFFF becomes -1.
    m_project.map.push_back({context, static_cast<std::int32_t>(id), where, generated});
}

void ProjectReader::include(std::string_view text, const std::string& where, int depth,
                            bool generated) {
    std::string name = trim(text);
    // Both kinds of delimiters are merely stripped, and a bare name is taken too; the look-up is
    // the same for all of them. The size test keeps a lone quote from counting as both ends.
    if (name.size() >= 2 && ((name.front() == '<' && name.back() == '>') ||
                             (name.front() == '"' && name.back() == '"')))
        name = name.substr(1, name.size() - 2);
    // Tested before the file is touched, so a long chain of distinct files ends here, where the
    // check for repeats below would not stop it.
    if (depth >= kMaxIncludeDepth) {
        m_diag.error(where, "#include nested more than " + std::to_string(kMaxIncludeDepth) +
                                " deep: " + name);
        return;
    }
    const std::filesystem::path file = pathValue(name);
    // Once per compile: a file that includes itself, or two that include
    // each other over and over, would otherwise multiply the work with every
    // line, and a second copy of a map adds nothing but duplicates.
    for (const std::filesystem::path& earlier : m_project.includes)
        if (fileio::sameFile(earlier, file)) {
            m_diag.warning(where, "the map file " + file.string() +
                                      " is included already; the repeat is left out");
            return;
        }
    std::string content;
    const fileio::ReadRefusal why = fileio::readRegularFile(file, kMaxSourceSize, content);
    if (why != fileio::ReadRefusal::None) {
        m_diag.unreadable(where, "map file", file, why);
        return;
    }
    // Entered before its lines are read, so that a file which includes itself is found in the
    // list. A file that could not be read is not entered, and a later line may try it again.
    m_project.includes.push_back(file);
    // The help build's own include file opens with its comment box.
    const bool ours = std::string_view(content).starts_with(tcml::incCommentBox());
    // The flag passes down: whatever a generated file includes counts as generated as well, even
    // without the comment box.
    mapText(content, file.filename().string(), depth + 1, generated || ours);
}

// Reads a line such as `main="Help",(0,0,500,300),1,(255,255,255),(192,192,192),F3`: caption
// "Help", that placement, maximized, the scrolling and the non-scrolling colour, then on top with
// automatic height. A bad position or colour costs only that part, while a bad or repeated name,
// or one window too many, drops the whole line.
void ProjectReader::window(std::string_view line, const std::string& where) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        m_diag.warning(where, "window line without '='");
        return;
    }
    WindowDef w;
    w.name = trim(line.substr(0, eq));
    // A name that is too long is an error and is not cut, unlike the caption.
    if (w.name.empty() || w.name.size() > 8) {
        m_diag.error(where, "window name '" + w.name + "' must have 1 to 8 characters");
        return;
    }
    std::vector<std::string> f = fields(line.substr(eq + 1));
    // Fields missing at the end read as empty, which leaves the WindowDef's own defaults in place.
    auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    std::string caption = field(0);
    if (caption.size() >= 2 && caption.front() == '"' && caption.back() == '"')
        caption = caption.substr(1, caption.size() - 2);
    if (caption.size() > 50) {
        m_diag.warning(where, "window caption longer than 50 characters cut");
        caption.resize(50);
    }
    w.caption = caption;
    std::string place = field(1);
    if (place.size() >= 2 && place.front() == '(' && place.back() == ')') {
        std::vector<std::string> p = fields(std::string_view(place).substr(1, place.size() - 2));
        std::array<std::int16_t, 4> xywh{};
        bool ok = p.size() == 4;
        // `ok` is part of the loop condition, so the first bad number ends the loop and a good one
        // after it cannot set `ok` again. The upper bound is the largest value an int16_t holds.
        for (std::size_t i = 0; ok && i < 4; ++i) {
            std::int64_t v = 0;
            ok = parseNumber(p[i], v) && v >= 0 && v <= 32767;
            xywh[i] = static_cast<std::int16_t>(ok ? v : 0);
        }
        if (ok)
            w.placement = xywh;
        else
            m_diag.warning(where, "window position '" + place + "' not understood; left out");
    } else if (!place.empty()) {
        m_diag.warning(where, "window position '" + place + "' not understood; left out");
    }
    // Only the lowest bit counts: 1 and 3 maximize, 2 does not. Text that is not a number is
    // passed over without a warning.
    std::int64_t sizing = 0;
    if (!field(2).empty() && parseNumber(field(2), sizing))
        w.maximize = (sizing & 1) != 0;
    // Field 3 colours the scrolling region and field 4 the non-scrolling one.
    for (std::size_t i : {3u, 4u}) {
        std::string c = field(i);
        if (c.empty())
            continue;
        auto rgb = colour(c);
        if (!rgb)
            m_diag.warning(where, "window colour '" + c + "' not understood; left out");
        else if (i == 3)
            w.scrollColour = rgb;
        else
            w.nonScrollColour = rgb;
    }
    // Any other value leaves both settings as they are, without a warning.
    std::string top = upper(field(5));
    if (top == "1")
        w.onTop = true;
    else if (top == "F2")
        w.autoSizeHeight = true;
    else if (top == "F3")
        w.onTop = w.autoSizeHeight = true;
    // A jump names its window by a one-byte number.
    if (m_project.windows.size() >= kMaxWindows) {
        m_diag.error(where, "more than " + std::to_string(kMaxWindows) + " windows");
        return;
    }
    // Names are compared without case, so "Main" and "main" clash; the first definition stays.
    for (const WindowDef& other : m_project.windows)
        if (ansi::equalNoCase(other.name, w.name)) {
            m_diag.error(where, "window '" + w.name + "' defined twice");
            return;
        }
    m_project.windows.push_back(std::move(w));
}

} // namespace topicraft::hlp
