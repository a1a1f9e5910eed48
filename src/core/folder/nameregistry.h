#pragma once
// A registry from a name to an object, names compared ignoring letter case:
// the open folders by path, the open topic editors by working copy name.

#include "core/base/ansi.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace topicraft::folder {

template <class T> class NameRegistry {
public:
    // False when the name is already registered.
    bool add(std::string_view name, T* object) {
        return m_entries.emplace(ansi::lower(name), Entry{std::string(name), object}).second;
    }
    T* find(std::string_view name) const {
        auto it = m_entries.find(ansi::lower(name));
        return it == m_entries.end() ? nullptr : it->second.object;
    }
    void remove(std::string_view name) { m_entries.erase(ansi::lower(name)); }
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (const auto& [k, e] : m_entries)
            out.push_back(e.object);
        return out;
    }
    std::size_t count() const { return m_entries.size(); }

private:
    struct Entry {
        std::string name;
        T* object;
    };
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace topicraft::folder
