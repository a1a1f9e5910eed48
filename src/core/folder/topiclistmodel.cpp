/*
 * Keeps a folder's topic rows sorted and reports changes in them to observers. Places are found by
 * binary search through inOrder, so a step that puts rows where their keys do not belong, such as
 * a block move in user order, rewrites the order numbers afterwards. An order number lives twice,
 * in the entry's record and in the topic's own key, and the two are written together. Changes to
 * the set or order of rows run between an about-to notice and a done notice, with the caret
 * shifted in step. During a bulk insert rows are appended unsorted and notices withheld until
 * endBulkInsert sorts once.
 */
#include "core/folder/topiclistmodel.h"

#include "core/base/ansi.h"
#include "core/folder/qzassociation.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

namespace topicraft::folder {

// A strict "comes before": two topics with equal keys and names give false both ways, as the
// standard binary searches require. The first differing key decides; names count only when all
// keys are equal.
bool TopicListModel::inOrder(bool userOrder, const VTopic& a, const VTopic& b) {
    if (userOrder) {
        const auto& ka = a.orderKeys();
        const auto& kb = b.orderKeys();
        for (size_t i = 0; i < ka.size(); ++i)
            if (ka[i] != kb[i])
                return ka[i] < kb[i];
    }
    return ansi::compareNoCase(a.text(), b.text()) < 0;
}

// Compares a row with a bare topic in either argument order, because lower_bound passes (row,
// topic) and upper_bound passes (topic, row).
struct TopicListModel::Less {
    bool user;
    bool operator()(const Row& a, const Row& b) const { return inOrder(user, *a.topic, *b.topic); }
    bool operator()(const Row& a, const VTopic* b) const { return inOrder(user, *a.topic, *b); }
    bool operator()(const VTopic* a, const Row& b) const { return inOrder(user, *a, *b.topic); }
};

// Needs one key per row, in the rows' present order. The sorted order lists old row numbers: 2, 0,
// 1 puts old row 2 first, then 0, then 1. Whole rows are copied, so the selected flags travel
// along.
void TopicListModel::applyOrder(const ListSortKeys& keys) {
    // Folder files are written in list order, so a freshly read list is
    // usually in order already, which the keys tell without sorting.
    if (keys.inOrder())
        return;
    // The caret is a row number, which means nothing after the swap, so its topic is remembered
    // and looked up again.
    VTopic* caret = validRow(m_caret) ? at(m_caret) : nullptr;
    const std::vector<std::uint32_t> order = keys.order();
    Rows sorted;
    sorted.reserve(m_rows.size());
    for (std::uint32_t row : order)
        sorted.push_back(m_rows[row]);
    m_rows.swap(sorted);
    m_caret = caret ? rowOf(caret) : -1;
}

void TopicListModel::sortRows() {
    ListSortKeys keys(m_userOrder);
    keys.reserve(m_rows.size());
    for (const Row& r : m_rows)
        keys.append(*r.topic);
    applyOrder(keys);
}

void TopicListModel::setUserOrder(bool on) {
    if (on == m_userOrder)
        return;
    notify([](ITopicListObserver& o) { o.aboutToReset(); });
    // The mode changes before sorting, since both the fresh keys and the caret lookup read it.
    // Numbering comes last because it takes the sorted rows as its basis.
    m_userOrder = on;
    dropBulkKeys();
    sortRows();
    if (on)
        renumberFrom(0);
    notify([](ITopicListObserver& o) { o.reset(); });
}

// Relies on the topic's current name and keys, so the fast path finds it only while its row stands
// in list order.
int TopicListModel::rowOf(const VTopic* topic) const {
    if (!topic)
        return -1;
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), topic, Less{m_userOrder});
    // The search stops at the first row not before the topic, which may be another topic that
    // compares equal; only the same pointer counts as found.
    if (it != m_rows.end() && it->topic == topic)
        return static_cast<int>(it - m_rows.begin());
    // Only while a bulk insert has not sorted yet, or with order numbers
    // that ran past 16 bits: look it up plainly.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].topic == topic)
            return static_cast<int>(i);
    return -1;
}

