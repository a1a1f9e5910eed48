/*
 * Converts text between code pages 1252 and 850. Towards OEM each byte goes through a table built
 * on first use, so the result is as long as the input, and toOemValue relies on this to patch a
 * byte at the index found in the source. Back to ANSI the whole text is converted at once, and
 * byte by byte only when that fails.
 */
#include "core/base/oemtext.h"

#include "core/base/ansi.h"

#include <array>

namespace topicraft {

namespace {

constexpr unsigned char kAnsiCopyright = 169;

// Byte by byte once, so that a long section text costs a table lookup per
// character and no character can change the length of the text.
std::array<char, 256> makeTable() {
    std::array<char, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const char in = static_cast<char>(i);
        std::string out;
        if (i < 128)
            table[static_cast<std::size_t>(i)] = in;
        else if (ansi::convert(std::string_view(&in, 1), "CP1252", "CP850", out) && out.size() == 1)
            table[static_cast<std::size_t>(i)] = out[0];
        else
            table[static_cast<std::size_t>(i)] = '?';
    }
    return table;
}

const std::array<char, 256>& oemTable() {
    static const std::array<char, 256> table = makeTable();
    return table;
}

} // namespace

std::string toOem(std::string_view ansi) {
    const auto& table = oemTable();
    std::string out(ansi.size(), '\0');
    for (std::size_t i = 0; i < ansi.size(); ++i)
        out[i] = table[static_cast<unsigned char>(ansi[i])];
    return out;
}

std::string toOemValue(std::string_view ansi) {
    std::string out = toOem(ansi);
    const std::size_t at = ansi.find(static_cast<char>(kAnsiCopyright));
    // The sign is put back only where the table gave 'c'; any other result of the conversion
    // stands.
    if (at != std::string_view::npos && out[at] == 'c')
        out[at] = static_cast<char>(kOemCopyright);
    return out;
}

std::string oemToAnsi(std::string_view oem) {
    std::string out;
    if (ansi::convert(oem, "CP850", "CP1252", out))
        return out;
    // Whatever the failed attempt left in the output is dropped before starting again. ASCII bytes
    // are then copied without a conversion.
    out.clear();
    for (char c : oem) {
        std::string one;
        if (static_cast<unsigned char>(c) >= 0x80 &&
            ansi::convert(std::string_view(&c, 1), "CP850", "CP1252", one))
            out += one;
        else
            out.push_back(c);
    }
    return out;
}

} // namespace topicraft
