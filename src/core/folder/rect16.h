#pragma once
// A window rectangle as the folder file keeps it: four signed words x, y,
// width, height. x = 0x8000 and width = 0x8000 mean "not recorded".

#include <cstdint>

namespace topicraft::folder {

struct Rect16 {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;

    static constexpr std::int16_t kUnset = static_cast<std::int16_t>(0x8000);
    static constexpr Rect16 notRecorded() { return {kUnset, 0, kUnset, 0}; }

    bool recorded() const { return !(x == kUnset && width == kUnset); }
    bool allZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    friend bool operator==(const Rect16&, const Rect16&) = default;
};

} // namespace topicraft::folder
