/*
 * Looks a topic up in the folder's index, has the window open its editor, then sets the caret,
 * activates the subwindow and focuses the text control. A failed lookup or opening returns before
 * any of those last steps.
 */
#include "app/helpresults/foldertopicopener.h"

#include "app/editors/qztextcontrol.h"
#include "app/editors/topiceditor.h"
#include "app/folder/folderwindow.h"

#include <QMdiArea>

namespace topicraft::app {

void FolderTopicOpener::openTopicAt(std::string_view topic, std::uint32_t offset) {
    open(topic, offset);
}

TopicEditor* FolderTopicOpener::open(std::string_view topic, std::uint32_t offset) {
    folder::QzAssociation* found = m_window.folder().index().find(topic);
    if (!found)
        return nullptr;
    TopicEditor* editor = m_window.openTopicEditor(*found);
    if (!editor)
        return nullptr;
    editor->setCaret(static_cast<long>(offset));
    if (QMdiArea* area = editor->mdiArea())
        area->setActiveSubWindow(editor);
    editor->editor()->setFocus();
    return editor;
}

} // namespace topicraft::app
