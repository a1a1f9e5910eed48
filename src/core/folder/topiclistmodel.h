#pragma once
// The topic list as data: the rows of a folder's topics in list order (by
// name, or by order keys in user order), with selection and caret row. Views
// adapt it; they never order or select on their own.

#include "core/base/softassert.h"
#include "core/folder/largeallocator.h"
#include "core/folder/listsortkeys.h"
#include "core/folder/vtopic.h"

#include <cstdint>
#include <vector>

namespace topicraft::folder {

class ITopicListObserver {
public:
    virtual ~ITopicListObserver() = default;
    virtual void rowInserted(int /*row*/) {}
    virtual void rowRemoved(int /*row*/) {}
    // Many rows changed at once (bulk load, re-sort): views reload.
    virtual void reset() {}
    virtual void selectionChanged() {}
};

class TopicListModel {
public:
    // Topic-list order: by name ignoring case; in user order by the seven
    // order keys as unsigned words, then by name.
    static bool inOrder(bool userOrder, const VTopic& a, const VTopic& b);

    bool userOrder() const { return m_userOrder; }
    // Re-sorts the rows; selection and caret follow their topics.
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
    int insert(VTopic* topic);
    void removeRow(int row);
    void clear();

    // While a folder is read, rows are appended and sorted once at the end,
    // so loading stays linear in the number of topics.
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
    int caretRow() const { return m_caret; }
    void setCaretRow(int row) { m_caret = row; }

    // How many rows the list accepts; a further insert is refused.
    void setRowLimit(int limit) { m_rowLimit = limit; }
    int rowLimit() const { return m_rowLimit; }

    void setObserver(ITopicListObserver* observer) { m_observer = observer; }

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

    using Rows = std::vector<Row, LargeAllocator<Row>>;
    Rows m_rows;
    bool m_userOrder = false;
    bool m_bulk = false;
    // The keys of the rows, made as they are appended during a bulk insert.
    ListSortKeys m_bulkKeys;
    bool m_bulkKeysValid = false;
    int m_caret = -1;
    int m_rowLimit = 0x7FFFFFFF;
    ITopicListObserver* m_observer = nullptr;
};

} // namespace topicraft::folder
