#pragma once
// What the program's recovery copies need of an edit window: which document
// it shows, whether it holds changes nobody saved, its text as the document
// would store it, and a way to put a recovered text back. Text file editors
// and topic editors implement it; the frame finds them among its children.

#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::app {

class IRecoverableDocument {
public:
    enum class Kind { Topic, TextFile };

    virtual ~IRecoverableDocument() = default;

    virtual Kind recoveryKind() const = 0;
    // The folder file of a topic, the file of a text file; empty for an
    // untitled text file.
    virtual std::filesystem::path recoveryDocument() const = 0;
    // The topic's name (ANSI); empty for a text file.
    virtual std::string recoveryTopic() const { return {}; }
    // Changes that neither a save nor the user's own decision has settled.
    virtual bool hasUnsavedChanges() const = 0;
    // The whole text as ANSI bytes, as a save would store it.
    virtual std::string currentText() const = 0;
    // Replaces the text by a recovered one (ANSI bytes); the window then
    // holds unsaved changes.
    virtual void restore(std::string_view text) = 0;
    // The periodic autosave and the one at deactivation: a window with a
    // working copy of its own writes it now (the recovery copy is written
    // beside it either way).
    virtual void autosave() {}
};

} // namespace topicraft::app
