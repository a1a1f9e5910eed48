#pragma once
// The topic index's dictionary: an open-addressing hash table of entries by
// name, ignoring letter case. Each slot keeps 32 bits of the hash beside the
// entry's number in the pool (8 bytes, where a pointer and a full hash took
// 16), so a probe touches an entry only when the hashes agree; with a
// million topics that is the difference between one cache miss per lookup
// and several. The table owns its entries, which live in its pool.

#include "core/folder/entrypool.h"
#include "core/folder/largeallocator.h"
#include "core/folder/qzassociation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace topicraft::folder {

class TopicTable {
public:
    TopicTable() = default;
    ~TopicTable() = default;
    TopicTable(const TopicTable&) = delete;
    TopicTable& operator=(const TopicTable&) = delete;

    // The same value for names that differ only in letter case.
    static std::uint64_t hashOf(std::string_view name);

    // A lookup changes nothing: the help build's threads look topics up at
    // the same time.
    QzAssociation* find(std::string_view name) const;
    // Starts loading the slot a lookup of `name` begins at, so that a lookup
    // soon after does not wait for memory.
    void prefetch(std::string_view name);
    // The new entry, or null when the name is present (nothing is made then).
    QzAssociation* insert(std::string_view name, std::string_view workingCopy);
    // Destroys the entry; false when absent.
    bool remove(std::string_view name);
    // Gives the entry of `oldName` the name `newName`, which the caller has
    // made sure no other entry has; false when `oldName` is absent.
    bool rename(std::string_view oldName, std::string_view newName);
    void reserve(std::size_t n);
    void clear();
    std::size_t size() const { return m_count; }

    // Every entry, in the order of memory rather than of the slots: a walk
    // over all of them reads the pool front to back.
    template <class F> void forEach(F&& f) const { m_pool.forEach(std::forward<F>(f)); }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t place = 0; // the entry's number in the pool + 1; 0: empty
    };
    static std::uint32_t slotHash(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }
    std::size_t indexOf(std::uint32_t hash) const {
        return static_cast<std::size_t>(hash) & (m_slots.size() - 1);
    }
    QzAssociation* entryAt(const Slot& s) const { return m_pool.atNumber(s.place - 1); }
    std::size_t findSlot(std::string_view name, std::uint32_t hash) const; // npos when absent
    void grow(std::size_t capacity);
    void reserveSlots(std::size_t n);
    void place(Slot slot);
    // Empties slot `i`, keeping every other entry findable; the entry it held.
    QzAssociation* takeOut(std::size_t i);

    // The hash of the name hashed last: an import prefetches, looks up and
    // adds each name in turn, and one hashing serves all three. Only the
    // changing calls keep it; a lookup only reads it.
    std::uint64_t memoHash(std::string_view name);
    std::uint64_t knownHash(std::string_view name) const {
        return name == m_memoName ? m_memoHash : hashOf(name);
    }

    EntryPool m_pool;
    std::string m_memoName;
    std::uint64_t m_memoHash = hashOf({});
    // A power of two in size, at most half full, and at most 2^32 slots.
    std::vector<Slot, LargeAllocator<Slot>> m_slots;
    std::size_t m_count = 0;
};

} // namespace topicraft::folder
