#pragma once
// Splits statement text into tokens: identifiers (lower-cased), quoted texts,
// braces, equals signs and commas. It reads either one string held in memory
// or a topic line by line, and counts the offset of every character as the
// topic editor counts its caret positions: a line break is two characters.

#include "core/tcml/istatementsource.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::tcml {

enum class TokenKind { Identifier, Quoted, OpenBrace, CloseBrace, Equals, Comma, End, Invalid };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // identifier (lower case) or quoted value
    std::uint32_t start = 0; // offset of the token's first character
    bool reachedEnd = false; // an Invalid token that ran into the end of the input
};

// Thrown inside the parser when the topic cannot be read any further; the
// parser's public operations catch it.
struct SourceFailure {
    IStatementSource::Status status;
};

class StatementTokenizer {
public:
    static constexpr std::size_t kMaxTokenLength = 32766;

    void startText(std::string_view text);
    void startSource(IStatementSource& source);

    // The next token. With `continueQuoted`, a quoted text followed by blanks
    // and line breaks and then another quoted text is one value with both.
    Token next(bool continueQuoted);

    std::uint32_t offset() const { return m_offset; }
    // The line being read, without its line end, for messages.
    std::string currentLine() const;

private:
    // The character at the read position, fetching topic lines as needed; -1
    // at the end of the input.
    int peek();
    bool lineHasMore() const { return m_pos < m_line.size(); }
    void advance();
    void skipBlanksAndComments();
    bool skipBlanks();
    void readQuoted(std::string& text, bool& tooLong);

    IStatementSource* m_source = nullptr; // null in memory mode
    std::string m_line;                   // the current line, or the whole text in memory mode
    std::size_t m_pos = 0;
    std::uint32_t m_offset = 0;
    char m_previous = 0;
};

} // namespace topicraft::tcml
