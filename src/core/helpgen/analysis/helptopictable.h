#pragma once
// The help topic table: one THelpDef per help topic, in folder order, found
// by topic name in any case. The contents topic always has a record, also
// when no topic of the folder carries its name (the RTF writer then
// generates that topic).

#include "core/folder/largeallocator.h"
#include "core/helpgen/analysis/thelpdef.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {

class HelpTopicTable {
public:
    struct Entry {
        // As typed in the folder: the folder entry's own name while the
        // table is a build's, else the table's copy.
        std::string_view name;
        THelpDef def;
        // False only for the generated contents topic.
        bool folderTopic = true;
    };

    HelpTopicTable() = default;
    // A copy owns every name it holds.
    HelpTopicTable(const HelpTopicTable& other);
    HelpTopicTable& operator=(const HelpTopicTable& other);
    HelpTopicTable(HelpTopicTable&&) = default;
    HelpTopicTable& operator=(HelpTopicTable&&) = default;

    void clear();
    void reserve(std::size_t records);
    // Appends a record under a copy of `name`; false (and nothing added)
    // when the name is taken.
    bool add(std::string_view name, THelpDef def, bool folderTopic = true);
    // The same without the copy: `name` (a folder entry's) stays where it
    // is, unchanged, until the table is cleared or ownNames() is called.
    bool addFolderTopic(std::string_view name, THelpDef def);
    // Copies every name the table only points at: for a table that is kept
    // beyond the build that made it, while the folder may change.
    void ownNames();

    THelpDef* find(std::string_view name);
    const THelpDef* find(std::string_view name) const;
    const Entry* entry(std::string_view name) const;

    // A folder's records take megabytes: they lie in large memory, which
    // a fresh process meets with far fewer page faults.
    using Entries = std::vector<Entry, folder::LargeAllocator<Entry>>;
    // Records in the order they were added: the folder's help topics in
    // folder order, then a generated contents topic if there is one.
    const Entries& entries() const { return m_entries; }
    Entries& entries() { return m_entries; }
    std::size_t size() const { return m_entries.size(); }

    void setContentsTopicName(std::string_view name) { m_contents = name; }
    const std::string& contentsTopicName() const { return m_contents; }
    const Entry* contentsEntry() const { return entry(m_contents); }
    // The contents topic is not a topic of the folder: the writer makes it.
    bool contentsIsGenerated() const;

private:
    // Open addressing over the entries by their names ignoring case: the
    // entry's position + 1 (0 when empty) beside 32 bits of its name's
    // hash, so that a probe reads an entry only when the hashes agree and a
    // lookup touches one cache line of slots in the common case. No name is
    // copied and a lookup allocates nothing; the slots stay at most half
    // full.
    struct Slot {
        std::uint32_t at = 0;
        std::uint32_t hash = 0;
    };

    // The slot that holds the entry of `name` (ignoring case), or the empty
    // one where it would go.
    std::size_t slotOf(std::string_view name, std::uint32_t hash) const;
    void rehash(std::size_t slots);
    bool append(std::string_view name, THelpDef&& def, bool folderTopic, bool copyName);
    std::string_view keep(std::string_view name);

    Entries m_entries;
    std::vector<Slot, folder::LargeAllocator<Slot>> m_slots;
    // The names the table owns; a deque keeps each in place as it grows.
    std::deque<std::string> m_ownNames;
    std::string m_contents;
};

} // namespace topicraft::helpgen
