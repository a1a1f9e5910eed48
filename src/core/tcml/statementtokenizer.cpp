/*
 * Turns statement text into tokens on demand. Each next() call skips blanks and // comments, notes
 * the offset and picks the token kind from the first character. New lines are fetched in peek(),
 * which refills m_line when it is used up; the other helpers index m_line directly, so a
 * successful peek() or lineHasMore() must come before them. startText() or startSource() resets
 * the position and picks the mode, a null m_source meaning that m_line is all there is.
 */
#include "core/tcml/statementtokenizer.h"

#include "core/base/ansi.h"

#include <algorithm>

namespace topicraft::tcml {

namespace {

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool endsIdentifier(int c) {
    return isBlank(c) || c == '{' || c == '}' || c == '=' || c == ',';
}

// Letters and digits of the ANSI code page: every letter with a case partner
// in the case tables, plus the few letters that have none.
bool isAnsiLetterOrDigit(unsigned char c) {
    if (c >= '0' && c <= '9')
        return true;
    if (ansi::toLower(c) != c || ansi::toUpper(c) != c)
        return true;
    switch (c) {
    case 0x83: // f with hook
    case 0xAA: // feminine ordinal
    case 0xB5: // micro sign
    case 0xBA: // masculine ordinal
    case 0xDF: // sharp s
        return true;
    default:
        return false;
    }
}

} // namespace

void StatementTokenizer::startText(std::string_view text) {
    m_source = nullptr;
    m_line.assign(text);
    m_pos = 0;
    m_offset = 0;
    m_previous = 0;
}

void StatementTokenizer::startSource(IStatementSource& source) {
    m_source = &source;
    m_line.clear();
    m_pos = 0;
    m_offset = 0;
    m_previous = 0;
}

// A loop, because a source may deliver an empty line, which holds no character to return. Once the
// end is seen, the state equals that of a used-up memory text, so further calls give -1 without
// asking the source again.
int StatementTokenizer::peek() {
    while (m_pos >= m_line.size()) {
        if (!m_source)
            return -1;
        const auto status = m_source->readLine(m_line);
        m_pos = 0;
        if (status == IStatementSource::Status::End) {
            m_line.clear();
            m_source = nullptr; // the end stays the end
            return -1;
        }
        if (status != IStatementSource::Status::Ok)
            throw SourceFailure{status};
    }
    return static_cast<unsigned char>(m_line[m_pos]);
}

// There is no bounds check, so the caller must know that a character is there. In "a\nb" the b
// gets offset 3, the same as in "a\r\nb".
void StatementTokenizer::advance() {
    const char c = m_line[m_pos++];
    // A bare line feed still stands for the editor's CR LF pair.
    m_offset += c == '\n' && m_previous != '\r' ? 2 : 1;
    m_previous = c;
}

bool StatementTokenizer::skipBlanks() {
    int c;
    while ((c = peek()) >= 0 && isBlank(c))
        advance();
    return c >= 0;
}

void StatementTokenizer::skipBlanksAndComments() {
    while (skipBlanks()) {
        // The lookahead stays inside m_line, so both slashes must be in the same line. The loop
        // below stops before the line feed, which the next skipBlanks() consumes.
        if (!(m_line[m_pos] == '/' && m_pos + 1 < m_line.size() && m_line[m_pos + 1] == '/'))
            return;
        while (lineHasMore() && m_line[m_pos] != '\n')
            advance();
    }
}

void StatementTokenizer::readQuoted(std::string& text, bool& tooLong) {
    advance(); // the opening quote
    // Only the current line is read: in a topic the text ends with its line
    // end, which belongs to the value.
    while (lineHasMore()) {
        const char c = m_line[m_pos];
        // A doubled quote stands for one quote in the value: "a""b" gives a"b.
        if (c == '"') {
            advance();
            if (!(lineHasMore() && m_line[m_pos] == '"'))
                return;
        }
        advance();
        // Reading goes on past the limit so that the position still ends up after the closing
        // quote.
        if (text.size() < kMaxTokenLength)
            text += c;
        else
            tooLong = true;
    }
}

Token StatementTokenizer::next(bool continueQuoted) {
    skipBlanksAndComments();
    Token token;
    token.start = m_offset;
    const int first = peek();
    if (first < 0)
        return token;
    switch (first) {
    case '{':
    case '}':
    case '=':
    case ',':
        token.kind = first == '{'   ? TokenKind::OpenBrace
                     : first == '}' ? TokenKind::CloseBrace
                     : first == '=' ? TokenKind::Equals
                                    : TokenKind::Comma;
        advance();
        return token;
    case '"': {
        bool tooLong = false;
        readQuoted(token.text, tooLong);
        token.kind = TokenKind::Quoted;
        // Comments are not skipped between the parts, so a // after a quoted text ends the value.
        // The parts share token.text and tooLong, so the length limit holds for the joined value.
        if (continueQuoted) {
            for (;;) {
                if (!skipBlanks()) {
                    token.kind = TokenKind::Invalid;
                    token.reachedEnd = true;
                    return token;
                }
                if (m_line[m_pos] != '"')
                    break;
                readQuoted(token.text, tooLong);
            }
        }
        if (tooLong)
            token.kind = TokenKind::Invalid;
        return token;
    }
    default:
        break;
    }
    bool valid = true;
    // Quotes and slashes do not end an identifier: ab"c is consumed whole as one Invalid token.
    while (lineHasMore() && !endsIdentifier(static_cast<unsigned char>(m_line[m_pos]))) {
        const auto c = static_cast<unsigned char>(m_line[m_pos]);
        valid = valid && isAnsiLetterOrDigit(c);
        if (token.text.size() < kMaxTokenLength)
            token.text += static_cast<char>(ansi::toLower(c));
        else
            valid = false;
        advance();
    }
    token.kind = valid ? TokenKind::Identifier : TokenKind::Invalid;
    return token;
}

std::string StatementTokenizer::currentLine() const {
    static constexpr std::size_t kShown = 79;
    std::size_t p = std::min(m_pos, m_line.size());
    // For "ab\ncd" at position 3, p becomes 2 and the result is ab, not cd.
    if (p > 0 && m_line[p - 1] == '\n')
        --p; // the line just finished
    std::size_t begin = p == 0 ? std::string::npos : m_line.rfind('\n', p - 1);
    begin = begin == std::string::npos ? 0 : begin + 1;
    std::size_t end = m_line.find_first_of("\r\n", begin);
    if (end == std::string::npos)
        end = m_line.size();
    return m_line.substr(begin, std::min(end - begin, kShown));
}

} // namespace topicraft::tcml
