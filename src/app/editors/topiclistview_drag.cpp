// The topic drag of the list: the press that keeps a multiple selection, the
// start beyond the drag distance, cursors and status text by the window under
// the pointer, autoscroll inside the folder window, and the drop.
#include "app/editors/itopiclistcontext.h"
#include "app/editors/qzmdichild.h"
#include "app/editors/topiclistitemmodel.h"
#include "app/editors/topiclistview.h"
#include "core/base/messageservice.h"
#include "core/base/stringtable.h"
#include "core/folder/folder.h"
#include "core/folder/topicorder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdlib>

namespace topicraft::app {

namespace {
// The topic list at or above `w`, if any.
TopicListView* enclosingList(QWidget* w) {
    // The climb starts with `w` itself, so a hit on a list's viewport finds that list, and a null
    // `w` goes straight to the null return.
    for (; w; w = w->parentWidget())
        if (auto* list = qobject_cast<TopicListView*>(w))
            return list;
    return nullptr;
}

QPoint globalPoint(const QMouseEvent* event) {
    return event->globalPosition().toPoint();
}
} // namespace

// Prepares a drag without starting it: mouseMoveEvent() starts it once m_tracking is set and the
// pointer has gone far enough.
void TopicListView::mousePressEvent(QMouseEvent* event) {
    if (busy())
        return;
    if (event->button() == Qt::RightButton) {
        emit contextMenuRequested(globalPoint(event), true);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    if (auto* child = qobject_cast<QzMDIChild*>(folderWindow()))
        child->setFreshlyActivated(false);
    // Read before the press is passed on, because passPress() can change the selection.
    const bool hadSelection = !selectedRows().empty();
    const QPoint pos = event->position().toPoint();
    const QModelIndex at = indexAt(pos);
    // With rows 2, 3 and 5 selected, a press on row 3 is held back so that all three can be
    // dragged; a press on row 4 or on blank space goes through at once.
    m_pressWithheld = selectedRows().size() > 1 && at.isValid() && selectionModel()->isSelected(at);
    m_pressModifiers = event->modifiers();
    // Anything but a press into a multiple selection selects at once, as if
    // the button had come up again: the drag takes what is selected now.
    if (!m_pressWithheld)
        passPress(pos, event->modifiers());
    // A drag needs a selection both before and after the press, so the click that makes the first
    // selection only selects. A drag already running is not prepared again.
    if (!hadSelection || m_dragging || selectedRows().empty())
        return;
    m_pressPoint = pos;
    m_tracking = true;
    setAutoscroll(false);
}

// Calls the QListView handlers directly with a matching press and release, so the overrides here
// are not entered again and the base class is not left with a button held down.
void TopicListView::passPress(QPoint pos, Qt::KeyboardModifiers modifiers) {
    const QPoint global = viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QListView::mousePressEvent(&press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QListView::mouseReleaseEvent(&release);
}

void TopicListView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QListView::mouseMoveEvent(event);
        return;
    }
    // With the button held the list never extends its selection by itself:
    // the move either drags or does nothing.
    if (!m_tracking || busy())
        return;
    // Taken afresh on each move, so the cursor follows Ctrl and Shift as of the latest move.
    m_modifiers = event->modifiers();
    if (!m_dragging) {
        const QPoint d = event->position().toPoint() - m_pressPoint;
        // One axis beyond its limit is enough; a move of exactly kDragDistanceX and kDragDistanceY
        // still counts as a click.
        if (std::abs(d.x()) <= kDragDistanceX && std::abs(d.y()) <= kDragDistanceY)
            return;
        startDrag();
    }
    dragMovedTo(globalPoint(event));
}

void TopicListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    if (m_dragging) {
        // The keys held at the release decide what the drop does, not those of the last move;
        // finishDrag() reads them from here.
        m_modifiers = event->modifiers();
        finishDrag(globalPoint(event));
        return;
    }
    // Copied first, because endTracking() clears m_pressWithheld.
    const bool withheld = m_pressWithheld;
    endTracking();
    // A plain click on one row of a multiple selection selects that row.
    if (withheld)
        passPress(event->position().toPoint(), m_pressModifiers);
    else
        QListView::mouseReleaseEvent(event);
}

// A double click on blank space does nothing, and QListView never sees the event, so its own
// double-click handling does not run.
void TopicListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (busy() || event->button() != Qt::LeftButton)
        return;
    if (indexAt(event->position().toPoint()).isValid())
        requestOpen();
}

void TopicListView::wheelEvent(QWheelEvent* event) {
    if (!busy())
        QListView::wheelEvent(event);
}

// Pushes one override cursor, which endTracking() pops. m_multiDrag is fixed here and picks the
// single or multiple cursor for the whole drag.
void TopicListView::startDrag() {
    m_dragging = true;
    m_multiDrag = selectedRows().size() > 1;
    m_cursor = m_multiDrag ? DragCursor::MultNote : DragCursor::Note;
    QGuiApplication::setOverrideCursor(m_images.images().cursor(m_cursor));
}

