#pragma once
// The topic list's sort keys, one per row, kept in one buffer: the order keys
// as big-endian words (in user order), then the name in lower case, so that
// plain byte comparison of two keys gives topic-list order. Keys are made
// while each topic is at hand (a folder being read appends them one by one),
// so sorting a hundred thousand rows never goes back to the topics.

#include "core/folder/largeallocator.h"
#include "core/folder/vtopic.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class ListSortKeys {
public:
    explicit ListSortKeys(bool userOrder = false) : m_userOrder(userOrder) {}

    bool userOrder() const { return m_userOrder; }
    std::size_t size() const { return m_offsets.size() - 1; }
    void reserve(std::size_t keys);
    // Appends the key of the next row.
    void append(const VTopic& topic);
    // Whether the keys appended so far are in order already.
    bool inOrder() const { return m_inOrder; }
    // The rows (append positions) in list order.
    std::vector<std::uint32_t> order() const;
    // Forgets every key and gives their memory back.
    void clear(bool userOrder);

private:
    std::string_view key(std::size_t i) const {
        return std::string_view(m_bytes.data() + m_offsets[i], m_offsets[i + 1] - m_offsets[i]);
    }

    bool m_userOrder;
    bool m_inOrder = true;
    std::vector<char, LargeAllocator<char>> m_bytes;
    // Key i is [m_offsets[i], m_offsets[i + 1]).
    std::vector<std::size_t, LargeAllocator<std::size_t>> m_offsets{0};
    // Bytes every key begins with: they decide nothing, so sorting skips them.
    std::size_t m_common = 0;
};

} // namespace topicraft::folder
