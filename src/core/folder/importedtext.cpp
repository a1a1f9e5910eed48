#include "core/folder/importedtext.h"

#include "core/base/ansi.h"

namespace topicraft::folder {

namespace {

// A read line holds its LF within the piece size once a CR goes before it.
constexpr std::size_t kMaxLine = ImportedText::kMaxPiece - 1;
// A paragraph with its CR LF fills a piece at most.
constexpr std::size_t kMaxParagraph = ImportedText::kMaxPiece - 2;

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

bool isBlankLine(std::string_view s) {
    for (char c : s)
        if (!isBlankOrTab(c) && c != '\r')
            return false;
    return true;
}

bool isLetterOrDigit(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c >= '0' && c <= '9') || ansi::toLower(c) != ansi::toUpper(c) || c == 0xDF;
}

std::string_view withoutLineEnd(std::string_view line) {
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    else if (line.ends_with('\n'))
        line.remove_suffix(1);
    return line;
}

std::string_view withoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && isBlankOrTab(s.back()))
        s.remove_suffix(1);
    return s;
}

// Text files may end their lines in LF alone; topics end them in CR LF.
void storeLine(std::string_view line, std::string& out) {
    if (line.ends_with('\n') && !line.ends_with("\r\n")) {
        out.assign(line.substr(0, line.size() - 1));
        out += "\r\n";
    } else {
        out.assign(line);
    }
}

std::string stored(std::string_view line) {
    std::string out;
    storeLine(line, out);
    return out;
}

// A line that goes on the paragraph before it: text at its very start, and
// not a list item ("- ", "--"); "-x" is a hyphenated word carried over.
bool continuesParagraph(std::string_view content) {
    if (isBlankLine(content) || isBlankOrTab(content[0]))
        return false;
    return !(content[0] == '-' && (content.size() < 2 || !isLetterOrDigit(content[1])));
}

} // namespace

ImportedText::ImportedText(TextReader& reader, std::string_view delimiter, bool joinLines)
    : m_reader(reader), m_delimiter(delimiter), m_joinLines(joinLines) {}

ImportedText::Status ImportedText::next(std::string& piece) {
    std::string& line = m_line;
    for (;;) {
        if (!m_pending.empty()) {
            piece = std::move(m_pending.front());
            m_pending.pop_front();
            return Status::Piece;
        }
        if (m_stop) {
            const Status s = *m_stop;
            // Past a delimiter the next topic's text follows; the end stays.
            if (s == Status::Delimiter)
                m_stop.reset();
            return s;
        }
        const TextReader::Status read = m_reader.readLine(line, kMaxLine);
        if (read == TextReader::Status::Error) {
            m_stop = Status::Error;
            continue;
        }
        if (read == TextReader::Status::End) {
            endParagraph();
            m_stop = Status::End;
            continue;
        }
        if (!m_delimiter.empty() && ansi::startsWithNoCase(line, m_delimiter)) {
            endParagraph();
            m_stop = Status::Delimiter;
            continue;
        }
        if (!m_joinLines) {
            // One line, one piece: straight into the caller's buffer.
            storeLine(line, piece);
            return Status::Piece;
        }
        take(line);
    }
}

void ImportedText::take(const std::string& line) {
    const std::string_view content = withoutLineEnd(line);
    if (m_inParagraph) {
        const std::string_view words = withoutTrailingBlanks(content);
        if (continuesParagraph(content) && m_paragraph.size() + 1 + words.size() <= kMaxParagraph) {
            m_paragraph += ' ';
            m_paragraph += words;
            return;
        }
        endParagraph();
    }
    if (isBlankLine(content)) {
        m_pending.push_back(stored(line));
        return;
    }
    m_paragraph = withoutTrailingBlanks(content);
    m_inParagraph = true;
}

void ImportedText::endParagraph() {
    if (!m_inParagraph)
        return;
    m_pending.push_back(m_paragraph + "\r\n");
    m_paragraph.clear();
    m_inParagraph = false;
}

} // namespace topicraft::folder
