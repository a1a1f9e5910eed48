/*
 * Hands out places in large memory blocks and constructs entries in them. make gets a place from
 * newPlace, which tries the free list, then unused places, then a new block; destroy runs the
 * destructor and puts the place back on the list. An entry's address leads to its block through
 * m_byAddress, a number through m_blocks. The live flags tell entries from empty places, and
 * walking or clearing the pool relies on them.
 */
#include "core/folder/entrypool.h"

#include "core/base/softassert.h"
#include "core/folder/largememory.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace topicraft::folder {

namespace {

constexpr std::size_t kFirstBlock = 64;
// Place numbers fit 32 bits.
constexpr std::size_t kMostPlaces = 0xFFFFFFFFu;

} // namespace

void EntryPool::addBlock(std::size_t capacity) {
    // The lists grow before the block is made, so running out of memory on
    // the way leaves the pool as it was. m_byAddress points into m_blocks,
    // which may move: it is rebuilt.
    if (capacity > kMostPlaces - m_capacity)
        throw std::bad_alloc();
    m_blocks.reserve(m_blocks.size() + 1);
    m_byAddress.reserve(m_blocks.size() + 1);
    // The array starts out all false, so no place counts as an entry until make has built one
    // there.
    auto live = std::make_unique<bool[]>(capacity);
    auto* bytes =
        static_cast<unsigned char*>(LargeMemory::allocate(capacity * sizeof(QzAssociation)));
    // The block's first number is the capacity so far, which keeps m_blocks sorted by number for
    // atNumber.
    m_blocks.push_back({bytes, capacity, 0, m_capacity, std::move(live)});
    m_byAddress.clear();
    for (Block& b : m_blocks)
        m_byAddress.push_back(&b);
    std::sort(m_byAddress.begin(), m_byAddress.end(),
              [](const Block* a, const Block* b) { return std::less<>()(a->bytes, b->bytes); });
    m_capacity += capacity;
}

// n counts places already in use too: with 64 places, reserve(100) adds a block of 36.
void EntryPool::reserve(std::size_t n) {
    if (m_capacity < n)
        addBlock(n - m_capacity);
}

QzAssociation* EntryPool::newPlace(Block*& block, std::size_t& index) {
    if (m_free) {
        // A free place holds the address of the next one in its first bytes.
        void* place = m_free;
        std::memcpy(&m_free, place, sizeof m_free);
        // Places on the free list were handed out before, so they lie below their block's used
        // count, as blockOf demands.
        block = blockOf(static_cast<QzAssociation*>(place), index);
        return static_cast<QzAssociation*>(place);
    }
    // Blocks fill in order; a block made ahead (reserve) waits behind the
    // ones not yet full.
    while (m_current < m_blocks.size() && m_blocks[m_current].used == m_blocks[m_current].capacity)
        ++m_current;
    // A new block is as large as all before it together: without reserve the sizes run 64, 64,
    // 128, 256.
    if (m_current == m_blocks.size())
        addBlock(std::max(kFirstBlock, m_capacity));
    block = &m_blocks[m_current];
    index = block->used++;
    return block->at(index);
}

EntryPool::Block* EntryPool::blockOf(const QzAssociation* entry, std::size_t& index) const {
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<QzAssociation*>(entry));
    auto it = std::upper_bound(
        m_byAddress.begin(), m_byAddress.end(), bytes,
        [](unsigned char* p, const Block* b) { return std::less<>()(p, b->bytes); });
    TOPICRAFT_ASSERT(it != m_byAddress.begin(), return nullptr);
    // upper_bound gives the first block starting behind the address, so only the one before it can
    // hold the entry. The index check below turns away an address past that block's used places.
    Block* block = *(it - 1);
    index = static_cast<std::size_t>(bytes - block->bytes) / sizeof(QzAssociation);
    TOPICRAFT_ASSERT(index < block->used, return nullptr);
    return block;
}

std::uint32_t EntryPool::numberOf(const QzAssociation* entry) const {
    std::size_t i = 0;
    const Block* block = blockOf(entry, i);
    TOPICRAFT_ASSERT(block, return 0);
    return static_cast<std::uint32_t>(block->first + i);
}

QzAssociation* EntryPool::atNumber(std::uint32_t number) const {
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), number,
                               [](std::uint32_t n, const Block& b) { return n < b.first; });
    TOPICRAFT_ASSERT(it != m_blocks.begin(), return nullptr);
    // With blocks numbered from 0, 64 and 128, number 130 finds the last one and its place 2. The
    // block's first number is never above the number asked for, so the subtraction does not wrap.
    const Block& block = *(it - 1);
    TOPICRAFT_ASSERT(number - block.first < block.used, return nullptr);
    return block.at(number - block.first);
}

// The link overwrites the place's first bytes, so any entry there must be destroyed already. The
// place released last is reused first.
void EntryPool::release(void* place) {
    std::memcpy(place, &m_free, sizeof m_free);
    m_free = place;
}

QzAssociation* EntryPool::make(std::string_view name, std::string_view workingCopy) {
    Block* block = nullptr;
    std::size_t i = 0;
    QzAssociation* place = newPlace(block, i);
    QzAssociation* entry;
    try {
        entry = new (place) QzAssociation(name, workingCopy);
    } catch (...) {
        // The place already counts as used, so it goes to the free list or it would be lost; its
        // live flag is still false.
        release(place);
        throw;
    }
    block->live[i] = true;
    ++m_live;
    return entry;
}

void EntryPool::destroy(QzAssociation* entry) {
    std::size_t i = 0;
    Block* block = blockOf(entry, i);
    // The live flag also stops a place already on the free list from being linked in a second
    // time.
    TOPICRAFT_ASSERT(block && block->live[i], return );
    entry->~QzAssociation();
    block->live[i] = false;
    --m_live;
    release(entry);
}

void EntryPool::clear() {
    // Visits live places only; the others hold free list links or nothing, and no destructor may
    // run on them. The blocks must stay until this is done.
    forEach([](QzAssociation& e) { e.~QzAssociation(); });
    for (Block& b : m_blocks)
        LargeMemory::release(b.bytes, b.capacity * sizeof(QzAssociation));
    m_blocks.clear();
    m_byAddress.clear();
    // Numbering starts again from 0, so numbers and pointers from before clear no longer hold.
    m_capacity = m_current = m_live = 0;
    m_free = nullptr;
}

} // namespace topicraft::folder
