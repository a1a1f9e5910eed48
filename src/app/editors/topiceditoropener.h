#pragma once
// Opens topics of one folder in topic editors: an open editor is activated
// instead, a new one is placed by the folder's open mode and takes the
// topic's stored selection. The folder window's "Open Selected Topics", its
// double click and Enter, the editors' Next and Previous and the desktop
// restore all come through here.

#include "core/folder/editorplacement.h"

#include <QRect>
#include <optional>
#include <string>
#include <vector>

class QMdiArea;

namespace topicraft::folder {
class QzAssociation;
}

namespace topicraft::app {

class IDocumentHost;
class ITopicEditorOwner;
class TopicEditor;

struct TopicOpenRequest {
    // A desktop being played back: the window's recorded rectangle (the
    // open mode decides when none is recorded), selection and minimized state.
    std::optional<folder::EditorPlacement> restored;
    // The clipboard goes at the end of the text once the window exists.
    bool pasteClipboard = false;
};

class TopicEditorOpener {
public:
    using Request = TopicOpenRequest;

    TopicEditorOpener(ITopicEditorOwner& owner, IDocumentHost& host, QMdiArea& area);

    // The topic's editor, opened or activated; null after the message.
    TopicEditor* open(folder::QzAssociation& topic, const Request& request = {});
    TopicEditor* openRow(int row);
    // Open Selected Topics: each named topic in turn, the focus ending on the
    // last editor opened. More than five show a progress text and stop at
    // Escape, unless the folder is restoring its desktop (which has its own).
    TopicEditor* openTopics(const std::vector<std::string>& names);

    // The open editor of `topic`, if any.
    static TopicEditor* editorOf(ITopicEditorOwner& owner, const folder::QzAssociation& topic);

private:
    ITopicEditorOwner& m_owner;
    IDocumentHost& m_host;
    QMdiArea& m_area;
};

} // namespace topicraft::app
