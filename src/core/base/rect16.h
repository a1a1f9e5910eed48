#pragma once
// A window rectangle as the system's files keep it: four signed words x, y,
// width, height. x and width both 0x8000 mean that no placement is recorded.

#include "core/base/littleendian.h"

#include <cstdint>

namespace topicraft {

struct Rect16 {
    static constexpr std::int16_t kNotRecordedMark = INT16_MIN; // 0x8000

    // A rectangle nobody has placed is not recorded: all zero would be a real,
    // if empty, placement at the corner of the screen.
    std::int16_t x = kNotRecordedMark;
    std::int16_t y = 0;
    std::int16_t width = kNotRecordedMark;
    std::int16_t height = 0;

    static constexpr Rect16 notRecorded() { return {}; }
    constexpr bool recorded() const { return x != kNotRecordedMark || width != kNotRecordedMark; }

    friend bool operator==(const Rect16&, const Rect16&) = default;
};

inline Rect16 getRect(const unsigned char* p) {
    return {getSignedWord(p), getSignedWord(p + 2), getSignedWord(p + 4), getSignedWord(p + 6)};
}
inline void putRect(unsigned char* p, const Rect16& r) {
    putSignedWord(p, r.x);
    putSignedWord(p + 2, r.y);
    putSignedWord(p + 4, r.width);
    putSignedWord(p + 6, r.height);
}

} // namespace topicraft
