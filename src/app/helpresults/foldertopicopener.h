#pragma once
// Where a help build of a folder window sends the author after an error in a
// statement: the topic's editor, opened or brought forward, with the caret at
// the place the build names.

#include "core/helpgen/analysis/itopicopener.h"

namespace topicraft::app {

class FolderWindow;
class TopicEditor;

class FolderTopicOpener : public helpgen::ITopicOpener {
public:
    // The window must outlive the opener.
    explicit FolderTopicOpener(FolderWindow& window) : m_window(window) {}

    // `topic` is the folder's (ANSI) name; `offset` counts as the editor's
    // caret does (bytes, a line end two). A topic the folder does not have,
    // or an editor that cannot open, leaves everything as it was.
    void openTopicAt(std::string_view topic, std::uint32_t offset) override;
    // The same, for callers that go on with the editor; null when none opened.
    TopicEditor* open(std::string_view topic, std::uint32_t offset);

private:
    FolderWindow& m_window;
};

} // namespace topicraft::app
