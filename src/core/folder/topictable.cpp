#include "core/folder/topictable.h"

#include "core/base/ansi.h"

#include <algorithm>
#include <new>

namespace topicraft::folder {

namespace {

constexpr std::size_t kNpos = static_cast<std::size_t>(-1);
constexpr std::size_t kFirstCapacity = 16;

} // namespace

std::uint64_t TopicTable::hashOf(std::string_view name) {
    // Eight lower-case bytes to a word, one multiply per word: a name of a
    // dozen bytes costs two rounds, not a dozen dependent multiplies.
    auto word = [](const char* p, std::size_t n) {
        std::uint64_t w = 0;
        for (std::size_t b = 0; b < n; ++b)
            w |= static_cast<std::uint64_t>(ansi::toLower(static_cast<unsigned char>(p[b])))
                 << (8 * b);
        return w;
    };
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        h = (h ^ word(name.data() + i, 8)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (i < name.size())
        h = (h ^ word(name.data() + i, name.size() - i)) * 0xFF51AFD7ED558CCDull;
    // The final mix spreads every input bit over the low bits that pick a slot.
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

std::uint64_t TopicTable::memoHash(std::string_view name) {
    if (name != m_memoName) {
        m_memoName.assign(name);
        m_memoHash = hashOf(name);
    }
    return m_memoHash;
}

void TopicTable::prefetch(std::string_view name) {
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[indexOf(slotHash(memoHash(name)))]);
}

std::size_t TopicTable::findSlot(std::string_view name, std::uint32_t hash) const {
    if (m_slots.empty())
        return kNpos;
    for (std::size_t i = indexOf(hash);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& s = m_slots[i];
        if (!s.place)
            return kNpos;
        if (s.hash == hash && ansi::equalNoCase(entryAt(s)->name(), name))
            return i;
    }
}

QzAssociation* TopicTable::find(std::string_view name) const {
    std::size_t i = findSlot(name, slotHash(knownHash(name)));
    return i == kNpos ? nullptr : entryAt(m_slots[i]);
}

void TopicTable::place(Slot slot) {
    std::size_t i = indexOf(slot.hash);
    while (m_slots[i].place)
        i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = slot;
}

void TopicTable::grow(std::size_t capacity) {
    std::vector<Slot, LargeAllocator<Slot>> old(capacity);
    old.swap(m_slots);
    for (const Slot& s : old)
        if (s.place)
            place(s);
}

void TopicTable::reserve(std::size_t n) {
    m_pool.reserve(n);
    reserveSlots(n);
}

void TopicTable::reserveSlots(std::size_t n) {
    std::size_t capacity = m_slots.empty() ? kFirstCapacity : m_slots.size();
    while (capacity < 2 * n)
        capacity *= 2;
    // Slot hashes have 32 bits: more slots could not be told apart.
    if (capacity > (std::size_t(1) << 32))
        throw std::bad_alloc();
    if (capacity > m_slots.size())
        grow(capacity);
}

QzAssociation* TopicTable::insert(std::string_view name, std::string_view workingCopy) {
    const std::uint32_t hash = slotHash(memoHash(name));
    if (findSlot(name, hash) != kNpos)
        return nullptr;
    if (2 * (m_count + 1) > m_slots.size())
        reserveSlots(m_count + 1);
    QzAssociation* entry = m_pool.make(name, workingCopy);
    place({hash, m_pool.numberOf(entry) + 1});
    ++m_count;
    return entry;
}

QzAssociation* TopicTable::takeOut(std::size_t i) {
    QzAssociation* entry = entryAt(m_slots[i]);
    m_slots[i] = {};
    --m_count;
    // Backward-shift deletion: later members of the probe run move up so
    // that no lookup stops early at the hole.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t j = (i + 1) & mask; m_slots[j].place; j = (j + 1) & mask) {
        std::size_t home = indexOf(m_slots[j].hash);
        // Move j into the hole when its home is not in (i, j] (cyclically).
        bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            m_slots[i] = m_slots[j];
            m_slots[j] = {};
            i = j;
        }
    }
    return entry;
}

bool TopicTable::remove(std::string_view name) {
    const std::size_t i = findSlot(name, slotHash(hashOf(name)));
    if (i == kNpos)
        return false;
    m_pool.destroy(takeOut(i));
    return true;
}

bool TopicTable::rename(std::string_view oldName, std::string_view newName) {
    const std::size_t i = findSlot(oldName, slotHash(hashOf(oldName)));
    if (i == kNpos)
        return false;
    // The name changes first: should that fail for lack of memory, the
    // entry is still where its old name finds it.
    const Slot taken = m_slots[i];
    entryAt(taken)->key().assign(newName);
    takeOut(i);
    place({slotHash(hashOf(newName)), taken.place});
    ++m_count;
    return true;
}

void TopicTable::clear() {
    m_pool.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_count = 0;
}

} // namespace topicraft::folder
