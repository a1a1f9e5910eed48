/*
 * Starts a record from zeroed bytes, then marks rectangle and icon as unset.
 */
#include "core/folder/topicwindowrecord.h"

namespace topicraft::folder {

TopicWindowRecord::TopicWindowRecord() {
    setRect(Rect16::notRecorded());
    setIconPosition(-1, -1);
}

} // namespace topicraft::folder
