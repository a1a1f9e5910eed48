#pragma once
// Pictures of what follows a help build for docs/screenshots: the
// compiler's results in the text viewer with their Error and Warning lines
// marked, and the non-help RTF export's dialog.

#include <QString>

namespace topicraft::app {
class TOrganizerFrame;
}

namespace topicraft::testing {

// True when every picture was written into `dir`.
bool takeHelpResultsShots(app::TOrganizerFrame& frame, const QString& dir);

} // namespace topicraft::testing
