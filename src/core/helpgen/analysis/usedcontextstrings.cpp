/*
 * A hash set of borrowed pointers, with linear probing over a table whose size is a power of two.
 * insertNew grows the table before slotOf searches it, so a null slot is left to end the probe.
 */
#include "core/helpgen/analysis/usedcontextstrings.h"

#include <functional>

namespace topicraft::helpgen {

namespace {

constexpr std::size_t kFirstSlots = 64;

} // namespace

void UsedContextStrings::clear() {
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_count = 0;
}

void UsedContextStrings::reserve(std::size_t count) {
    std::size_t slots = kFirstSlots;
    // For 100 strings: 64, 128, then 256 slots.
    while (slots < 2 * count)
        slots *= 2;
    if (slots > m_slots.size())
        rehash(slots);
}

// Gives the slot holding the text, or the free slot where it belongs. The table must not be empty,
// since the mask comes from its size.
std::size_t UsedContextStrings::slotOf(std::string_view text) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(text)&mask;; i = (i + 1) & mask) {
        const ContextString* at = m_slots[i];
        if (!at || at->view() == text)
            return i;
    }
}

void UsedContextStrings::rehash(std::size_t slots) {
    std::vector<const ContextString*> old(slots, nullptr);
    // Swapped first because slotOf probes m_slots, which must be the new table.
    m_slots.swap(old);
    for (const ContextString* s : old)
        if (s)
            m_slots[slotOf(s->view())] = s;
}

bool UsedContextStrings::contains(std::string_view text) const {
    return !m_slots.empty() && m_slots[slotOf(text)] != nullptr;
}

void UsedContextStrings::insert(const ContextString& kept) {
    insertNew(kept);
}

bool UsedContextStrings::insertNew(const ContextString& kept) {
    // With 64 slots, the 33rd string makes 66 > 64 and doubles the table.
    if (2 * (m_count + 1) > m_slots.size())
        rehash(m_slots.empty() ? kFirstSlots : 2 * m_slots.size());
    const std::size_t slot = slotOf(kept);
    if (m_slots[slot])
        return false;
    m_slots[slot] = &kept;
    ++m_count;
    return true;
}

} // namespace topicraft::helpgen
