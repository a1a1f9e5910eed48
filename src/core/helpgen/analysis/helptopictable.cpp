/*
 * Keeps help topic records in the order added and finds them through a separate hash index of
 * positions. Additions go through append, which grows the index first, so a probe always meets an
 * empty slot. Entry names are views, either of the caller's text or of strings in m_ownNames, and
 * must stay valid as long as the entries do.
 */
#include "core/helpgen/analysis/helptopictable.h"

#include "core/base/ansi.h"
#include "core/folder/topictable.h"

namespace topicraft::helpgen {

namespace {

constexpr std::size_t kFirstSlots = 64;

// Folds both halves of the 64-bit hash into 32 bits. Names that differ only in case must hash
// alike, or lookups would miss them.
std::uint32_t hashNoCase(std::string_view name) {
    const std::uint64_t h = folder::TopicTable::hashOf(name);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

} // namespace

HelpTopicTable::HelpTopicTable(const HelpTopicTable& other)
    : m_entries(other.m_entries), m_slots(other.m_slots), m_contents(other.m_contents) {
    // The copied views still point at the other table's names, so each is replaced; the slots hold
    // only positions and hashes and stay right.
    for (Entry& e : m_entries)
        e.name = keep(e.name);
}

HelpTopicTable& HelpTopicTable::operator=(const HelpTopicTable& other) {
    // The copy is completed before it is moved in, so a failed copy leaves this table as it was.
    if (this != &other)
        *this = HelpTopicTable(other);
    return *this;
}

// The contents topic's name is kept.
void HelpTopicTable::clear() {
    m_entries.clear();
    m_slots.clear();
    m_ownNames.clear();
}

void HelpTopicTable::reserve(std::size_t records) {
    m_entries.reserve(records);
    std::size_t slots = kFirstSlots;
    // For 100 records the count doubles from 64 to 256, the first that is at least 200.
    while (slots < 2 * records)
        slots *= 2;
    if (slots > m_slots.size())
        rehash(slots);
}

// Needs a nonempty table whose size is a power of two, since the mask replaces a modulo; the probe
// wraps from the last slot to the first.
std::size_t HelpTopicTable::slotOf(std::string_view name, std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot s = m_slots[i];
        if (s.at == 0 || (s.hash == hash && ansi::equalNoCase(m_entries[s.at - 1].name, name)))
            return i;
    }
}

void HelpTopicTable::rehash(std::size_t slots) {
    std::vector<Slot, folder::LargeAllocator<Slot>> fresh(slots);
    // After the swap `fresh` holds the old slots, whose stored hashes spare reading the names
    // again.
    m_slots.swap(fresh);
    const std::size_t mask = m_slots.size() - 1;
    // The names differ, so each goes into the first free slot of its run.
    for (const Slot s : fresh) {
        if (s.at == 0)
            continue;
        std::size_t i = s.hash & mask;
        while (m_slots[i].at != 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

std::string_view HelpTopicTable::keep(std::string_view name) {
    return m_ownNames.emplace_back(name);
}

bool HelpTopicTable::append(std::string_view name, THelpDef&& def, bool folderTopic,
                            bool copyName) {
    // With 64 slots the 33rd entry triggers growth to 128. This must precede slotOf, as rehashing
    // moves slots.
    if (2 * (m_entries.size() + 1) > m_slots.size())
        rehash(m_slots.empty() ? kFirstSlots : 2 * m_slots.size());
    const std::uint32_t hash = hashNoCase(name);
    const std::size_t slot = slotOf(name, hash);
    if (m_slots[slot].at != 0)
        return false;
    const std::string_view kept = copyName ? keep(name) : name;
    try {
        m_entries.push_back(Entry{kept, std::move(def), folderTopic});
    } catch (...) {
        // Drops the name just kept; the slot is not yet written, so a failed append leaves no
        // trace of the entry.
        if (copyName)
            m_ownNames.pop_back();
        throw;
    }
    m_slots[slot] = Slot{static_cast<std::uint32_t>(m_entries.size()), hash};
    return true;
}

bool HelpTopicTable::add(std::string_view name, THelpDef def, bool folderTopic) {
    return append(name, std::move(def), folderTopic, true);
}

bool HelpTopicTable::addFolderTopic(std::string_view name, THelpDef def) {
    return append(name, std::move(def), true, false);
}

void HelpTopicTable::ownNames() {
    // Collected apart because a name may point into m_ownNames, whose strings must live until they
    // are copied.
    std::deque<std::string> owned;
    for (const Entry& e : m_entries)
        owned.emplace_back(e.name);
    m_ownNames.swap(owned);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        e.name = m_ownNames[i];
        // Titles that point at outside text get their own copy too.
        if (e.def.title.pointsElsewhere())
            e.def.title.assign(e.def.title.str());
    }
}

const HelpTopicTable::Entry* HelpTopicTable::entry(std::string_view name) const {
    // slotOf cannot probe an empty index.
    if (m_slots.empty())
        return nullptr;
    const Slot s = m_slots[slotOf(name, hashNoCase(name))];
    return s.at == 0 ? nullptr : &m_entries[s.at - 1];
}

const THelpDef* HelpTopicTable::find(std::string_view name) const {
    const Entry* e = entry(name);
    return e ? &e->def : nullptr;
}

THelpDef* HelpTopicTable::find(std::string_view name) {
    const Entry* e = entry(name);
    // Goes back through the position to reach the record as non-const.
    return e ? &m_entries[static_cast<std::size_t>(e - m_entries.data())].def : nullptr;
}

// False as well when the contents topic has no record yet.
bool HelpTopicTable::contentsIsGenerated() const {
    const Entry* e = contentsEntry();
    return e && !e->folderTopic;
}

} // namespace topicraft::helpgen
