#pragma once
// The Windows-1252 (ANSI) code page: case tables and conversion at the edges.
// Topic names, contents and generated help sources stay ANSI bytes inside the
// program; only display and file names are UTF-8.

#include <array>
#include <string>
#include <string_view>

namespace topicraft::ansi {

namespace detail {

struct CaseTables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    constexpr CaseTables() {
        for (int i = 0; i < 256; ++i)
            lower[static_cast<size_t>(i)] = upper[static_cast<size_t>(i)] =
                static_cast<unsigned char>(i);
        auto pair = [this](int up, int lo) {
            lower[static_cast<size_t>(up)] = static_cast<unsigned char>(lo);
            upper[static_cast<size_t>(lo)] = static_cast<unsigned char>(up);
        };
        for (int c = 'A'; c <= 'Z'; ++c)
            pair(c, c + 32);
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) // multiplication sign has no case
                pair(c, c + 32);
        pair(0x8A, 0x9A); // S caron
        pair(0x8C, 0x9C); // OE ligature
        pair(0x8E, 0x9E); // Z caron
        pair(0x9F, 0xFF); // Y diaeresis
    }
};

// Built at compile time: name hashing and comparing run this per byte.
inline constexpr CaseTables kCase{};

} // namespace detail

inline unsigned char toLower(unsigned char c) {
    return detail::kCase.lower[c];
}
inline unsigned char toUpper(unsigned char c) {
    return detail::kCase.upper[c];
}

std::string lower(std::string_view s);
std::string upper(std::string_view s);

// <0, 0, >0 like strcmp, comparing the lower-case forms byte by byte.
int compareNoCase(std::string_view a, std::string_view b);
bool equalNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view s, std::string_view prefix);
bool endsWithNoCase(std::string_view s, std::string_view suffix);

// The yes of every yes/no value the author or an INI file writes: a first
// letter y or Y, whatever follows ("Yes", "y", "YEP"); the empty value is no.
inline bool isYes(std::string_view value) {
    return !value.empty() && (value.front() == 'y' || value.front() == 'Y');
}

// Blanks, tabs, CR and LF removed at both ends: how every topic name is cleaned.
std::string_view trimBlanks(std::string_view s);

// ANSI bytes to UTF-8. Bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does,
// so the conversion never fails and round-trips.
std::string toUtf8(std::string_view ansiText);

// UTF-8 to ANSI. Fails on malformed UTF-8 or a character without an ANSI
// form; `bad` then receives that character (UTF-8) so the caller can name it.
bool fromUtf8(std::string_view utf8, std::string& out, std::string* bad = nullptr);

// Text in another single-byte code page (for example "CP850", the OEM code page
// of DOS files) converted through iconv. Returns false when the code page is
// unknown or a character has no form in the target.
bool convert(std::string_view text, const char* fromCodePage, const char* toCodePage,
             std::string& out);

} // namespace topicraft::ansi