// Does not check the place: the caller must pass a row from 0 to count() that keeps the list in
// order. New rows start unselected.
int TopicListModel::insertRow(VTopic* topic, int row) {
    if (count() >= m_rowLimit)
        return -1;
    notify([row](ITopicListObserver& o) { o.aboutToInsertRows(row, row); });
    m_rows.insert(m_rows.begin() + row, Row{topic, false});
    dropBulkKeys();
    // A caret at or below the new row follows its topic down; -1 stays -1, as row is never
    // negative.
    if (m_caret >= row)
        ++m_caret;
    notify([row](ITopicListObserver& o) { o.rowsInserted(row, row); });
    return row;
}

int TopicListModel::insert(VTopic* topic) {
    // The row returned here is provisional, since endBulkInsert may move it.
    if (m_bulk)
        return appendBulk(topic) ? count() - 1 : -1;
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), topic, Less{m_userOrder});
    return insertRow(topic, static_cast<int>(it - m_rows.begin()));
}

int TopicListModel::insertAt(VTopic* topic, int row) {
    TOPICRAFT_ASSERT(row >= 0 && row <= count(), row = count());
    // insertRow tests the limit too, but by then the rows below would already have been renumbered
    // for an insert that is refused.
    if (count() >= m_rowLimit)
        return -1;
    if (m_userOrder) {
        // The numbers are those of the rows after the insert, given before
        // it: views never see the rows out of order.
        const bool above = row == 0 || orderNumber(row - 1) == row - 1;
        // Leaves a gap for the new topic: with rows numbered 0, 1, 2 and row = 1, the old rows
        // become 0, 2, 3 and the topic takes 1. If the row above is not numbered by its place,
        // numbering starts again from the top.
        for (int r = above ? row : 0; r < count(); ++r)
            setOrderNumber(r, static_cast<std::uint16_t>(r < row ? r : r + 1));
        if (QzAssociation* e = topic->entry()) {
            e->value().record().setOrderNumber(static_cast<std::uint16_t>(row));
            topic->takeOrderKeys(e->value().record());
        }
    }
    return insertRow(topic, row);
}

int TopicListModel::insertPlaced(VTopic* topic, bool afterCurrent) {
    if (!m_userOrder)
        return insert(topic);
    if (m_rows.empty())
        return insertAt(topic, 0);
    int reference = count() - 1;
    for (int r = 0; r < count(); ++r)
        if (m_rows[static_cast<size_t>(r)].selected) {
            reference = r;
            break;
        }
    // With five rows and row 2 selected first, the topic goes to row 2, or to 3 with afterCurrent;
    // with nothing selected, to 4 or 5.
    return insertAt(topic, afterCurrent ? reference + 1 : reference);
}

void TopicListModel::setOrderNumber(int row, std::uint16_t number) {
    if (!m_userOrder)
        return;
    VTopic* topic = m_rows[static_cast<size_t>(row)].topic;
    QzAssociation* e = topic->entry();
    // The number is kept in the entry's record, so a topic without an entry is passed over.
    // Skipping needs both copies to match; a right record with a stale key is still rewritten.
    if (!e || (e->value().record().orderNumber() == number && topic->orderKeys()[0] == number))
        return;
    e->value().record().setOrderNumber(number);
    topic->takeOrderKeys(e->value().record());
}

void TopicListModel::renumberFrom(int first) {
    if (!m_userOrder || m_rows.empty())
        return;
    first = std::clamp(first, 0, count());
    // Only the row just above is tested, which stands for all rows before it. With numbers 0, 1,
    // 5, 6 and first = 3, row 2 holds 5, so numbering restarts at 0.
    if (first > 0 && orderNumber(first - 1) != first - 1)
        first = 0;
    for (int r = first; r < count(); ++r)
        setOrderNumber(r, static_cast<std::uint16_t>(r));
}

