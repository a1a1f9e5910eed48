#pragma once
// Pictures of the topic list for docs/screenshots: its note images and drag
// cursors enlarged, and a drag in progress from one folder's list onto
// another's inside the frame.

#include <QString>

namespace topicraft::app {
class TOrganizerFrame;
}

namespace topicraft::testing {

// True when every picture was written into `dir`.
bool takeTopicListShots(app::TOrganizerFrame& frame, const QString& dir);

} // namespace topicraft::testing
