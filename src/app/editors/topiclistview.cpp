/*
 * Runs the topic list widget: it joins model, selection and delegate, keeps rows as wide as the
 * list or its widest name, and handles keys before QListView gets them. Font, name and size
 * changes feed updateRowWidth(), which lays the rows out again when the width differs or it is
 * forced. m_widest points at the topic that gave m_extent and is cleared before that topic leaves
 * the list; the extent itself then stands until it is recomputed. Selection changes made here go
 * through the item model's selection model, which writes them to the folder's list.
 */
#include "app/editors/topiclistview.h"

#include "app/editors/qzmdichild.h"
#include "app/editors/topiclistdelegate.h"
#include "app/editors/topiclistitemmodel.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace topicraft::app {

// m_images is declared ahead of m_delegate, so the shared pictures exist before the delegate takes
// its reference to them.
TopicListView::TopicListView(folder::Folder& folder, const ITopicListContext& context,
                             QWidget* parent)
    : QListView(parent), m_items(new TopicListItemModel(folder, context, this)),
      m_delegate(new TopicListDelegate(m_images.images(), this)), m_context(context) {
    setModel(m_items);
    // Has to follow setModel(), which installs a fresh selection model of its own.
    setSelectionModel(m_items->selectionModel());
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view take one row's size for the whole list instead of asking for each row, which
    // is why updateRowWidth() reports a change for row 0 alone.
    setUniformItemSizes(true);
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The right button belongs to the folder window's menus (see mousePressEvent).
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The viewport is a widget of its own and receives the mouse events first, so it needs the
    // policy too.
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    m_autoscrollTimer.setInterval(kAutoscrollMs);
    connect(&m_autoscrollTimer, &QTimer::timeout, this, &TopicListView::autoscrollStep);
    connect(m_items, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { takeNames(first, last); });
    // Connected to the signal before the removal, while the rows can still be looked up.
    connect(m_items, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { forgetWidestIn(first, last); });
    // A renamed row may have been the widest and be narrower now.
    connect(m_items, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                namesChanged(first.row(), last.row());
            });
    // Its topic may not outlive a reset; the extent does (same names re-sorted).
    connect(m_items, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_widest = nullptr; });
    // Comes last, since it measures with the delegate and forces the first layout.
    applyListFont();
}

TopicListView::~TopicListView() {
    // A list that goes mid-drag leaves neither its cursor nor its status text.
    endTracking();
}

folder::Folder& TopicListView::folder() const {
    return m_items->folder();
}

QWidget* TopicListView::folderWindow() const {
    // A QPointer turns null when its window is destroyed, so the search through the parents takes
    // over again.
    if (m_folderWindow)
        return m_folderWindow;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* child = qobject_cast<QzMDIChild*>(w))
            return child;
    return parentWidget();
}

bool TopicListView::busy() {
    return messages().longOperation();
}

std::vector<int> TopicListView::selectedRows() const {
    return m_items->list().selectedRows();
}

