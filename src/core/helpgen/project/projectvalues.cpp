/*
 * Finds or replaces the control bytes of a text, one byte for one, so its length stays the same.
 */
#include "core/helpgen/project/projectvalues.h"

#include <algorithm>

namespace topicraft::helpgen {

namespace {

// Unsigned on purpose: as a signed char, 0xE4 would be negative and count as below 0x20.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return isControl(static_cast<unsigned char>(c)); });
}

std::string withControlsAs(std::string_view text, char replacement) {
    std::string out(text);
    for (char& c : out)
        if (isControl(static_cast<unsigned char>(c)))
            c = replacement;
    return out;
}

} // namespace topicraft::helpgen
