#include "app/editors/topiceditoropener.h"

#include "app/editors/idocumenthost.h"
#include "app/editors/itopiceditorowner.h"
#include "app/editors/qztextcontrol.h"
#include "app/editors/topiceditor.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/topicwindowplacement.h"
#include "resources/commandids.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace topicraft::app {

namespace {

constexpr std::size_t kQuietOpenCount = 5;

QRect qrect(const folder::Rect16& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

} // namespace

TopicEditorOpener::TopicEditorOpener(ITopicEditorOwner& owner, IDocumentHost& host, QMdiArea& area)
    : m_owner(owner), m_host(host), m_area(area) {}

TopicEditor* TopicEditorOpener::editorOf(ITopicEditorOwner& owner,
                                         const folder::QzAssociation& topic) {
    if (!topic.value().hasWorkingCopy())
        return nullptr;
    return dynamic_cast<TopicEditor*>(owner.topicEditors().find(topic.value().workingCopyName()));
}

TopicEditor* TopicEditorOpener::open(folder::QzAssociation& topic, const Request& request) {
    if (TopicEditor* open = editorOf(m_owner, topic)) {
        if (open->isMinimized())
            open->showNormal();
        m_area.setActiveSubWindow(open);
        return open;
    }
    if (!m_host.windowLimitAllows())
        return nullptr;
    folder::Folder& folder = m_owner.folder();
    if (!folder.makeWorkingCopy(topic, false))
        return nullptr;

    auto* editor = new TopicEditor(m_owner, topic, m_host);
    if (!editor->enter()) {
        delete editor;
        messages().error(msg::CantCreateTopicEditor);
        return nullptr;
    }
    if (!editor->loadText()) {
        delete editor;
        return nullptr;
    }
    const QMdiSubWindow* active = m_area.activeSubWindow();
    const bool maximized = active && active->isMaximized();
    const std::optional<folder::Rect16> stored =
        folder::topicOpenRect(folder.header(), topic.value().record());
    const QRect rect = stored ? qrect(*stored) : cascadeRect();
    m_area.addSubWindow(editor);
    editor->setGeometry(rect);
    if (request.pasteClipboard) {
        editor->editor()->moveCursor(QTextCursor::End);
        editor->runCommand(cmd::Paste);
    }
    if (request.minimized) {
        editor->showMinimized();
        if (request.iconPosition)
            editor->move(*request.iconPosition);
    } else if (maximized) {
        editor->showMaximized();
    } else {
        editor->show();
    }
    editor->startTracking(rect);
    if (!request.minimized)
        m_area.setActiveSubWindow(editor);
    return editor;
}

TopicEditor* TopicEditorOpener::openRow(int row) {
    folder::QzAssociation* topic = m_owner.folder().index().atRow(row);
    if (!topic)
        return nullptr;
    return open(*topic);
}

TopicEditor* TopicEditorOpener::openTopics(const std::vector<std::string>& names,
                                           bool restoringDesktop) {
    const bool progress = names.size() > kQuietOpenCount && !restoringDesktop;
    if (progress)
        messages().longOperationOn(StringTable::text(msg::OpeningTopics));
    TopicEditor* last = nullptr;
    for (const std::string& name : names) {
        if (progress) {
            messages().processPending();
            if (messages().escape())
                break;
        }
        folder::QzAssociation* topic = m_owner.folder().index().find(name);
        if (!topic)
            continue;
        TopicEditor* editor = open(*topic);
        // The window limit or a topic that cannot be read: the rest would
        // fail the same way, one message each.
        if (!editor)
            break;
        last = editor;
    }
    if (progress)
        messages().longOperationOff();
    if (last) {
        m_area.setActiveSubWindow(last);
        last->editor()->setFocus();
    }
    return last;
}

QRect TopicEditorOpener::cascadeRect() const {
    const QSize area = m_area.viewport()->size();
    int step = m_area.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (step <= 0)
        step = 24;
    const QSize size(std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 150));
    int shown = 0;
    for (const QMdiSubWindow* w : m_area.subWindowList())
        if (w->isVisible() && !w->isMinimized())
            ++shown;
    const int room = std::min(area.width() - size.width(), area.height() - size.height());
    const int places = std::max(1, room / step + 1);
    const int at = (shown % places) * step;
    return QRect(QPoint(at, at), size);
}

} // namespace topicraft::app
