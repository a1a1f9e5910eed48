/*
 * Folds case, compares, trims and converts Windows-1252 text. Case work goes through the kCase
 * tables, one byte for one byte, so a folded text keeps its length. Both UTF-8 directions share
 * kHigh: toUtf8() reads it by index, and ansiFor() searches it for fromUtf8(). Other code pages go
 * through iconv in convert().
 */
#include "core/base/ansi.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace topicraft::ansi {

namespace {

// The printable range 0x80..0x9F of Windows-1252; zero where the code page
// leaves the byte undefined (mapped to the C1 control of the same value).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one to three bytes, enough for values up to 0xFFFF; the callers pass single bytes and
// kHigh entries, which stay below that. 0x20AC gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Returns the byte for a character, or -1. 0x20AC is entry 0 and gives 0x80; 0x81 meets a zero
// entry and gives 0x81; the character 0x80 gives -1, because that byte already stands for 0x20AC.
int ansiFor(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp || (kHigh[i] == 0 && cp == static_cast<char32_t>(0x80 + i)))
            return 0x80 + i;
    return -1;
}

} // namespace

std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(toLower(static_cast<unsigned char>(c)));
    return r;
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(toUpper(static_cast<unsigned char>(c)));
    return r;
}

int compareNoCase(std::string_view a, std::string_view b) {
    const auto& lo = detail::kCase.lower;
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    size_t i = 0;
    // Names of one folder often share long prefixes: skip equal bytes eight
    // at a time and fold case only where the bytes differ.
    while (i + 8 <= n) {
        // memcpy() reads the eight bytes at any alignment. A block that differs, if only in case,
        // is left to the loop below, which also takes the last few bytes.
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
        i += 8;
    }
    for (; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb && lo[ca] != lo[cb])
            return lo[ca] - lo[cb];
    }
    // When the common length matches, the shorter text comes first: "Topic" against "topics" gives
    // -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalNoCase(s.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && equalNoCase(s.substr(s.size() - suffix.size()), suffix);
}

// The result is a view into s, valid only as long as those bytes are; a text of nothing but blanks
// gives an empty view.
std::string_view trimBlanks(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

std::string toUtf8(std::string_view ansiText) {
    std::string out;
    out.reserve(ansiText.size());
    for (char ch : ansiText) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0)
            appendUtf8(out, kHigh[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

// Clears out first, so utf8 must not point into it. On failure out keeps what was converted before
// the bad character. For E2 82 AC, cp goes through 0x02 and 0x82 to 0x20AC, which ends as byte
// 0x80.
bool fromUtf8(std::string_view utf8, std::string& out, std::string* bad) {
    out.clear();
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the length; 0 marks a stray continuation byte or an
        // invalid lead. A sequence cut off by the end of the text fails as well.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len != 0 && i + len <= utf8.size();
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(utf8[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        int a = ok ? ansiFor(cp) : -1;
        if (a < 0) {
            // A character that decodes but has no ANSI form is reported whole, a malformed one by
            // its first byte alone.
            if (bad)
                *bad = std::string(utf8.substr(i, ok ? len : 1));
            return false;
        }
        out += static_cast<char>(a);
        i += len;
    }
    return true;
}

bool convert(std::string_view text, const char* fromCodePage, const char* toCodePage,
             std::string& out) {
    out.clear();
    // iconv_open() takes the target first, the reverse of this function's parameters.
    iconv_t cd = iconv_open(toCodePage, fromCodePage);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in(text);
    char* src = in.data();
    size_t srcLeft = in.size();
    // Room for four bytes per input byte and 16 more, so ten bytes get 56. A result that needed
    // more would make iconv() fail.
    std::string buf(in.size() * 4 + 16, '\0');
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    // Closed before the result is checked, so that both ways out release the descriptor.
    iconv_close(cd);
    if (!ok)
        return false;
    // dstLeft counts the unused bytes: with 46 of 56 left, ten remain.
    buf.resize(buf.size() - dstLeft);
    out = std::move(buf);
    return true;
}

} // namespace topicraft::ansi