void TopicListView::selectOnlyAtTop(int row) {
    const QModelIndex index = m_items->index(row);
    // Tested before anything is cleared, so a row that is not there leaves the selection as it
    // was.
    if (!index.isValid())
        return;
    selectionModel()->clearSelection();
    scrollTo(index, QAbstractItemView::PositionAtTop);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// --- list font -------------------------------------------------------------------

QFont TopicListView::listFont(int points) {
    QFont font(QStringLiteral("Arial"), points, QFont::Bold);
    // Without Arial, fontconfig's stand-in should at least be a sans face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// An out-of-range size is replaced just for the caller, and the header keeps its value. With 40
// stored this returns 10, and enlarging then stores 11.
int TopicListView::listFontSize() const {
    const int size = folder().header().listFontSize();
    return size >= kMinFontSize && size <= kMaxFontSize ? size : kDefaultFontSize;
}

// Also false for an empty list, a condition enlargeFont() itself does not test.
bool TopicListView::canEnlargeFont() const {
    return listFontSize() < kMaxFontSize && m_items->rowCount() > 0;
}

bool TopicListView::canReduceFont() const {
    return listFontSize() > kMinFontSize && m_items->rowCount() > 0;
}

bool TopicListView::enlargeFont() {
    if (listFontSize() >= kMaxFontSize)
        return false;
    setListFontSize(listFontSize() + 1);
    return true;
}

bool TopicListView::reduceFont() {
    if (listFontSize() <= kMinFontSize)
        return false;
    setListFontSize(listFontSize() - 1);
    return true;
}

void TopicListView::setListFontSize(int points) {
    // The header is written first because applyListFont() reads the size back from it. Callers
    // stay within 8 to 18, so the narrowing cast loses nothing.
    folder().header().setWord(folder::FolderHeader::ListFontSize,
                              static_cast<std::uint16_t>(points));
    folder().setModified();
    applyListFont();
}

void TopicListView::applyListFont() {
    // The delegate needs the new font before the extent is measured with it.
    m_delegate->setFont(listFont(listFontSize()));
    if (m_horizontal)
        recomputeHorizontalExtent();
    // Forced because a new font changes the row height even where the row width stays the same.
    updateRowWidth(true);
}

// --- horizontal scrolling ----------------------------------------------------------

void TopicListView::setHorizontalScrolling(bool on) {
    m_horizontal = on;
    if (on) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        recomputeHorizontalExtent();
    } else {
        // Goes back to the left edge while the bar is still in use; otherwise the rows could stay
        // shifted with no bar to return them.
        horizontalScrollBar()->setValue(0);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_widest = nullptr;
        m_extent = 0;
    }
    updateRowWidth();
}

int TopicListView::horizontalExtent() const {
    return m_horizontal ? m_extent : 0;
}

std::string TopicListView::widestName() const {
    return m_widest ? m_widest->name() : std::string();
}

void TopicListView::recomputeHorizontalExtent() {
    m_extent = 0;
    m_widest = nullptr;
    // No name is wider than its length in the font's widest character (an
    // ANSI name has a character a byte): measured longest first, the rest of
    // a large folder need not be measured once none of them can be wider.
    std::vector<std::pair<std::size_t, int>> byLength;
    byLength.reserve(static_cast<std::size_t>(m_items->rowCount()));
    for (int row = 0; row < m_items->rowCount(); ++row)
        byLength.emplace_back(m_items->topicAt(row)->name().size(), row);
    std::sort(byLength.begin(), byLength.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    const int widestChar = m_delegate->widestCharacter();
    // Below any real width, so the first name measured is taken even if it is empty.
    int widest = -1;
    for (const auto& [length, row] : byLength) {
        // With a widest character of 12 and a widest name of 100 so far, 9 characters could reach
        // 108 and are measured, but 8 reach at most 96, and the sorting ensures that no longer
        // name follows. The product is 64-bit so that a long name cannot overflow it.
        if (widest >= 0 && static_cast<long long>(length) * widestChar <= widest)
            break;
        const int w =
            m_delegate->nameWidth(m_items->data(m_items->index(row), Qt::DisplayRole).toString());
        if (w > widest) {
            widest = w;
            m_widest = m_items->topicAt(row);
        }
    }
    // The extent covers icon and name: a name of 100 beside an icon of 20 gives 120. An empty list
    // gives 0.
    m_extent = m_widest ? widest + m_delegate->geometry().iconWidth : 0;
    updateRowWidth();
}

void TopicListView::takeNames(int first, int last) {
    if (!m_horizontal)
        return;
    const int icon = m_delegate->geometry().iconWidth;
    bool wider = false;
    for (int row = first; row <= last; ++row) {
        const int w =
            m_delegate->nameWidth(m_items->data(m_items->index(row), Qt::DisplayRole).toString());
        // The extent can only grow here. At 120 with an icon of 20, a new name of 105 raises it to
        // 125, while one of 90 changes nothing, even if the widest topic has been forgotten.
        if (w + icon > m_extent) {
            m_extent = std::max(m_extent, w + icon);
            m_widest = m_items->topicAt(row);
            wider = true;
        }
    }
    if (wider)
        updateRowWidth();
}

void TopicListView::namesChanged(int first, int last) {
    if (!m_horizontal)
        return;
    const int icon = m_delegate->geometry().iconWidth;
    // Looks for the widest topic among the changed rows and drops it if it no longer fills the
    // extent. This runs before takeNames(), which can then name a wider row from the same range.
    for (int row = first; m_widest && row <= last; ++row)
        if (m_items->topicAt(row) == m_widest &&
            m_delegate->nameWidth(m_items->data(m_items->index(row), Qt::DisplayRole).toString()) +
                    icon <
                m_extent)
            m_widest = nullptr;
    takeNames(first, last);
}

// The extent is left alone, so removing rows costs no measuring; refreshTopicRow() without a name
// recomputes it once the widest topic is unknown.
void TopicListView::forgetWidestIn(int first, int last) {
    for (int row = first; m_widest && row <= last; ++row)
        if (m_items->topicAt(row) == m_widest)
            m_widest = nullptr;
}

void TopicListView::updateRowWidth(bool force) {
    // Without horizontal scrolling a row is as wide as the list; with it, as
    // wide as the widest name (the scroll bar's range).
    const int width = viewport()->width();
    // An extent of 300 in a viewport of 200 gives rows of 300; in a viewport of 400 the rows fill
    // the 400.
    const int rowWidth = m_horizontal ? std::max(m_extent, width) : width;
    if (rowWidth == m_delegate->rowWidth() && !force)
        return;
    // Stored before the layout, because that can show or hide a scroll bar and come back here
    // through resizeEvent(). The nested call then compares with the new width and stops if nothing
    // else changed.
    m_delegate->setRowWidth(rowWidth);
    emit m_delegate->sizeHintChanged(m_items->index(0));
    doItemsLayout();
}

void TopicListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    updateRowWidth();
}

// --- rows on screen ------------------------------------------------------------------

int TopicListView::firstVisibleRow() const {
    if (m_items->rowCount() == 0)
        return -1;
    const QModelIndex top = indexAt(QPoint(0, 0));
    // When no row lies at the corner, the scroll bar's value serves instead: with per-item
    // scrolling it counts rows, not pixels.
    return top.isValid() ? top.row() : verticalScrollBar()->value();
}

int TopicListView::lastVisibleRow() const {
    const int first = firstVisibleRow();
    if (first < 0)
        return -1;
    // Counts whole rows: a height of 100 with rows of 16 gives 6, so from first row 10 the last is
    // 15. The lower bound of 1 prevents a division by zero.
    const int perPage = viewport()->height() / std::max(m_delegate->rowHeight(), 1);
    return std::min(m_items->rowCount() - 1, first + perPage - 1);
}

void TopicListView::refreshTopicRow(std::string_view ansiName) {
    if (ansiName.empty()) {
        // Measures again only when the widest topic was lost; otherwise the extent still holds and
        // a repaint is enough.
        if (m_horizontal && !m_widest)
            recomputeHorizontalExtent();
        viewport()->update();
        return;
    }
    const int row = m_items->rowOfName(ansiName);
    if (row >= 0 && row >= firstVisibleRow() && row <= lastVisibleRow())
        m_items->list().refreshRow(row);
}

// --- keyboard ----------------------------------------------------------------------------

void TopicListView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Tested ahead of the busy check, so Shift and Ctrl keep steering a drag even during a long
    // operation.
    if (m_dragging && dragModifierKey(event, true))
        return;
    // During a long operation keys stop here. Escape is recorded as a request to the message
    // service and also left unaccepted, so that it travels on to the parent widget.
    if (busy()) {
        if (key == Qt::Key_Escape) {
            messages().setEscape();
            event->ignore();
        }
        return;
    }
    switch (key) {
    // Swallowed, because the base class would use Space to change the selection.
    case Qt::Key_Space:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        requestOpen();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (arrowKey(event))
            return;
        break;
    default:
        if (typeAhead(event))
            return;
        break;
    }
    QListView::keyPressEvent(event);
}

