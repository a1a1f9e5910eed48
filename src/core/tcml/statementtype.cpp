/*
 * Keeps parameters and instances each in a vector, for order, and in a hash index from name to
 * vector position, for lookup. Whatever changes a vector must change its index too, which is why
 * the add methods undo the index entry on failure and removal renumbers the positions.
 * generatedName() relies on the instance index to find unused names.
 */
#include "core/tcml/statementtype.h"

#include "core/base/ansi.h"

namespace topicraft::tcml {

bool StatementType::isList() const {
    return ansi::startsWithNoCase(m_name, "list");
}

// The pointer leads into m_parameters, so a later addParameter() may invalidate it.
const std::string* StatementType::defaultOf(std::string_view name) const {
    auto it = m_parameterIndex.find(name);
    return it == m_parameterIndex.end() ? nullptr : &m_parameters[it->second].second;
}

void StatementType::addParameter(std::string name, std::string defaultValue) {
    // The index entry first: if the table cannot grow, the index is rolled back
    // and the type stays as it was.
    auto [it, added] = m_parameterIndex.emplace(name, m_parameters.size());
    if (!added)
        return;
    try {
        m_parameters.emplace_back(std::move(name), std::move(defaultValue));
    } catch (...) {
        m_parameterIndex.erase(it);
        throw;
    }
}

void StatementType::ensureParameter(std::string_view name) {
    if (!hasParameter(name))
        addParameter(std::string(name), std::string(kNull));
}

StatementInstance* StatementType::instance(std::size_t i) const {
    return i < m_instances.size() ? m_instances[i].get() : nullptr;
}

StatementInstance* StatementType::findInstance(std::string_view name) const {
    auto it = m_instanceIndex.find(name);
    return it == m_instanceIndex.end() ? nullptr : m_instances[it->second].get();
}

void StatementType::addInstance(std::unique_ptr<StatementInstance> instance) {
    auto [it, added] = m_instanceIndex.emplace(instance->name(), m_instances.size());
    try {
        m_instances.push_back(std::move(instance));
    } catch (...) {
        // With a duplicate name the index entry belongs to the earlier instance, so it must
        // survive the rollback.
        if (added)
            m_instanceIndex.erase(it);
        throw;
    }
}

bool StatementType::removeInstance(std::size_t i) {
    if (i >= m_instances.size())
        return false;
    if (m_current == m_instances[i].get())
        m_current = nullptr;
    m_instanceIndex.erase(m_instances[i]->name());
    m_instances.erase(m_instances.begin() + static_cast<std::ptrdiff_t>(i));
    // Removing position 1 of three moves the instance at 2 to 1, so its index entry must follow.
    for (auto& [name, position] : m_instanceIndex)
        if (position > i)
            --position;
    m_firstFreeNumber = 1;
    return true;
}

std::optional<std::string> StatementType::generatedName() const {
    // The name is not reserved: until an instance with it is added, a further call returns the
    // same one.
    const std::string prefix = m_name.substr(0, kMaxGeneratedPrefix);
    for (unsigned n = m_firstFreeNumber; n <= kMaxGeneratedNumber; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (!findInstance(candidate)) {
            m_firstFreeNumber = n;
            return candidate;
        }
    }
    m_firstFreeNumber = kMaxGeneratedNumber + 1;
    return std::nullopt;
}

} // namespace topicraft::tcml
