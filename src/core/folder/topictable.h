#pragma once
// The topic index's dictionary: an open-addressing hash table of entries by
// name, ignoring letter case. Each slot keeps the full hash beside the entry,
// so a probe touches an entry only when the hashes agree; with a hundred
// thousand topics that is the difference between one cache miss per lookup
// and several. The table owns its entries.

#include "core/folder/qzassociation.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class TopicTable {
public:
    TopicTable() = default;
    ~TopicTable() { clear(); }
    TopicTable(const TopicTable&) = delete;
    TopicTable& operator=(const TopicTable&) = delete;

    // The same value for names that differ only in letter case.
    static std::uint64_t hashOf(std::string_view name);

    QzAssociation* find(std::string_view name) const;
    // Starts loading the slot a lookup of `name` begins at, so that a lookup
    // soon after does not wait for memory.
    void prefetch(std::string_view name) const;
    // Takes the entry; gives it back (not inserted) when its name is present.
    std::unique_ptr<QzAssociation> insert(std::unique_ptr<QzAssociation> entry);
    // Takes the entry out without destroying it; null when absent.
    std::unique_ptr<QzAssociation> extract(std::string_view name);
    void reserve(std::size_t n);
    void clear();
    std::size_t size() const { return m_count; }

    template <class F> void forEach(F&& f) const {
        for (const Slot& s : m_slots)
            if (s.entry)
                f(*s.entry);
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        QzAssociation* entry = nullptr;
    };
    std::size_t indexOf(std::uint64_t hash) const {
        return static_cast<std::size_t>(hash) & (m_slots.size() - 1);
    }
    std::size_t findSlot(std::string_view name, std::uint64_t hash) const; // npos when absent
    void grow(std::size_t capacity);
    void place(Slot slot);

    std::vector<Slot> m_slots; // a power of two in size, at most half full
    std::size_t m_count = 0;
};

} // namespace topicraft::folder
