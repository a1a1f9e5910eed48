// The author's RTF on a page: the control words a page can show, groups
// for their extent; whatever else a source holds is left out and named.
#include "core/publish/htmlbody.h"

#include <cstdlib>

namespace topicraft::publish {

namespace {

// Tests the ASCII ranges directly, so neither the locale nor a negative char (an ANSI byte from
// 0x80 up) affects the answer; such a byte ends a control word.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for anything but a hex digit, so that a malformed escape can be told from the value 0.
int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Sources nest as a stack, and each begin needs its rtfSourceEnd(), or later text would be judged
// and named by a source that is over. The name is copied, so the view may die after the call.
void HtmlBody::rtfSourceBegin(helpgen::RtfSource kind, std::string_view name) {
    if (kind == helpgen::RtfSource::RawLines)
        m_blankPending = false;
    m_sources.push_back({kind, std::string(name)});
}

// An end without a begin is ignored.
void HtmlBody::rtfSourceEnd() {
    if (!m_sources.empty())
        m_sources.pop_back();
}

// Blames the innermost open source; the plain "RTF" stands in when none is open.
void HtmlBody::unknownRtf() {
    warnOnce(m_sources.empty() ? std::string_view("RTF") : std::string_view(m_sources.back().name));
}

// Scans a piece from left to right. Open groups, the current format and an unfinished help
// compiler command live in members, so they carry over from one call to the next.
void HtmlBody::rtf(std::string_view s) {
    // The author's own RTF statement and raw lines are RTF through and
    // through: a page cannot show them.
    for (const Source& src : m_sources)
        if (src.kind != helpgen::RtfSource::Macro) {
            // One such source anywhere on the stack silences the piece, even with a macro opened
            // inside it. The search starts at the bottom, so the outermost one is named.
            if (!s.empty())
                warnOnce(src.name);
            return;
        }
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (m_inCommand) {
            // Inside a command everything is dropped, braces included, and no group is opened or
            // closed. Without a "\}" the flag stays set and the next piece goes on skipping.
            const std::size_t close = s.find("\\}", i);
            if (close == std::string_view::npos)
                return;
            m_inCommand = false;
            i = close + 2;
            continue;
        }
        m_delimiterPending = false;
        if (c == '{') {
            // Only m_format is saved: in "{\b x} y" the y is no longer bold, but an alignment set
            // in the group outlasts it.
            m_groups.push_back(m_format);
            ++i;
        } else if (c == '}') {
            // A closing brace too many leaves the format as it is.
            if (!m_groups.empty()) {
                m_format = m_groups.back();
                m_groups.pop_back();
            }
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            std::size_t j = i;
            // The character at i is already known to be plain, so the run is never empty and the
            // loop moves on.
            while (j < s.size() && s[j] != '{' && s[j] != '}' && s[j] != '\\' && s[j] != '\r' &&
                   s[j] != '\n')
                ++j;
            writeText(s.substr(i, j - i));
            i = j;
        } else if (i + 1 >= s.size()) {
            // A lone backslash at the end of the piece has nothing to escape and is dropped.
            ++i;
        } else if (const char n = s[i + 1]; n == '\\' || n == '}') {
            writeText(s.substr(i + 1, 1));
            i += 2;
        } else if (n == '{') {
            // A help compiler command ({button ...}, {bmc ...}) written as
            // RTF, up to "\}", also when that comes in a later piece.
            unknownRtf();
            m_inCommand = true;
            i += 2;
        } else if (n == '\'') {
            // "\'e9" gives 14 * 16 + 9 = 233, the single byte 0xE9. When either digit is missing
            // or wrong, just the "\'" is skipped and what follows is scanned as usual.
            const int hi = i + 2 < s.size() ? hexValue(s[i + 2]) : -1;
            const int lo = i + 3 < s.size() ? hexValue(s[i + 3]) : -1;
            if (hi >= 0 && lo >= 0) {
                const char ch = static_cast<char>(hi * 16 + lo);
                writeText(std::string_view(&ch, 1));
                i += 4;
            } else {
                i += 2;
            }
        } else if (n == '~') {
            writeText("\xA0");
            i += 2;
        } else if (n == '_') {
            // The non-breaking hyphen becomes an ordinary one; the optional hyphen below shows
            // only at a line break and is left out.
            writeText("-");
            i += 2;
        } else if (n == '-') {
            i += 2;
        } else if (isLetter(n)) {
            // A control word is letters, an optional signed number and one optional space: "\fs24
            // Text" gives "fs" and 24, and the scan resumes at the T.
            std::size_t j = i + 1;
            while (j < s.size() && isLetter(s[j]))
                ++j;
            const std::string_view word = s.substr(i + 1, j - i - 1);
            const std::size_t numberStart = j;
            if (j < s.size() && s[j] == '-')
                ++j;
            while (j < s.size() && isDigit(s[j]))
                ++j;
            // A minus without digits is no number; j then goes back to numberStart, so the minus
            // is written as text.
            const bool hasNumber = j > numberStart && isDigit(s[j - 1]);
            const int number =
                hasNumber ? std::atoi(std::string(s.substr(numberStart, j - numberStart)).c_str())
                          : 0;
            if (!hasNumber)
                j = numberStart;
            // Only the first space belongs to the word; a second one is text.
            const bool delimited = j < s.size() && s[j] == ' ';
            if (delimited)
                ++j;
            if (!controlWord(word, hasNumber, number))
                unknownRtf();
            i = j;
            // Set only when the piece stops right behind the word, its delimiter not yet seen; the
            // next character scanned as RTF clears it.
            m_delimiterPending = !delimited && j == s.size();
        } else {
            unknownRtf();
            i += 2;
        }
    }
}

// True for what the page shows, or leaves out knowing that nothing is lost.
bool HtmlBody::controlWord(std::string_view word, bool hasNumber, int number) {
    // A switch without a number is on: "\b" and "\b1" turn bold on, "\b0" turns it off.
    const bool on = !hasNumber || number != 0;
    if (word == "b") {
        m_format.bold = on;
    } else if (word == "i") {
        m_format.italic = on;
    } else if (word == "ul" || word == "uldb" || word == "ulw" || word == "uld") {
        m_format.underline = on;
    } else if (word == "ulnone") {
        m_format.underline = false;
    } else if (word == "strike") {
        m_format.strike = on;
    } else if (word == "v") {
        m_format.hidden = on;
    } else if (word == "scaps") {
        m_format.smallCaps = on;
    } else if (word == "cf") {
        m_format.colour = number;
    } else if (word == "fs") {
        // The normal size is stored as 0, the same value that "\fs" without a number leaves.
        m_format.halfPoints = number == m_normalSize ? 0 : number;
    } else if (word == "plain") {
        // Goes back to the format of the line, which need not be an empty one.
        m_format = m_lineFormat;
    } else if (word == "line") {
        markup("<br>");
    } else if (word == "tab") {
        writeText("\t");
    } else if (word == "qc" || word == "qr" || word == "ql" || word == "qj") {
        // Left is stored as the empty string, just as "\pard" leaves it.
        m_align = word == "qc" ? "center" : word == "qr" ? "right" : word == "qj" ? "justify" : "";
    } else if (word == "par") {
        paragraphEnd(true, !m_lists.empty());
    } else if (word == "pard") {
        m_align.clear();
    } else if (word == "keep" || word == "keepn" || word == "sl" || word == "sb" || word == "sa" ||
               word == "f") {
        // Line breaking and spacing: the browser lays out lines itself.
    } else {
        return false;
    }
    return true;
}

} // namespace topicraft::publish
