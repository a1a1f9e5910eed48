#include "core/helpgen/analysis/helptopictable.h"

#include "core/base/ansi.h"

namespace topicraft::helpgen {

namespace {

constexpr std::size_t kFirstSlots = 64;

std::size_t hashNoCase(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : name) {
        h ^= ansi::toLower(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

void HelpTopicTable::clear() {
    m_entries.clear();
    m_slots.clear();
}

void HelpTopicTable::reserve(std::size_t records) {
    m_entries.reserve(records);
    std::size_t slots = kFirstSlots;
    while (slots < 2 * records)
        slots *= 2;
    if (slots > m_slots.size())
        rehash(slots);
}

std::size_t HelpTopicTable::slotOf(std::string_view name) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hashNoCase(name) & mask;; i = (i + 1) & mask) {
        const std::uint32_t at = m_slots[i];
        if (at == 0 || ansi::equalNoCase(m_entries[at - 1].name, name))
            return i;
    }
}

void HelpTopicTable::rehash(std::size_t slots) {
    std::vector<std::uint32_t, folder::LargeAllocator<std::uint32_t>> fresh(slots, 0);
    m_slots.swap(fresh);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_slots[slotOf(m_entries[i].name)] = static_cast<std::uint32_t>(i + 1);
}

bool HelpTopicTable::add(std::string_view name, THelpDef def, bool folderTopic) {
    if (2 * (m_entries.size() + 1) > m_slots.size())
        rehash(m_slots.empty() ? kFirstSlots : 2 * m_slots.size());
    const std::size_t slot = slotOf(name);
    if (m_slots[slot] != 0)
        return false;
    m_entries.push_back(Entry{std::string(name), std::move(def), folderTopic});
    m_slots[slot] = static_cast<std::uint32_t>(m_entries.size());
    return true;
}

const HelpTopicTable::Entry* HelpTopicTable::entry(std::string_view name) const {
    if (m_slots.empty())
        return nullptr;
    const std::uint32_t at = m_slots[slotOf(name)];
    return at == 0 ? nullptr : &m_entries[at - 1];
}

const THelpDef* HelpTopicTable::find(std::string_view name) const {
    const Entry* e = entry(name);
    return e ? &e->def : nullptr;
}

THelpDef* HelpTopicTable::find(std::string_view name) {
    const Entry* e = entry(name);
    return e ? &m_entries[static_cast<std::size_t>(e - m_entries.data())].def : nullptr;
}

bool HelpTopicTable::contentsIsGenerated() const {
    const Entry* e = contentsEntry();
    return e && !e->folderTopic;
}

} // namespace topicraft::helpgen
