// The folder window's part in what follows a help build: the topic an error
// names opened in its editor.
#include "app/editors/topiceditoropener.h"
#include "app/folder/folderwindow.h"

#include <QMdiArea>

namespace topicraft::app {

TopicEditor* FolderWindow::openTopicEditor(folder::QzAssociation& topic) {
    QMdiArea* area = mdiArea();
    if (!area)
        return nullptr;
    return TopicEditorOpener(*this, host(), *area).open(topic);
}

} // namespace topicraft::app
