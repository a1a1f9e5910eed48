#include "core/helpgen/analysis/helptopictable.h"

#include "core/base/ansi.h"

namespace topicraft::helpgen {

void HelpTopicTable::clear() {
    m_entries.clear();
    m_byKey.clear();
}

bool HelpTopicTable::add(std::string_view name, THelpDef def, bool folderTopic) {
    auto [it, inserted] = m_byKey.try_emplace(ansi::lower(name), m_entries.size());
    if (!inserted)
        return false;
    try {
        m_entries.push_back(Entry{std::string(name), std::move(def), folderTopic});
    } catch (...) {
        m_byKey.erase(it);
        throw;
    }
    return true;
}

const HelpTopicTable::Entry* HelpTopicTable::entry(std::string_view name) const {
    auto it = m_byKey.find(ansi::lower(name));
    return it == m_byKey.end() ? nullptr : &m_entries[it->second];
}

const THelpDef* HelpTopicTable::find(std::string_view name) const {
    const Entry* e = entry(name);
    return e ? &e->def : nullptr;
}

THelpDef* HelpTopicTable::find(std::string_view name) {
    auto it = m_byKey.find(ansi::lower(name));
    return it == m_byKey.end() ? nullptr : &m_entries[it->second].def;
}

bool HelpTopicTable::contentsIsGenerated() const {
    const Entry* e = contentsEntry();
    return e && !e->folderTopic;
}

} // namespace topicraft::helpgen
