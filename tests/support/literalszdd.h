#pragma once
// Bytes in the Windows LZ (SZDD) format as the compressor stores data it
// finds nothing to match in: all literals, each flag byte announcing up to
// eight of them. Shared by the tests and the fuzz target.

#include <algorithm>
#include <string>
#include <string_view>

namespace topicraft::testing {

inline std::string literalSzdd(std::string_view plain) {
    std::string out("SZDD\x88\xF0\x27\x33", 8);
    out += 'A';
    out += '_';
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((plain.size() >> (8 * i)) & 0xFF);
    for (std::size_t i = 0; i < plain.size(); i += 8) {
        const std::size_t n = std::min<std::size_t>(8, plain.size() - i);
        out += static_cast<char>((1u << n) - 1);
        out += plain.substr(i, n);
    }
    return out;
}

} // namespace topicraft::testing
