#include "core/folder/topictable.h"

#include "core/base/ansi.h"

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

void TopicTable::prefetch(std::string_view name) const {
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[indexOf(hashOf(name))]);
}

std::size_t TopicTable::findSlot(std::string_view name, std::uint64_t hash) const {
    if (m_slots.empty())
        return kNpos;
    for (std::size_t i = indexOf(hash);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& s = m_slots[i];
        if (!s.entry)
            return kNpos;
        if (s.hash == hash && ansi::equalNoCase(s.entry->name(), name))
            return i;
    }
}

QzAssociation* TopicTable::find(std::string_view name) const {
    std::size_t i = findSlot(name, hashOf(name));
    return i == kNpos ? nullptr : m_slots[i].entry;
}

void TopicTable::place(Slot slot) {
    std::size_t i = indexOf(slot.hash);
    while (m_slots[i].entry)
        i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = slot;
}

void TopicTable::grow(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    for (const Slot& s : old)
        if (s.entry)
            place(s);
}

void TopicTable::reserve(std::size_t n) {
    std::size_t capacity = m_slots.empty() ? kFirstCapacity : m_slots.size();
    while (capacity < 2 * n)
        capacity *= 2;
    if (capacity > m_slots.size())
        grow(capacity);
}

std::unique_ptr<QzAssociation> TopicTable::insert(std::unique_ptr<QzAssociation> entry) {
    const std::uint64_t hash = hashOf(entry->name());
    if (findSlot(entry->name(), hash) != kNpos)
        return entry;
    if (2 * (m_count + 1) > m_slots.size())
        reserve(m_count + 1);
    place({hash, entry.release()});
    ++m_count;
    return nullptr;
}

std::unique_ptr<QzAssociation> TopicTable::extract(std::string_view name) {
    std::size_t i = findSlot(name, hashOf(name));
    if (i == kNpos)
        return nullptr;
    std::unique_ptr<QzAssociation> entry(m_slots[i].entry);
    m_slots[i] = {};
    --m_count;
    // Backward-shift deletion: later members of the probe run move up so
    // that no lookup stops early at the hole.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t j = (i + 1) & mask; m_slots[j].entry; j = (j + 1) & mask) {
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

void TopicTable::clear() {
    for (Slot& s : m_slots) {
        delete s.entry;
        s.entry = nullptr;
    }
    m_count = 0;
}

} // namespace topicraft::folder
