#pragma once
// What the folder-wide search needs from the window it runs in: an editor
// to hand a hit in a topic's text to, and the cancel window of a replacement
// that asks nothing. The desktop program gives its folder window; tests a fake.

#include "core/editing/searchrecord.h"

namespace topicraft::folder {
class QzAssociation;
}

namespace topicraft::search {

class IFolderSearchHost {
public:
    virtual ~IFolderSearchHost() = default;
    // Opens `topic` in an editor (or takes its open one), gives it `record`
    // with the caret at the start of the text, activates it and lets it find
    // the occurrence. False when no editor could open (the message is shown).
    virtual bool handOver(folder::QzAssociation& topic, const editing::SearchRecord& record) = 0;
    // The modeless window whose Cancel stops the walk; false after the
    // message when it could not be made.
    virtual bool openCancelWindow() { return true; }
    virtual void closeCancelWindow() {}
};

} // namespace topicraft::search
