/*
 * Encodes text as RTF byte by byte and decodes it again. appendEscapedRtf holds the encoding rule
 * and escapeRtf wraps it in a new string. escapedRtfSize repeats the rule as a count, so the two
 * must change together, and unescapeRtf with them.
 */
#include "core/helpgen/analysis/rtfescape.h"

namespace topicraft::helpgen {

void appendEscapedRtf(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char ch : text) {
        // Made unsigned first: where char is signed, a high byte is negative, would miss the test
        // for 128 and could not index kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += ch;
        } else if (c >= 128) {
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

std::size_t escapedRtfSize(std::string_view text) {
    std::size_t size = text.size();
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Extra characters only: "a{" and byte 0xe9 give 3 + 1 + 3 = 7.
        size += c == '\\' || c == '{' || c == '}' ? 1 : c >= 128 ? 3 : 0;
    }
    return size;
}

std::string escapeRtf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    appendEscapedRtf(out, text);
    return out;
}

std::string unescapeRtf(std::string_view escaped) {
    const auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '\\' && i + 1 < escaped.size()) {
            const char n = escaped[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                out += n;
                ++i;
                continue;
            }
            // A cut-off or non-hex sequence fails here, and its backslash is kept as text.
            if (n == '\'' && i + 3 < escaped.size() && hex(escaped[i + 2]) >= 0 &&
                hex(escaped[i + 3]) >= 0) {
                // For e9 this is 14 * 16 + 9 = 233.
                out += static_cast<char>(hex(escaped[i + 2]) * 16 + hex(escaped[i + 3]));
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace topicraft::helpgen
