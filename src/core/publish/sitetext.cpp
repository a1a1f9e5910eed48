/*
 * Converts text between the forms a site needs: escaped for HTML, quoted for JavaScript, and
 * stripped back from HTML to plain text. The two escapers go byte by byte, which works for UTF-8
 * because the characters they look for are ASCII and never occur inside a multi-byte character.
 * plainTextOfHtml() goes the other way, with decodeReference() resolving character references and
 * appendUtf8() encoding the numeric ones.
 */
#include "core/publish/sitetext.h"

#include <cstdint>

namespace topicraft::publish {

// One pass over the input, so the ampersands it adds are not escaped again; text that is already
// escaped would be escaped twice.
std::string escapeHtml(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string jsString(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '/' && i > 0 && utf8[i - 1] == '<') {
            // Only a slash right after "<" is escaped, so "a/b" stays as it is.
            out += "\\/";
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Zero, surrogates and values past the Unicode range become the replacement character, so the
    // output stays valid UTF-8. As an example of the encoding, 0xE9 gives the bytes 0xC3 0xA9.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The reference starting at `at` (just after '&'); false when it is none
// the pages write, and the ampersand then stands for itself.
bool decodeReference(std::string_view html, std::size_t& at, std::string& out) {
    const std::size_t end = html.find(';', at);
    // The length limit keeps a bare ampersand from pairing with a semicolon far along in the text.
    if (end == std::string_view::npos || end - at > 10)
        return false;
    const std::string_view name = html.substr(at, end - at);
    static constexpr struct {
        std::string_view name;
        char c;
    } kNamed[] = {{"amp", '&'},  {"lt", '<'},    {"gt", '>'},
                  {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
    for (const auto& n : kNamed)
        if (name == n.name) {
            out += n.c;
            at = end + 1;
            return true;
        }
    if (name.size() < 2 || name[0] != '#')
        return false;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    std::uint32_t cp = 0;
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return false;
    for (const char d : digits) {
        int v;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        else
            return false;
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
        // Tested after every digit, so cp cannot overflow 32 bits however many digits follow.
        if (cp > 0x10FFFF)
            return false;
    }
    appendUtf8(out, cp);
    at = end + 1;
    return true;
}

} // namespace

std::string plainTextOfHtml(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            // A tag that is never closed drops the rest of the text.
            if (end == std::string_view::npos)
                break;
            out += ' ';
            i = end + 1;
        } else if (c == '&') {
            ++i;
            // On failure i still stands just after the ampersand, so what follows is read as
            // ordinary text.
            if (!decodeReference(html, i, out))
                out += '&';
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace topicraft::publish
