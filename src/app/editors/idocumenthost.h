#pragma once
// What a document window needs from the frame that holds it.

#include "core/platform/iprompts.h"

#include <QString>

namespace topicraft::app {

class QzMDIChild;

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    // File dialogs (and other prompts) of the program.
    virtual platform::IPrompts& prompts() = 0;
    // Opens `file` with its own application as a jump does, reporting a
    // failure; true when it was started.
    virtual bool openExternally(const QString& file) = 0;
    // The child now shows another document (Save As).
    virtual void documentRenamed(QzMDIChild* child) = 0;
};

} // namespace topicraft::app
