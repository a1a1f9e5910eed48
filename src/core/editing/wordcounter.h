#pragma once
// Word and character counts of text handed in piece by piece. A word is a
// maximal run of letters, digits and '&', which an apostrophe followed by a
// letter or digit continues ("don't" is one word). Every byte but a carriage
// return counts as a character, so a CR LF line break counts one.

#include <cstdint>
#include <string_view>

namespace topicraft::editing {

class WordCounter {
public:
    // Pieces continue one another: a word may run across two of them.
    void add(std::string_view piece);
    // The next piece starts a new word (a topic's name and its content).
    void endText();

    // 64 bits: a count over a whole folder passes 2^31 characters.
    std::int64_t words() const { return m_words; }
    std::int64_t characters() const { return m_characters; }

    // ANSI letters (Windows-1252), digits and '&'.
    static bool isWordByte(unsigned char c);

private:
    std::int64_t m_words = 0;
    std::int64_t m_characters = 0;
    bool m_inWord = false;
    // The last piece ended in a word followed by an apostrophe.
    bool m_apostropheOpen = false;
};

} // namespace topicraft::editing
