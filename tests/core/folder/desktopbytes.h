#pragma once
// Desktop files built by hand from the layout, independent of the writer.

#include "folderbytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace topicraft::testing {

// A topic window record of `size` bytes (36, or 32 for version 6048): word
// wrap and indent 0, the rectangle, the selection, order keys 0, the flags and
// (36 bytes only) the icon position.
inline std::string desktopRecord(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                                 std::uint16_t selStart, std::uint16_t selEnd, std::uint16_t flags,
                                 std::int16_t iconX = -1, std::int16_t iconY = -1, int size = 36) {
    auto sw = [](std::int16_t v) { return word(static_cast<std::uint16_t>(v)); };
    std::string r = word(0) + word(0) + sw(x) + sw(y) + sw(w) + sw(h) + word(selStart) +
                    word(selEnd) + std::string(14, '\0') + word(flags);
    if (size == 36)
        r += sw(iconX) + sw(iconY);
    return r;
}

struct DesktopEntryBytes {
    std::string name;
    std::string record;
};

// One topic block: the last-block word, the used count (the number of
// entries unless `used` is given), `capacity` entries of name (256 bytes)
// and record, unused ones zero.
inline std::string desktopBlock(int capacity, int recordSize, bool last,
                                const std::vector<DesktopEntryBytes>& entries, int used = -1) {
    std::string b = word(last ? 1 : 0) +
                    word(static_cast<std::uint16_t>(used < 0 ? int(entries.size()) : used));
    for (const DesktopEntryBytes& e : entries) {
        std::string name = e.name;
        name.resize(256, '\0');
        b += name + e.record;
    }
    b.resize(4 + static_cast<std::size_t>(capacity) * (256 + recordSize), '\0');
    return b;
}

inline std::string desktopFile(std::uint16_t version, const std::string& header,
                               const std::vector<std::string>& blocks = {}) {
    std::string f = word(version) + header;
    for (const std::string& b : blocks)
        f += b;
    return f;
}

} // namespace topicraft::testing
