#include "core/editing/wordcounter.h"

#include "core/base/ansi.h"

namespace topicraft::editing {

namespace {

bool isLetterOrDigit(unsigned char c) {
    if (c >= '0' && c <= '9')
        return true;
    // A letter is what has a case in the ANSI table, and the few letters
    // without one: f with hook, the ordinal indicators, micro sign, sharp s.
    return ansi::toLower(c) != c || ansi::toUpper(c) != c || c == 0x83 || c == 0xAA || c == 0xB5 ||
           c == 0xBA || c == 0xDF;
}

} // namespace

bool WordCounter::isWordByte(unsigned char c) {
    return c == '&' || isLetterOrDigit(c);
}

void WordCounter::add(std::string_view piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const auto c = static_cast<unsigned char>(piece[i]);
        if (c != '\r')
            ++m_characters;
        if (m_apostropheOpen) {
            m_apostropheOpen = false;
            m_inWord = isLetterOrDigit(c);
            if (m_inWord)
                continue;
        }
        if (isWordByte(c)) {
            if (!m_inWord)
                ++m_words;
            m_inWord = true;
        } else if (c == '\'' && m_inWord) {
            if (i + 1 == piece.size())
                m_apostropheOpen = true;
            else
                m_inWord = isLetterOrDigit(static_cast<unsigned char>(piece[i + 1]));
        } else {
            m_inWord = false;
        }
    }
}

void WordCounter::endText() {
    m_inWord = false;
    m_apostropheOpen = false;
}

} // namespace topicraft::editing