void TopicListModel::renumberSpan(int first, int last) {
    if (!m_userOrder)
        return;
    // Rewriting the span alone keeps the list in order only if both neighbours already carry their
    // own row number; an end of the list counts as fitting.
    const bool framed = (first == 0 || orderNumber(first - 1) == first - 1) &&
                        (last + 1 == count() || orderNumber(last + 1) == last + 1);
    if (!framed) {
        renumberFrom(0);
        return;
    }
    for (int r = first; r <= last; ++r)
        setOrderNumber(r, static_cast<std::uint16_t>(r));
}

void TopicListModel::removeRow(int row) {
    TOPICRAFT_ASSERT(validRow(row), return );
    removeRows({row});
}

// Duplicates and rows out of range are dropped first. Rows 7, 3, 4, 3 become 3, 4, 7 and then the
// runs 3..4 and 7..7.
void TopicListModel::removeRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int r) { return !validRow(r); });
    if (rows.empty())
        return;
    std::vector<std::pair<int, int>> runs;
    for (int r : rows)
        if (!runs.empty() && runs.back().second == r - 1)
            runs.back().second = r;
        else
            runs.emplace_back(r, r);
    const int caretBefore = m_caret;
    // A caret of -1 cannot match here, as invalid rows are already gone from the list.
    bool selectionGone = std::binary_search(rows.begin(), rows.end(), m_caret);
    for (int r : rows)
        selectionGone = selectionGone || m_rows[static_cast<size_t>(r)].selected;
    // Takes one run at a time, from the last to the first. With runs 3..4 and 7..7 removed, a
    // caret at 8 goes to 7 and then to 5. A caret inside a run lands on the row that closes up
    // into its place, and is cut to the last row later.
    auto moveCaret = [this](int first, int last) {
        if (m_caret > last)
            m_caret -= last - first + 1;
        else if (m_caret >= first)
            m_caret = first;
    };
    if (runs.size() > kMaxRunMoves) {
        notify([](ITopicListObserver& o) { o.aboutToReset(); });
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            moveCaret(it->first, it->second);
        std::size_t kept = 0, next = 0;
        // One pass moves the kept rows forward over the removed ones; rows is ascending, so next
        // only ever has to look at its front candidate.
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (next < rows.size() && static_cast<std::size_t>(rows[next]) == i) {
                ++next;
                continue;
            }
            m_rows[kept++] = m_rows[i];
        }
        m_rows.resize(kept);
    } else {
        // The last run first, so the numbers of the runs before it hold.
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            // Named copies: lambdas cannot capture structured bindings everywhere yet.
            const int first = it->first;
            const int last = it->second;
            notify([=](ITopicListObserver& o) { o.aboutToRemoveRows(first, last); });
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
            moveCaret(first, last);
            if (m_caret >= count())
                m_caret = count() - 1;
            // Order numbers keep their gaps until the end: the rows stay in order.
            notify([=](ITopicListObserver& o) { o.rowsRemoved(first, last); });
        }
    }
    dropBulkKeys();
    if (m_caret >= count())
        m_caret = count() - 1;
    // Rows above the lowest removed one keep their place. Numbers 0, 1, 3, 4 left after removing
    // row 2 become 0, 1, 2, 3.
    renumberFrom(rows.front());
    if (runs.size() > kMaxRunMoves)
        notify([](ITopicListObserver& o) { o.reset(); });
    // Selected rows vanish here without setSelected being called, so observers are told of the
    // selection change separately, after the rows are settled.
    if (selectionGone || caretBefore != m_caret)
        notify([](ITopicListObserver& o) { o.selectionChanged(); });
}

void TopicListModel::clear() {
    notify([](ITopicListObserver& o) { o.aboutToReset(); });
    m_rows.clear();
    m_bulkKeys.clear(m_userOrder);
    // An empty key set matches an empty list, so during a bulk insert the keys become usable again
    // even if an earlier change had dropped them.
    m_bulkKeysValid = m_bulk;
    m_caret = -1;
    notify([](ITopicListObserver& o) { o.reset(); });
}

