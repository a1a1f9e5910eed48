#pragma once
// What the folder asks of an open topic editor. The editors themselves live
// in the desktop program; the folder reaches them through its editor registry.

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
};

} // namespace topicraft::folder
