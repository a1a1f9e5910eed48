#pragma once
// One statement of a declared type: its name, where it was read, and the
// values the author wrote. Parameters left out are not stored here; lookups
// fall back to the type's defaults.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace topicraft::tcml {

class StatementInstance {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    StatementInstance(std::string name, std::string context, std::uint32_t offset)
        : m_name(std::move(name)), m_context(std::move(context)), m_offset(offset) {}

    const std::string& name() const { return m_name; }       // lower case
    const std::string& context() const { return m_context; } // normally the topic's name
    std::uint32_t offset() const { return m_offset; }        // in the topic's text

    // Null when the author did not give the parameter.
    const std::string* value(std::string_view parameter) const;
    bool hasValue(std::string_view parameter) const { return value(parameter) != nullptr; }
    void setValue(std::string_view parameter, std::string value);
    const Values& values() const { return m_values; }

private:
    std::string m_name;
    std::string m_context;
    std::uint32_t m_offset;
    Values m_values; // parameter name (lower case) -> value as written
};

} // namespace topicraft::tcml