int TopicListModel::placeOf(int row) const {
    const VTopic* topic = m_rows[static_cast<size_t>(row)].topic;
    const Less less{m_userOrder};
    // Every other row is in order: look only on the side it now belongs to.
    if (row > 0 && less(topic, m_rows[static_cast<size_t>(row - 1)])) {
        auto it = std::upper_bound(m_rows.begin(), m_rows.begin() + row, topic, less);
        return static_cast<int>(it - m_rows.begin());
    }
    if (row + 1 < count() && less(m_rows[static_cast<size_t>(row + 1)], topic)) {
        // The search still counts the topic's own old row above the result, hence the minus one.
        // In a, c, e, g, renaming row 1 to f finds g at 3, so f belongs at row 2.
        auto it = std::lower_bound(m_rows.begin() + row + 1, m_rows.end(), topic, less);
        return static_cast<int>(it - m_rows.begin()) - 1;
    }
    return row;
}

// changeName runs first, leaving this one row possibly out of order until moveRows has run;
// placeOf is made for that state. A name that keeps its place sends only the changed notice.
int TopicListModel::rename(int row, const std::function<bool()>& changeName) {
    TOPICRAFT_ASSERT(validRow(row), return -1);
    if (!changeName())
        return -1;
    const int to = placeOf(row);
    moveRows(row, row, to);
    notify([to](ITopicListObserver& o) { o.rowChanged(to); });
    return to;
}

void TopicListModel::moveRows(int first, int last, int to) {
    TOPICRAFT_ASSERT(validRow(first) && validRow(last) && first <= last, return );
    const int size = last - first + 1;
    TOPICRAFT_ASSERT(to >= 0 && to + size <= count(), return );
    if (to == first)
        return;
    // Observers get the place in row numbers from before the move: the row the block goes in front
    // of. Moving rows 2..3 to begin at 5 gives 7, and old rows 4..6 close up to 2..4.
    const int destination = to < first ? to : to + size;
    notify([=](ITopicListObserver& o) { o.aboutToMoveRows(first, last, destination); });
    auto begin = m_rows.begin();
    if (to < first)
        std::rotate(begin + to, begin + first, begin + last + 1);
    else
        std::rotate(begin + first, begin + last + 1, begin + to + size);
    dropBulkKeys();
    // The span covers the block and every row it passed, as these are the only rows whose place
    // changed.
    renumberSpan(std::min(first, to), std::max(last, to + size - 1));
    // A caret in the block travels with it; one on a passed row shifts by the block's size the
    // other way. In the move of 2..3 to 5, a caret at 5 ends at 3.
    if (m_caret >= first && m_caret <= last)
        m_caret += to - first;
    else if (to < first && m_caret >= to && m_caret < first)
        m_caret += size;
    else if (to > first && m_caret > last && m_caret < to + size)
        m_caret -= size;
    notify([=](ITopicListObserver& o) { o.rowsMoved(first, last, destination); });
}

bool TopicListModel::moveSelectionToRow(int target) {
    if (!m_userOrder || !validRow(target) || isSelected(target))
        return false;
    std::vector<std::pair<int, int>> runs;
    for (int r = 0; r < count(); ++r)
        if (m_rows[static_cast<size_t>(r)].selected) {
            if (!runs.empty() && runs.back().second == r - 1)
                runs.back().second = r;
            else
                runs.emplace_back(r, r);
        }
    if (runs.empty())
        return false;
    const bool before = target < runs.front().first;
    if (runs.size() > kMaxRunMoves) {
        reorderWithReset(target, before);
        return true;
    }
    auto size = [](const std::pair<int, int>& run) { return run.second - run.first + 1; };
    if (before) {
        // Every run lies below the target; each goes just above it in turn,
        // which leaves the rows below the run where they were.
        int at = target;
        // With target 1 and rows 3 and 5 selected, row 3 goes to 1 and row 5 to 2. The target
        // slides down, but later runs still have the row numbers recorded above.
        for (const auto& run : runs) {
            moveRows(run.first, run.second, at);
            at += size(run);
        }
        return true;
    }
    // Runs above the target go just below it, the nearest first, so that
    // the block keeps its order; runs below it follow the block.
    int anchor = target;
    int placed = 0;
    // anchor is the target's current row, which rises as runs above it leave. With target 4 and
    // runs 1..2 and 6..6, the first goes to 3..4 and the target to row 2.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if (it->first > target)
            continue;
        moveRows(it->first, it->second, anchor - size(*it) + 1);
        anchor -= size(*it);
        placed += size(*it);
    }
    // These runs have not shifted, as the earlier moves ended at the target. Continuing the
    // example, row 6 goes to 2 + 1 + 2 = 5, right after the block.
    for (const auto& run : runs) {
        if (run.first < target)
            continue;
        moveRows(run.first, run.second, anchor + 1 + placed);
        placed += size(run);
    }
    return true;
}

