#include "core/folder/topiclistmodel.h"

#include "core/base/ansi.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

namespace topicraft::folder {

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

struct TopicListModel::Less {
    bool user;
    bool operator()(const Row& a, const Row& b) const { return inOrder(user, *a.topic, *b.topic); }
    bool operator()(const Row& a, const VTopic* b) const { return inOrder(user, *a.topic, *b); }
};

void TopicListModel::applyOrder(const ListSortKeys& keys) {
    // Folder files are written in list order, so a freshly read list is
    // usually in order already, which the keys tell without sorting.
    if (keys.inOrder())
        return;
    VTopic* caret = m_caret >= 0 && m_caret < count() ? at(m_caret) : nullptr;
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
    m_userOrder = on;
    dropBulkKeys();
    sortRows();
    if (m_observer)
        m_observer->reset();
}

int TopicListModel::rowOf(const VTopic* topic) const {
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), topic, Less{m_userOrder});
    if (it != m_rows.end() && it->topic == topic)
        return static_cast<int>(it - m_rows.begin());
    // Not at its sorted place (keys changed while listed): look it up plainly.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].topic == topic)
            return static_cast<int>(i);
    return -1;
}

int TopicListModel::insert(VTopic* topic) {
    if (count() >= m_rowLimit)
        return -1;
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), topic, Less{m_userOrder});
    int row = static_cast<int>(it - m_rows.begin());
    m_rows.insert(it, Row{topic, false});
    dropBulkKeys();
    if (m_caret >= row)
        ++m_caret;
    if (m_observer)
        m_observer->rowInserted(row);
    return row;
}

void TopicListModel::removeRow(int row) {
    TOPICRAFT_ASSERT(validRow(row), return );
    m_rows.erase(m_rows.begin() + row);
    dropBulkKeys();
    if (m_caret > row || m_caret >= count())
        --m_caret;
    if (m_observer)
        m_observer->rowRemoved(row);
}

void TopicListModel::clear() {
    m_rows.clear();
    m_bulkKeys.clear(m_userOrder);
    m_bulkKeysValid = m_bulk;
    m_caret = -1;
    if (m_observer)
        m_observer->reset();
}

void TopicListModel::beginBulkInsert() {
    m_bulk = true;
    m_bulkKeys.clear(m_userOrder);
    m_bulkKeys.reserve(m_rows.size());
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
    m_bulk = false;
    if (m_bulkKeysValid && m_bulkKeys.userOrder() == m_userOrder &&
        m_bulkKeys.size() == m_rows.size())
        applyOrder(m_bulkKeys);
    else
        sortRows();
    m_bulkKeys.clear(m_userOrder);
    m_bulkKeysValid = false;
    if (m_observer)
        m_observer->reset();
}

void TopicListModel::setSelected(int row, bool on) {
    TOPICRAFT_ASSERT(validRow(row), return );
    m_rows[static_cast<size_t>(row)].selected = on;
    if (m_observer)
        m_observer->selectionChanged();
}

void TopicListModel::selectOnly(int row) {
    for (auto& r : m_rows)
        r.selected = false;
    if (row >= 0 && row < count()) {
        m_rows[static_cast<size_t>(row)].selected = true;
        m_caret = row;
    }
    if (m_observer)
        m_observer->selectionChanged();
}

void TopicListModel::clearSelection() {
    for (auto& r : m_rows)
        r.selected = false;
    if (m_observer)
        m_observer->selectionChanged();
}

std::vector<int> TopicListModel::selectedRows() const {
    std::vector<int> rows;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].selected)
            rows.push_back(static_cast<int>(i));
    return rows;
}

} // namespace topicraft::folder
