#pragma once
// The help topic table: one THelpDef per help topic, in folder order, found
// by topic name in any case. The contents topic always has a record, also
// when no topic of the folder carries its name (the RTF writer then
// generates that topic).

#include "core/folder/largeallocator.h"
#include "core/helpgen/analysis/thelpdef.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {

class HelpTopicTable {
public:
    struct Entry {
        std::string name; // as typed in the folder
        THelpDef def;
        // False only for the generated contents topic.
        bool folderTopic = true;
    };

    void clear();
    void reserve(std::size_t records);
    // Appends a record; false (and nothing added) when the name is taken.
    bool add(std::string_view name, THelpDef def, bool folderTopic = true);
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
    // The slot that holds the entry of `name` (ignoring case), or the empty
    // one where it would go.
    std::size_t slotOf(std::string_view name) const;
    void rehash(std::size_t slots);

    Entries m_entries;
    // Open addressing over the entries by their names ignoring case: each
    // slot holds an entry's position + 1, 0 when empty. No name is copied
    // and a lookup allocates nothing; the slots stay at most half full.
    std::vector<std::uint32_t, folder::LargeAllocator<std::uint32_t>> m_slots;
    std::string m_contents;
};

} // namespace topicraft::helpgen
