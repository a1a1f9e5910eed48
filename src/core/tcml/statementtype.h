#pragma once
// One statement kind declared by a MACRO definition: its parameters with their
// defaults in declaration order, the behaviour flags given by reserved
// parameter names, and the instances read so far in the order they were read.

#include "core/tcml/statementinstance.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace topicraft::tcml {

class StatementType {
public:
    // Default of a parameter declared without one: the parameter is required.
    static constexpr std::string_view kNull = "#null#";
    static constexpr std::size_t kMaxGeneratedPrefix = 28;
    static constexpr unsigned kMaxGeneratedNumber = 9998;

    explicit StatementType(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; } // lower case

    // List types keep quoted entries item1, item2, ... and numitems.
    bool isList() const;
    bool allowsOneInstance() const { return hasParameter("allowoneinstance"); }
    bool nameOptional() const { return hasParameter("nameoptional"); }
    bool nameIsId() const { return hasParameter("nameisid") || nameIsId8(); }
    bool nameIsId8() const { return hasParameter("nameisid8"); }

    bool hasParameter(std::string_view name) const { return defaultOf(name) != nullptr; }
    // Null when the type has no such parameter.
    const std::string* defaultOf(std::string_view name) const;
    void addParameter(std::string name, std::string defaultValue);
    // Declares the parameter as required unless the type already has it.
    void ensureParameter(std::string_view name);
    const std::vector<std::pair<std::string, std::string>>& parameters() const {
        return m_parameters;
    }

    std::size_t instanceCount() const { return m_instances.size(); }
    StatementInstance* instance(std::size_t i) const;
    StatementInstance* findInstance(std::string_view name) const;
    void addInstance(std::unique_ptr<StatementInstance> instance);
    bool removeInstance(std::size_t i);

    // The name for an instance written without one: the type's name (cut to
    // 28 characters) and the smallest number from 1 that no instance uses.
    // Nothing when all numbers up to 9998 are taken.
    std::optional<std::string> generatedName() const;

    StatementInstance* current() const { return m_current; }
    void setCurrent(StatementInstance* instance) { m_current = instance; }

private:
    std::string m_name;
    std::vector<std::pair<std::string, std::string>> m_parameters; // name -> default
    // Looked up by a view of the name, without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    // Hashed: a folder's HelpTopic statements are thousands of names that
    // share their first characters, which an ordered map compares again at
    // every level.
    using Index = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
    Index m_parameterIndex;
    std::vector<std::unique_ptr<StatementInstance>> m_instances;
    Index m_instanceIndex; // name -> position
    StatementInstance* m_current = nullptr;
    // Every generated number below this one is taken, so the search for a free
    // one need not start at 1 again (reset when an instance is removed).
    mutable unsigned m_firstFreeNumber = 1;
};

} // namespace topicraft::tcml