// Does the same rearrangement as moveSelectionToRow in one pass. The new list is built aside, so
// the rows are untouched until observers have heard that a reset is coming.
void TopicListModel::reorderWithReset(int target, bool before) {
    Rows reordered;
    reordered.reserve(m_rows.size());
    Rows block;
    for (const Row& r : m_rows)
        if (r.selected)
            block.push_back(r);
    VTopic* caret = validRow(m_caret) ? at(m_caret) : nullptr;
    for (int r = 0; r < count(); ++r) {
        const Row& row = m_rows[static_cast<size_t>(r)];
        if (row.selected)
            continue;
        if (r == target && before)
            reordered.insert(reordered.end(), block.begin(), block.end());
        reordered.push_back(row);
        if (r == target && !before)
            reordered.insert(reordered.end(), block.begin(), block.end());
    }
    notify([](ITopicListObserver& o) { o.aboutToReset(); });
    m_rows.swap(reordered);
    dropBulkKeys();
    // Numbering precedes the caret lookup, because rowOf searches by order keys and these still
    // describe the old arrangement.
    renumberFrom(0);
    m_caret = caret ? rowOf(caret) : -1;
    notify([](ITopicListObserver& o) { o.reset(); });
}

// The answer is a row to hand to moveSelectionToRow, not the block's new first row. With rows 3
// and 6 selected among ten, Up gives 2 and the pair gathers at 2 and 3; Down gives 7 and it
// gathers at 6 and 7.
int TopicListModel::moveTarget(MoveKind kind) const {
    if (!m_userOrder)
        return -1;
    int first = -1, last = -1;
    for (int r = 0; r < count(); ++r)
        if (m_rows[static_cast<size_t>(r)].selected) {
            if (first < 0)
                first = r;
            last = r;
        }
    if (first < 0)
        return -1;
    switch (kind) {
    case MoveKind::Up:
        return first > 0 ? first - 1 : -1;
    case MoveKind::Top:
        return first > 0 ? 0 : -1;
    case MoveKind::Down:
        return last + 1 < count() ? last + 1 : -1;
    case MoveKind::Bottom:
        return last + 1 < count() ? count() - 1 : -1;
    }
    return -1;
}

bool TopicListModel::moveSelection(MoveKind kind) {
    const int target = moveTarget(kind);
    return target >= 0 && moveSelectionToRow(target);
}

int TopicListModel::findFrom(std::string_view text, int start,
                             bool (*matches)(std::string_view, std::string_view)) const {
    // A start at or past the end leaves an empty range and so finds nothing; a negative one
    // searches from the top.
    start = std::clamp(start, 0, count());
    if (!m_userOrder) {
        // Sorted by name: a name equal to the text, or beginning with it,
        // sorts at or after the text itself, and before any that does not.
        auto it = std::lower_bound(m_rows.begin() + start, m_rows.end(), text,
                                   [](const Row& r, std::string_view t) {
                                       return ansi::compareNoCase(r.topic->text(), t) < 0;
                                   });
        return it != m_rows.end() && matches(it->topic->text(), text)
                   ? static_cast<int>(it - m_rows.begin())
                   : -1;
    }
    for (int r = start; r < count(); ++r)
        if (matches(m_rows[static_cast<size_t>(r)].topic->text(), text))
            return r;
    return -1;
}

int TopicListModel::findExact(std::string_view name, int start) const {
    return findFrom(name, start, ansi::equalNoCase);
}

int TopicListModel::findPrefix(std::string_view prefix, int start) const {
    return findFrom(prefix, start, ansi::startsWithNoCase);
}

