/*
 * Computes the frame's opening rectangle, either a default for the screen size or a recorded one
 * adjusted to the screen.
 */
#include "app/shell/frameplacement.h"

#include <algorithm>

namespace topicraft::app {

FramePlacement FramePlacement::forScreen(int screenWidth, int screenHeight) {
    if (screenWidth <= 640 || screenHeight <= 480)
        return {0, 0, screenWidth, screenHeight};
    // Both sides must be larger: a screen of exactly 800 x 600 gets 640 x 480.
    if (screenWidth > 800 && screenHeight > 600)
        return {0, 0, 800, 600};
    return {0, 0, 640, 480};
}

FramePlacement FramePlacement::fitted(const FramePlacement& recorded,
                                      const FramePlacement& screen) {
    FramePlacement p = recorded;
    // The size is limited first, or the upper bounds of the clamps below could fall under the
    // lower ones. On a screen 1024 wide at x 0, a frame 800 wide recorded at x 1500 moves to 224.
    p.width = std::min(p.width, screen.width);
    p.height = std::min(p.height, screen.height);
    p.x = std::clamp(p.x, screen.x, screen.x + screen.width - p.width);
    p.y = std::clamp(p.y, screen.y, screen.y + screen.height - p.height);
    return p;
}

} // namespace topicraft::app
