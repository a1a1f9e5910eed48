#pragma once
// The topic list of a folder window: a list view over the folder's rows with
// note images, the list font, horizontal scrolling, the keyboard rules and
// the topic drag. The drag is tracked by the list itself with the mouse
// events it receives while the button is held (Qt grabs the mouse for the
// pressed widget), so that feedback follows the window under the pointer and
// a test drives it with plain mouse events.

#include "app/editors/itopicdroptarget.h"
#include "app/editors/topiclistimages.h"

#include <QListView>
#include <QPointer>
#include <QTimer>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::app {

class ITopicListContext;
class TopicListDelegate;
class TopicListItemModel;

class TopicListView : public QListView, public ITopicDropTarget {
    Q_OBJECT
public:
    static constexpr int kDefaultFontSize = 10;
    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 18;
    // A drag starts beyond this distance from the press.
    static constexpr int kDragDistanceX = 20;
    static constexpr int kDragDistanceY = 10;
    static constexpr int kAutoscrollMs = 60;

    TopicListView(folder::Folder& folder, const ITopicListContext& context,
                  QWidget* parent = nullptr);
    ~TopicListView() override;

    folder::Folder& folder() const;
    TopicListItemModel& items() const { return *m_items; }
    TopicListDelegate& rows() const { return *m_delegate; }
    // The window whose inside counts as "the folder window" for the drag
    // (autoscroll, drops that do nothing): unless set, the document window
    // around the list, else its parent.
    void setFolderWindow(QWidget* window) { m_folderWindow = window; }
    QWidget* folderWindow() const;

    std::vector<int> selectedRows() const;
    // Deselects all, scrolls `row` to the top and selects it alone.
    void selectOnlyAtTop(int row);

    // --- list font ----------------------------------------------------------
    // "Arial" bold (or the sans face standing in for it) in `points`.
    static QFont listFont(int points);
    // The folder's list font size, the default for a size out of range.
    int listFontSize() const;
    bool canEnlargeFont() const;
    bool canReduceFont() const;
    // One point up or down within 8..18; false when at the limit. The
    // folder counts as changed after a change.
    bool enlargeFont();
    bool reduceFont();
    // Takes the folder's size again (after the folder options changed).
    void applyListFont();

    // --- horizontal scrolling ---------------------------------------------------
    void setHorizontalScrolling(bool on);
    bool horizontalScrolling() const { return m_horizontal; }
    // The widest drawn name plus the icon width; 0 while scrolling is off.
    int horizontalExtent() const;
    // The name that gave the extent (ANSI), empty when it must be recomputed.
    std::string widestName() const;
    void recomputeHorizontalExtent();

    // --- rows on screen -----------------------------------------------------------
    int firstVisibleRow() const;
    int lastVisibleRow() const;
    // Repaints the row of that topic when it is on screen (its icon may have
    // changed); with no name, the whole list (and the extent, when lost).
    void refreshTopicRow(std::string_view ansiName = {});

    // --- drag state (for the window around the list) ------------------------------
    bool tracking() const { return m_tracking; }
    bool dragging() const { return m_dragging; }
    DragCursor dragCursor() const { return m_cursor; }
    bool autoscrolling() const { return m_autoscroll; }
    bool autoscrollUp() const { return m_autoscrollUp; }

    // Sends the open request unless a long operation runs.
    void requestOpen();

    // Topics from another list dropped here: handed to the folder window.
    void topicsDropped(const TopicDrop& drop) override;

signals:
    // Double click, Enter, or OK in Select Topic Beginning With.
    void openRequested();
    // The right button went down on the list.
    void contextMenuRequested(QPoint globalPos, bool fromList);
    void topicsDroppedHere(const topicraft::app::TopicDrop& drop);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static bool busy();
    void setListFontSize(int points);
    // Widens the extent for rows first..last where wider.
    void takeNames(int first, int last);
    // Rows first..last show other names: a widest one that got narrower is
    // forgotten (measured again at the next refresh), a wider one widens.
    void namesChanged(int first, int last);
    // Forgets the widest topic when it stands in rows first..last.
    void forgetWidestIn(int first, int last);
    void updateRowWidth(bool force = false);
    // Shift or Ctrl pressed or released during a drag; true when it was one.
    bool dragModifierKey(QKeyEvent* event, bool pressed);
    // Up and Down without Shift; true when the key is used up.
    bool arrowKey(QKeyEvent* event);
    bool typeAhead(QKeyEvent* event);

    // The drag (topiclistview_drag.cpp).
    void startDrag();
    void dragMovedTo(QPoint global);
    void showDropFeedback(QPoint global);
    void finishDrag(QPoint global);
    void endTracking();
    void setAutoscroll(bool on, bool up = false);
    void autoscrollStep();
    void setDragCursor(DragCursor cursor);
    void showStatus(std::string_view text);
    void dropOnRow(int row);
    void passPress(QPoint pos, Qt::KeyboardModifiers modifiers);

    TopicListImages::Holder m_images;
    TopicListItemModel* m_items;
    TopicListDelegate* m_delegate;
    const ITopicListContext& m_context;
    QPointer<QWidget> m_folderWindow;

    bool m_horizontal = false;
    const folder::QzAssociation* m_widest = nullptr;
    int m_extent = 0;

    bool m_pressWithheld = false;
    QPoint m_pressPoint;
    Qt::KeyboardModifiers m_pressModifiers;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_multiDrag = false;
    bool m_autoscroll = false;
    bool m_autoscrollUp = false;
    QPoint m_lastGlobal;
    Qt::KeyboardModifiers m_modifiers;
    DragCursor m_cursor = DragCursor::None;
    bool m_statusShown = false;
    QTimer m_autoscrollTimer;
};

} // namespace topicraft::app
