#pragma once
// What a topic editor's jump statements do: drops of topics and files on
// its text insert statements, a double-click follows the statement under
// the caret, and some commands record the editor's place on the jump chain
// first. The folder window hands editors the program's implementation.

#include <filesystem>
#include <vector>

namespace topicraft::app {

class TopicEditor;
struct TopicDrop;

class IEditorJumps {
public:
    virtual ~IEditorJumps() = default;
    virtual void insertDroppedTopics(TopicEditor& editor, const TopicDrop& drop) = 0;
    virtual void insertDroppedFiles(TopicEditor& editor,
                                    const std::vector<std::filesystem::path>& files) = 0;
    // False when the caret is in no statement the editor follows.
    virtual bool followAtCaret(TopicEditor& editor) = 0;
    virtual void recordPlace(TopicEditor& editor) = 0;
};

} // namespace topicraft::app
