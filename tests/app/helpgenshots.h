#pragma once
// Pictures of Create Help for docs/screenshots: the Help Generation Options
// dialog on the sample folder's kind of record, and the progress window of
// a real build caught while it writes the topics of a large folder.

#include <QString>

namespace topicraft::app {
class TOrganizerFrame;
}

namespace topicraft::testing {

// Writes helpgen-options.png and helpgen-progress.png into `dir`; false
// when one could not be made.
bool takeHelpGenShots(app::TOrganizerFrame& frame, const QString& dir);

} // namespace topicraft::testing
