#include "core/folder/topiclistmodel.h"

#include "core/base/ansi.h"

#include <algorithm>
#include <cstring>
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

void TopicListModel::sortRows() {
    VTopic* caret = m_caret >= 0 && m_caret < count() ? at(m_caret) : nullptr;
    // Folder files are written in list order, so a freshly read list is
    // usually sorted already; checking costs one pass, sorting n log n.
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), Less{m_userOrder})) {
        // Sort keys made once per row and kept in one buffer, so the n log n
        // comparisons are plain byte compares over memory that sits together:
        // the order keys as big-endian words, then the lower-case name. Names
        // are unique ignoring case, so the keys are too.
        std::vector<std::size_t> offsets(m_rows.size() + 1);
        std::string keys;
        std::size_t total = 0;
        for (const Row& r : m_rows)
            total += r.topic->length() + (m_userOrder ? 2 * TopicWindowRecord::kOrderKeyCount : 0);
        keys.reserve(total);
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            offsets[i] = keys.size();
            const VTopic& t = *m_rows[i].topic;
            if (m_userOrder)
                for (std::uint16_t k : t.orderKeys()) {
                    keys += static_cast<char>(k >> 8);
                    keys += static_cast<char>(k & 0xFF);
                }
            for (char c : t.text())
                keys += static_cast<char>(ansi::toLower(static_cast<unsigned char>(c)));
        }
        offsets[m_rows.size()] = keys.size();
        // Each key's first sixteen bytes as two big-endian numbers decide most
        // comparisons without touching the key buffer.
        struct SortKey {
            std::uint64_t high, low;
            std::uint32_t row;
        };
        std::vector<SortKey> order(m_rows.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            unsigned char head[16] = {};
            std::size_t n = offsets[i + 1] - offsets[i];
            std::memcpy(head, keys.data() + offsets[i], n < 16 ? n : 16);
            std::uint64_t high = 0, low = 0;
            for (int b = 0; b < 8; ++b) {
                high = (high << 8) | head[b];
                low = (low << 8) | head[8 + b];
            }
            order[i] = {high, low, static_cast<std::uint32_t>(i)};
        }
        auto key = [&](std::uint32_t i) {
            return std::string_view(keys.data() + offsets[i], offsets[i + 1] - offsets[i]);
        };
        std::sort(order.begin(), order.end(), [&](const SortKey& a, const SortKey& b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            return key(a.row) < key(b.row);
        });
        std::vector<Row> sorted;
        sorted.reserve(m_rows.size());
        for (const SortKey& k : order)
            sorted.push_back(m_rows[k.row]);
        m_rows.swap(sorted);
    }
    m_caret = caret ? rowOf(caret) : -1;
}

void TopicListModel::setUserOrder(bool on) {
    if (on == m_userOrder)
        return;
    m_userOrder = on;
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
    if (m_caret >= row)
        ++m_caret;
    if (m_observer)
        m_observer->rowInserted(row);
    return row;
}

void TopicListModel::removeRow(int row) {
    TOPICRAFT_ASSERT(validRow(row), return );
    m_rows.erase(m_rows.begin() + row);
    if (m_caret > row || m_caret >= count())
        --m_caret;
    if (m_observer)
        m_observer->rowRemoved(row);
}

void TopicListModel::clear() {
    m_rows.clear();
    m_caret = -1;
    if (m_observer)
        m_observer->reset();
}

void TopicListModel::beginBulkInsert() {
    m_bulk = true;
}

bool TopicListModel::appendBulk(VTopic* topic) {
    if (!m_bulk)
        return insert(topic) >= 0;
    if (count() >= m_rowLimit)
        return false;
    m_rows.push_back(Row{topic, false});
    return true;
}

void TopicListModel::endBulkInsert() {
    if (!m_bulk)
        return;
    m_bulk = false;
    sortRows();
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