// Any negative last leaves the range open at the end.
int TopicListModel::findTopic(const VTopic* topic, int first, int last) const {
    const int row = rowOf(topic);
    if (row < 0 || row < first || (last >= 0 && row > last))
        return -1;
    return row;
}

void TopicListModel::refreshRow(int row) {
    TOPICRAFT_ASSERT(validRow(row), return );
    notify([row](ITopicListObserver& o) { o.rowChanged(row); });
}

void TopicListModel::beginBulkInsert() {
    if (m_bulk)
        return;
    // Must come before m_bulk is set, since notify stays silent from then on.
    notify([](ITopicListObserver& o) { o.aboutToReset(); });
    m_bulk = true;
    m_bulkKeys.clear(m_userOrder);
    m_bulkKeys.reserve(m_rows.size());
    // Rows already present get their keys first, so that key i belongs to row i when new ones are
    // appended.
    for (const Row& r : m_rows)
        m_bulkKeys.append(*r.topic);
    m_bulkKeysValid = true;
}

void TopicListModel::reserve(std::size_t rows) {
    try {
        m_rows.reserve(rows);
        if (m_bulk && m_bulkKeysValid)
            m_bulkKeys.reserve(rows);
    } catch (const std::bad_alloc&) {
        // Growing row by row still works.
    }
}

// Outside a bulk insert this is an ordinary sorted insert, so callers need not know which mode is
// on.
bool TopicListModel::appendBulk(VTopic* topic) {
    if (!m_bulk)
        return insert(topic) >= 0;
    if (count() >= m_rowLimit)
        return false;
    m_rows.push_back(Row{topic, false});
    if (m_bulkKeysValid)
        m_bulkKeys.append(*topic);
    return true;
}

void TopicListModel::endBulkInsert() {
    if (!m_bulk)
        return;
    // The collected keys serve only if they were made for the present order mode and there is one
    // for each row. After a mode switch or a removal in between, sortRows makes them afresh.
    if (m_bulkKeysValid && m_bulkKeys.userOrder() == m_userOrder &&
        m_bulkKeys.size() == m_rows.size())
        applyOrder(m_bulkKeys);
    else
        sortRows();
    m_bulkKeys.clear(m_userOrder);
    m_bulkKeysValid = false;
    // Cleared before the notice, or notify would swallow the second half of the reset pair.
    m_bulk = false;
    notify([](ITopicListObserver& o) { o.reset(); });
}

void TopicListModel::setSelected(int row, bool on) {
    TOPICRAFT_ASSERT(validRow(row), return );
    bool& selected = m_rows[static_cast<size_t>(row)].selected;
    if (selected == on)
        return;
    selected = on;
    notify([](ITopicListObserver& o) { o.selectionChanged(); });
}

// An invalid row, such as -1, just clears the selection and leaves the caret where it was.
void TopicListModel::selectOnly(int row) {
    for (auto& r : m_rows)
        r.selected = false;
    if (validRow(row)) {
        m_rows[static_cast<size_t>(row)].selected = true;
        m_caret = row;
    }
    notify([](ITopicListObserver& o) { o.selectionChanged(); });
}

void TopicListModel::clearSelection() {
    for (auto& r : m_rows)
        r.selected = false;
    notify([](ITopicListObserver& o) { o.selectionChanged(); });
}

// The row is stored unchecked, -1 meaning no caret; code here that needs the caret's topic tests
// validRow first. Observers hear of it as a selection change.
void TopicListModel::setCaretRow(int row) {
    if (row == m_caret)
        return;
    m_caret = row;
    notify([](ITopicListObserver& o) { o.selectionChanged(); });
}

std::vector<int> TopicListModel::selectedRows() const {
    std::vector<int> rows;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].selected)
            rows.push_back(static_cast<int>(i));
    return rows;
}

int TopicListModel::selectedCount() const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; }));
}

void TopicListModel::addObserver(ITopicListObserver* observer) {
    if (observer &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TopicListModel::removeObserver(ITopicListObserver* observer) {
    std::erase(m_observers, observer);
}

} // namespace topicraft::folder
