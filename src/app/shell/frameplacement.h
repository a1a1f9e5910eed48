#pragma once
// Where the frame opens when the preference file records no placement.

namespace topicraft::app {

struct FramePlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // 800 x 600 at the top left on a larger screen, the whole screen on one
    // of at most 640 x 480, 640 x 480 otherwise.
    static FramePlacement forScreen(int screenWidth, int screenHeight);
    // `recorded` made to lie on the screen area `screen`: no larger than it
    // and moved inside it (a placement from a larger or another screen).
    static FramePlacement fitted(const FramePlacement& recorded, const FramePlacement& screen);
};

} // namespace topicraft::app
