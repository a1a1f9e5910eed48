#include "app/shell/frameplacement.h"

namespace topicraft::app {

FramePlacement FramePlacement::forScreen(int screenWidth, int screenHeight) {
    if (screenWidth <= 640 || screenHeight <= 480)
        return {0, 0, screenWidth, screenHeight};
    if (screenWidth > 800 && screenHeight > 600)
        return {0, 0, 800, 600};
    return {0, 0, 640, 480};
}

} // namespace topicraft::app
