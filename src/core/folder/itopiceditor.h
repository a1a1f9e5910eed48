#pragma once
// What the folder asks of an open topic editor. The editors themselves live
// in the desktop program; the folder reaches them through its editor registry.
// Members past the first four have neutral bodies, so that an editor (or a
// test's fake) gives only what it has.

#include "core/folder/editorplacement.h"
#include "core/settings/logfont.h"

#include <string_view>

namespace topicraft::folder {

class ITopicEditor {
public:
    virtual ~ITopicEditor() = default;
    virtual bool isModified() const = 0;
    // Writes the editor's text into the topic's working copy.
    virtual bool storeText() = 0;
    // May ask its own save question; false when the user refuses.
    virtual bool agreeToClose() = 0;
    virtual void close() = 0;

    // Closes without storing its text (the topic is being deleted).
    virtual void closeWithoutSaving() { close(); }
    // The topic was renamed: the editor's title follows (ANSI name).
    virtual void setTopicName(std::string_view /*name*/) {}
    // Word wrap as the editor shows it now; switching it also updates the
    // topic's window record, as the editor's own toggle does.
    virtual bool wordWrap() const { return false; }
    virtual void setWordWrap(bool /*on*/) {}

    // --- the desktop image ---------------------------------------------------
    // The window's rectangle, selection and minimized state, recorded when
    // the folder closes while it keeps its desktop.
    virtual EditorPlacement placement() const { return {}; }
    // Whether this editor is the frame's active window.
    virtual bool isActive() const { return false; }
    // Makes this editor the active window (restoring it when minimized).
    virtual void activate() {}

    // --- changed folder options ----------------------------------------------
    // The folder's topic font (header offsets 4 and 54) changed.
    virtual void applyTopicFont(const settings::LogFont& /*font*/, int /*pointSize*/) {}
    virtual void applyTabSize(int /*tabSize*/) {}
    // The open mode changed to one that places windows: take the place it gives.
    virtual void placeAnew() {}
};

} // namespace topicraft::folder
