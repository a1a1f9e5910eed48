#pragma once
// What the folder asks of an open topic editor. The editors themselves live
// in the desktop program; the folder reaches them through its editor registry.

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
};

} // namespace topicraft::folder
