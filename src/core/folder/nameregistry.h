#pragma once
// A registry from a name to an object: the open folders by path, the open
// topic editors by working copy name. Names are paths, and Linux paths are
// case-sensitive, so they compare exactly; whether two different paths name
// one file is the caller's question (fileio::sameFile).

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace topicraft::folder {

template <class T> class NameRegistry {
public:
    // False when the name is already registered.
    bool add(std::string_view name, T* object) {
        return m_entries.emplace(std::string(name), object).second;
    }
    T* find(std::string_view name) const {
        auto it = m_entries.find(std::string(name));
        return it == m_entries.end() ? nullptr : it->second;
    }
    void remove(std::string_view name) { m_entries.erase(std::string(name)); }
    std::vector<T*> all() const {
        std::vector<T*> out;
        out.reserve(m_entries.size());
        for (const auto& [k, object] : m_entries)
            out.push_back(object);
        return out;
    }
    std::size_t count() const { return m_entries.size(); }

private:
    std::unordered_map<std::string, T*> m_entries;
};

} // namespace topicraft::folder
