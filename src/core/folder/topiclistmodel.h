#pragma once
// The topic list as data: the rows of a folder's topics in list order (by
// name, or by order keys in user order), with selection and caret row. Views
// adapt it through ITopicListObserver; they never order or select on their
// own. Invariant: the rows always stand in list order, so a topic's row is
// found by binary search.

#include "core/base/softassert.h"
#include "core/folder/itopiclistobserver.h"
#include "core/folder/largeallocator.h"
#include "core/folder/listsortkeys.h"
#include "core/folder/vtopic.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class TopicListModel {
public:
    // The four move commands: up one row, down one row, to the top, to the
    // bottom.
    enum class MoveKind { Up = 0, Down = 1, Top = 2, Bottom = 3 };

    // Topic-list order: by name ignoring case; in user order by the seven
    // order keys as unsigned words, then by name.
    static bool inOrder(bool userOrder, const VTopic& a, const VTopic& b);

    bool userOrder() const { return m_userOrder; }
    // Re-sorts the rows (one reset); selection and caret follow their topics.
    // Turning user order on numbers the rows 0, 1, 2, ... in their new order.
    void setUserOrder(bool on);

    int count() const { return static_cast<int>(m_rows.size()); }
    // Null (after a soft assert) for a row that is not there.
    VTopic* at(int row) const {
        TOPICRAFT_ASSERT(validRow(row), return nullptr);
        return m_rows[static_cast<size_t>(row)].topic;
    }
    bool validRow(int row) const { return row >= 0 && row < count(); }
    // The row of a topic in the list, or -1.
    int rowOf(const VTopic* topic) const;

    // Inserts at the topic's place in list order; -1 when the list is full.
    // While a bulk insert runs it appends (the row is then not yet final).
    int insert(VTopic* topic);
    // Where a new topic goes: in sorted order at its place; in user order at
    // the first selected row (the last row when none is selected), or just
    // below it with `afterCurrent`, the rows from there on renumbered.
    int insertPlaced(VTopic* topic, bool afterCurrent);
    // User order: inserts at `row` and renumbers the rows from there on.
    int insertAt(VTopic* topic, int row);
    // In user order the rows below close up their order numbers.
    void removeRow(int row);
    // The rows (any order) go at once: a notice pair per run of adjacent
    // rows, or one reset for rows scattered into many runs.
    void removeRows(std::vector<int> rows);
    void clear();

    // The topic's name changes through `changeName` (the index's rename);
    // when it returns true the row moves to its new place (one move notice)
    // and is announced changed. The new row, or -1 when nothing changed.
    int rename(int row, const std::function<bool()>& changeName);
    // Moves rows first..last so that the block begins at row `to` (counted
    // after the move); in user order the rows passed over are renumbered.
    void moveRows(int first, int last, int to);
    // User order: gives the rows from `first` on their row as order number
    // (from row 0 when the rows above are not numbered so).
    void renumberFrom(int first);
    // The row's name or icon changed outside (an editor opened or closed).
    void refreshRow(int row);

    // User order only. The selected rows, in their order, go before the
    // target row when it stands above all of them, else just after it; the
    // other rows keep their order and the moved rows stay selected. False
    // (nothing done) in sorted order, with nothing selected, or when the
    // target is selected itself.
    bool moveSelectionToRow(int target);
    // The row a move command takes the selection to, or -1 when the command
    // cannot run (sorted order, nothing selected, already at that end).
    int moveTarget(MoveKind kind) const;
    bool moveSelection(MoveKind kind);

    // The first row from `start` on whose name equals `name` / begins with
    // `prefix`, ignoring case; -1 when there is none.
    int findExact(std::string_view name, int start = 0) const;
    int findPrefix(std::string_view prefix, int start = 0) const;
    // The topic's row when it lies within first..last (-1: to the end), else -1.
    int findTopic(const VTopic* topic, int first = 0, int last = -1) const;

    // While a folder is read or topics are imported, rows are appended and
    // sorted once at the end, so loading stays linear in the number of
    // topics. Views hear one reset pair around the whole of it.
    void beginBulkInsert();
    bool appendBulk(VTopic* topic);
    void endBulkInsert();
    // Room for `rows` rows (a hint; lack of memory is ignored).
    void reserve(std::size_t rows);

    bool isSelected(int row) const {
        TOPICRAFT_ASSERT(validRow(row), return false);
        return m_rows[static_cast<size_t>(row)].selected;
    }
    void setSelected(int row, bool on);
    void selectOnly(int row);
    void clearSelection();
    std::vector<int> selectedRows() const;
    int selectedCount() const;
    int caretRow() const { return m_caret; }
    void setCaretRow(int row);

    // How many rows the list accepts; a further insert is refused.
    void setRowLimit(int limit) { m_rowLimit = limit; }
    int rowLimit() const { return m_rowLimit; }

    // Observers are told in the order they were added; one added twice is
    // told once.
    void addObserver(ITopicListObserver* observer);
    void removeObserver(ITopicListObserver* observer);

private:
    struct Row {
        VTopic* topic;
        bool selected;
    };
    struct Less;
    void sortRows();
    // Puts the rows in the order of their keys (made in row order); selection
    // and caret follow their topics.
    void applyOrder(const ListSortKeys& keys);
    // Any change but appending leaves the keys of a bulk insert behind.
    void dropBulkKeys() { m_bulkKeysValid = false; }
    // The row a topic whose key is in `row` belongs at among the other rows.
    int placeOf(int row) const;
    int insertRow(VTopic* topic, int row);
    void setOrderNumber(int row, std::uint16_t number);
    // Past this many separate runs of selected rows one reset is cheaper for
    // a view than a move notice per run.
    static constexpr std::size_t kMaxRunMoves = 32;
    void reorderWithReset(int target, bool before);
    int findFrom(std::string_view text, int start,
                 bool (*matches)(std::string_view, std::string_view)) const;
    // User order: rows first..last take their row as order number (all rows
    // when the rows around them are not numbered so).
    void renumberSpan(int first, int last);
    int orderNumber(int row) const {
        return m_rows[static_cast<size_t>(row)].topic->orderKeys()[0];
    }
    // Over a copy: an observer may remove itself while it is told. Inside a
    // bulk insert views have heard the reset's first half and wait for its
    // second; nothing else is sent in between.
    template <class F> void notify(F&& f) {
        if (m_observers.empty() || m_bulk)
            return;
        const std::vector<ITopicListObserver*> observers = m_observers;
        for (ITopicListObserver* o : observers)
            f(*o);
    }

    using Rows = std::vector<Row, LargeAllocator<Row>>;
    Rows m_rows;
    bool m_userOrder = false;
    bool m_bulk = false;
    // The keys of the rows, made as they are appended during a bulk insert.
    ListSortKeys m_bulkKeys;
    bool m_bulkKeysValid = false;
    int m_caret = -1;
    int m_rowLimit = 0x7FFFFFFF;
    std::vector<ITopicListObserver*> m_observers;
};

} // namespace topicraft::folder
