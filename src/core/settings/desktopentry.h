#pragma once
// One document of the desktop remembered at exit (106 bytes in the preference
// file), reopened at the next start when the restore-desktop option is on.
//
// Offset Size Field
//    0    80  document path, up to 79 characters and NUL
//   80     2  show state: 1 normal, 2 minimized, 3 maximized
//   82     4  minimized icon position x, y (signed words; -1, -1: none)
//   86     8  normal window rectangle (Rect16)
//   94    12  reserved (kept as read)

#include "core/base/rect16.h"

#include <array>
#include <cstdint>
#include <string>

namespace topicraft::settings {

struct DesktopEntry {
    static constexpr int kSize = 106;
    static constexpr int kPathSize = 80;
    enum Offset : int { Path = 0, Show = 80, IconX = 82, IconY = 84, Rect = 86, Reserved = 94 };
    enum ShowState : std::uint16_t { Normal = 1, Minimized = 2, Maximized = 3 };

    std::string path;
    std::uint16_t showState = Normal;
    std::int16_t iconX = -1;
    std::int16_t iconY = -1;
    Rect16 rect;
    std::array<unsigned char, kSize - Reserved> reserved{};

    // The path does not fit when it has more than 79 bytes.
    bool fits() const { return path.size() < kPathSize; }

    static DesktopEntry fromBytes(const unsigned char* p);
    void toBytes(unsigned char* p) const; // `p` zero-filled by the caller

    bool operator==(const DesktopEntry&) const = default;
};

} // namespace topicraft::settings
