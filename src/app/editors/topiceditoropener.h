#pragma once
// Opens topics of one folder in topic editors: an open editor is activated
// instead, a new one is placed by the folder's open mode and takes the
// topic's stored selection. The folder window's "Open Selected Topics", its
// double click and Enter, the editors' Next and Previous and the desktop
// restore all come through here.

#include <QPoint>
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
    // The desktop being restored had the window minimized, its icon here.
    bool minimized = false;
    std::optional<QPoint> iconPosition;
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
    // Escape, unless a desktop is being restored (which has its own).
    TopicEditor* openTopics(const std::vector<std::string>& names, bool restoringDesktop = false);

    // The open editor of `topic`, if any.
    static TopicEditor* editorOf(ITopicEditorOwner& owner, const folder::QzAssociation& topic);

private:
    // Where the area's next cascaded window goes.
    QRect cascadeRect() const;

    ITopicEditorOwner& m_owner;
    IDocumentHost& m_host;
    QMdiArea& m_area;
};

} // namespace topicraft::app
