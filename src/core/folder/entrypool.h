#pragma once
// The memory of the topic index's entries: blocks of entries side by side,
// filled in the order the entries are made (for a folder being read, file
// order). Making an entry costs no allocation of its own, walking all of
// them reads memory front to back, and dropping them all frees a few blocks
// instead of an entry at a time. Blocks double in size, or take the size
// asked for ahead (reserve), and large ones come from LargeMemory. A
// destroyed entry's place is reused, and destroying never allocates.

#include "core/folder/qzassociation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class EntryPool {
public:
    EntryPool() = default;
    ~EntryPool() { clear(); }
    EntryPool(const EntryPool&) = delete;
    EntryPool& operator=(const EntryPool&) = delete;

    // A new entry; std::bad_alloc when there is no memory for it.
    QzAssociation* make(std::string_view name, std::string_view workingCopy);
    // Destroys an entry of this pool.
    void destroy(QzAssociation* entry);
    // Places for `n` entries in all without a further block; std::bad_alloc.
    void reserve(std::size_t n);
    // Destroys every entry and gives the blocks back.
    void clear();
    std::size_t size() const { return m_live; }

    // Every place has a number, fixed while the pool lives (until clear):
    // the blocks number their places on from one another. A number takes
    // half the room of a pointer in the index's slots.
    std::uint32_t numberOf(const QzAssociation* entry) const;
    QzAssociation* atNumber(std::uint32_t number) const;

    // Calls `f` with every entry in the order of memory, allocating nothing.
    template <class F> void forEach(F&& f) const {
        for (const Block& b : m_blocks)
            for (std::size_t i = 0; i < b.used; ++i)
                if (b.live[i])
                    f(*b.at(i));
    }

private:
    struct Block {
        unsigned char* bytes;
        std::size_t capacity; // places
        std::size_t used;     // places handed out, from the front
        std::size_t first;    // the number of its first place
        std::unique_ptr<bool[]> live;
        QzAssociation* at(std::size_t i) const {
            return reinterpret_cast<QzAssociation*>(bytes + i * sizeof(QzAssociation));
        }
    };
    void addBlock(std::size_t capacity);
    // A place for a new entry, with its block and index there.
    QzAssociation* newPlace(Block*& block, std::size_t& index);
    // The block holding `entry` and its place there.
    Block* blockOf(const QzAssociation* entry, std::size_t& index) const;
    // Puts a place without an entry on the free list.
    void release(void* place);

    std::vector<Block> m_blocks;     // in the order they were made, so by number
    std::vector<Block*> m_byAddress; // the same, by address, to find an entry's
    std::size_t m_capacity = 0;      // places in all blocks
    std::size_t m_current = 0;       // the first block that may have places left
    void* m_free = nullptr;          // the first free place, each naming the next
    std::size_t m_live = 0;
};

} // namespace topicraft::folder
