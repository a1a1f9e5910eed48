/*
 * Looks up and stores the values of one statement by exact key, without folding case, so callers
 * lower the name first; setting a name again replaces its value.
 */
#include "core/tcml/statementinstance.h"

namespace topicraft::tcml {

const std::string* StatementInstance::value(std::string_view parameter) const {
    auto it = m_values.find(parameter);
    return it == m_values.end() ? nullptr : &it->second;
}

void StatementInstance::setValue(std::string_view parameter, std::string value) {
    auto it = m_values.find(parameter);
    if (it != m_values.end())
        it->second = std::move(value);
    else
        m_values.emplace(std::string(parameter), std::move(value));
}

} // namespace topicraft::tcml
