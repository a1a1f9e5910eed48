#pragma once
// A window rectangle as the program's files keep it: four signed words x, y,
// width, height. x and width 0x8000 mean that no placement was recorded.

#include <cstdint>

namespace topicraft::settings {

struct WindowRect {
    static constexpr std::int16_t kNotRecorded = INT16_MIN;

    std::int16_t x = kNotRecorded;
    std::int16_t y = 0;
    std::int16_t width = kNotRecorded;
    std::int16_t height = 0;

    bool recorded() const { return x != kNotRecorded || width != kNotRecorded; }

    bool operator==(const WindowRect&) const = default;
};

} // namespace topicraft::settings