void TopicListView::setDragCursor(DragCursor cursor) {
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    // Replaces the cursor on top of Qt's override stack instead of pushing another, so one restore
    // at the end is enough.
    QGuiApplication::changeOverrideCursor(m_images.images().cursor(cursor));
}

void TopicListView::showStatus(std::string_view text) {
    const bool shown = !text.empty();
    // An empty text is passed on only if a text is showing, so the many moves that have nothing to
    // say do not keep clearing the status bar.
    if (!shown && !m_statusShown)
        return;
    m_statusShown = shown;
    if (platform::IMessageSink* sink = messages().sink())
        sink->statusText(text);
}

// Autoscroll applies only inside the folder window, above or below the rows, and only in user
// order, since a sorted list takes no reordering drop. While it runs, cursor and status text stay
// as they were.
void TopicListView::dragMovedTo(QPoint global) {
    m_lastGlobal = global;
    QWidget* window = folderWindow();
    const bool inWindow = window && window->rect().contains(window->mapFromGlobal(global));
    if (inWindow && folder().list().userOrder()) {
        const QRect list(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
        // QRect::bottom() is the last row of pixels inside: with the top at 100 and a height of
        // 200 it is 299, so 300 scrolls down and 99 scrolls up.
        if (global.y() > list.bottom()) {
            setAutoscroll(true, false);
            return;
        }
        if (global.y() < list.top()) {
            setAutoscroll(true, true);
            return;
        }
    }
    setAutoscroll(false);
    showDropFeedback(global);
}

void TopicListView::showDropFeedback(QPoint global) {
    QWidget* under = QApplication::widgetAt(global);
    // widgetAt() gives null where no widget of this application lies under the pointer.
    if (!under) {
        showStatus({});
        setDragCursor(DragCursor::Arrow);
        return;
    }
    TopicListView* other = enclosingList(under);
    if (!other || other == this) {
        showStatus({});
        setDragCursor(m_multiDrag ? DragCursor::MultNote : DragCursor::Note);
        return;
    }
    showStatus(StringTable::text(msg::DropHereToCopy));
    // Ctrl is tested before Shift, in line with FolderWindow::topicsDropped(), where a link goes
    // before a move.
    if (m_modifiers & Qt::ControlModifier)
        setDragCursor(DragCursor::Link);
    else if (m_modifiers & Qt::ShiftModifier)
        setDragCursor(m_multiDrag ? DragCursor::MultNote : DragCursor::Note);
    else
        setDragCursor(m_multiDrag ? DragCursor::MultNotP : DragCursor::NotP);
}

void TopicListView::endTracking() {
    // Only a running drag has pushed a cursor; a restore without one would pop an override set by
    // someone else.
    if (m_dragging) {
        m_dragging = false;
        showStatus({});
        QGuiApplication::restoreOverrideCursor();
    }
    m_cursor = DragCursor::None;
    m_tracking = false;
    m_pressWithheld = false;
    setAutoscroll(false);
}

void TopicListView::finishDrag(QPoint global) {
    // Comes first, so the drag cursor is gone before a message or question appears. m_modifiers
    // survives it and is still used below.
    endTracking();
    QWidget* under = QApplication::widgetAt(global);
    // Only windows of this program's frame take a drop.
    if (!under || under->window() != window())
        return;
    if (enclosingList(under) == this) {
        if (!folder().list().userOrder()) {
            messages().information(MessageService::programName(), msg::NoReorderSorted);
            return;
        }
        const QModelIndex at = indexAt(viewport()->mapFromGlobal(global));
        // Blank space below the last topic gives an invalid index, and the drop then changes
        // nothing.
        if (at.isValid() && at.row() >= firstVisibleRow() && at.row() <= lastVisibleRow())
            dropOnRow(at.row());
        return;
    }
    QWidget* own = folderWindow();
    // The nearest drop target upwards takes the topics. Reaching the own folder window first means
    // its buttons or margin were hit, and nothing happens.
    for (QWidget* w = under; w; w = w->parentWidget()) {
        if (w == own)
            return;
        if (auto* target = dynamic_cast<ITopicDropTarget*>(w)) {
            if (!selectedRows().empty())
                target->topicsDropped({this, (m_modifiers & Qt::ShiftModifier) != 0,
                                       (m_modifiers & Qt::ControlModifier) != 0});
            return;
        }
    }
}

// The direction takes effect at once, but a running timer is not started again: that would restart
// its interval, and a stream of mouse moves could put off the next step for ever.
void TopicListView::setAutoscroll(bool on, bool up) {
    m_autoscroll = on;
    m_autoscrollUp = up;
    if (on && !m_autoscrollTimer.isActive())
        m_autoscrollTimer.start();
    else if (!on)
        m_autoscrollTimer.stop();
}

void TopicListView::autoscrollStep() {
    if (!m_autoscroll)
        return;
    QScrollBar* bar = verticalScrollBar();
    // setValue() keeps the value within the bar's range, so the ends need no check.
    bar->setValue(bar->value() + (m_autoscrollUp ? -1 : 1));
}

void TopicListView::dropOnRow(int row) {
    folder::dropSelectedTopicsOnRow(folder(), row, m_context.noConfirmReorder());
}

} // namespace topicraft::app