void TopicListView::keyReleaseEvent(QKeyEvent* event) {
    if (m_dragging && dragModifierKey(event, false))
        return;
    QListView::keyReleaseEvent(event);
}

bool TopicListView::dragModifierKey(QKeyEvent* event, bool pressed) {
    Qt::KeyboardModifier changed;
    if (event->key() == Qt::Key_Shift)
        changed = Qt::ShiftModifier;
    else if (event->key() == Qt::Key_Control)
        changed = Qt::ControlModifier;
    else
        return false;
    // Window systems differ in whether a modifier key's own event counts
    // it as held; the key itself says.
    m_modifiers = event->modifiers();
    m_modifiers.setFlag(changed, pressed);
    // The pointer has not moved, so its last position is used again to make the drag take in the
    // changed modifiers.
    dragMovedTo(m_lastGlobal);
    return true;
}

bool TopicListView::arrowKey(QKeyEvent* event) {
    // With Shift the base class extends the selection, so nothing may be cleared first.
    if (event->modifiers() & Qt::ShiftModifier)
        return false;
    // Read before clearing, since it decides below whether the caret row must be selected again.
    // clearSelection() leaves the current row in place.
    const bool several = selectedRows().size() > 1;
    if (several)
        selectionModel()->clearSelection();
    // After a multiple selection is cleared, the caret is the row the key
    // moves from: at an end of the list the key is swallowed, and the caret
    // row stays selected so that the key never leaves nothing selected.
    const int caret = currentIndex().row();
    const bool up = event->key() == Qt::Key_Up;
    // Of 10 rows, Down is at the end from row 9 and Up from row 0. Without a caret (-1) Up is
    // swallowed, and so is Down in an empty list, where the last row is also -1.
    const bool atEnd = up ? caret <= 0 : caret >= m_items->rowCount() - 1;
    if (!atEnd)
        return false;
    if (several && caret >= 0)
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    return true;
}

bool TopicListView::typeAhead(QKeyEvent* event) {
    // Shift is allowed through, as it is part of typing a capital.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // One UTF-16 unit exactly, which leaves out keys without text and characters made of a
    // surrogate pair.
    if (text.size() != 1 || !text.at(0).isLetterOrNumber())
        return false;
    std::string ansiText;
    // A character with no ANSI form cannot begin a stored name, so the key goes to the base class.
    if (!ansi::fromUtf8(text.toStdString(), ansiText))
        return false;
    // Searches from row 0 each time, so typing the same letter again finds the same row rather
    // than the next match.
    const int row = m_items->findPrefix(ansiText);
    if (row >= 0)
        selectOnlyAtTop(row);
    // Passed on, as every typed character is: the list itself has no
    // search of its own that could move the selection again.
    event->ignore();
    return true;
}

// Checks again although keyPressEvent() has already done so, because the method is public and can
// be reached without a key.
void TopicListView::requestOpen() {
    if (!busy())
        emit openRequested();
}

void TopicListView::topicsDropped(const TopicDrop& drop) {
    emit topicsDroppedHere(drop);
}

} // namespace topicraft::app
