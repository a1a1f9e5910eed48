#pragma once
// The live jump statements of a topic editor: what a drop of topics or files
// on its text inserts, and where a double-click on a statement leads. The
// texts and the statement under the caret are core's; here they meet the
// editor, the dialog that asks between a jump and a reference, the jump
// chain and the frame that opens outside targets.

#include "app/editors/ieditorjumps.h"

namespace topicraft::app {

class EditorJumps : public IEditorJumps {
public:
    // The one the program's editors share.
    static EditorJumps& instance();

    // Topics dragged from a topic list onto `editor`.
    void insertDroppedTopics(TopicEditor& editor, const TopicDrop& drop) override;
    // Files dropped from the desktop on the editor's text.
    void insertDroppedFiles(TopicEditor& editor,
                            const std::vector<std::filesystem::path>& files) override;
    // A double-click with the caret in a jump statement follows it.
    bool followAtCaret(TopicEditor& editor) override;
    // Records the editor's topic and caret on the jump chain.
    void recordPlace(TopicEditor& editor) override;

private:
    // The choice of the last INSERTJUMP dialog is the next one's default.
    int m_lastJumpChoice = 0;
    bool m_insertingFiles = false;
};

} // namespace topicraft::app
