/*
 * Case-blind hash and comparison; equal keys must hash alike, so toLower and compareNoCase have to
 * fold the same letters.
 */
#include "core/base/vstring.h"

#include "core/base/ansi.h"

namespace topicraft {

std::uint16_t VString::hashOf(std::string_view text) {
    std::uint16_t h = 0;
    for (char c : text) {
        // Worked through, "ab" goes 0x61, 0xC2, 0xA0, 0x140.
        h ^= ansi::toLower(static_cast<unsigned char>(c));
        h = static_cast<std::uint16_t>((h << 1) | (h >> 15));
    }
    return h;
}

bool operator==(const VString& a, const VString& b) {
    return a.storedSize() == b.storedSize() && ansi::compareNoCase(a.m_text, b.m_text) == 0;
}

bool operator<(const VString& a, const VString& b) {
    return ansi::compareNoCase(a.m_text, b.m_text) < 0;
}

} // namespace topicraft
