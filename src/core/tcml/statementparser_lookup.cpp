// The lookups other parts of the help build read the tables through.
#include "core/base/ansi.h"
#include "core/tcml/statementparser.h"

#include <charconv>

namespace topicraft::tcml {

// An unknown type, or a memory shortage while lowering the name, leaves no current type; the
// lookups by index then answer 0, nothing or "#invalid#" until another type is selected.
void StatementParser::selectType(std::string_view typeName) {
    m_current = guarded<StatementType*>(nullptr, [&] { return findType(ansi::lower(typeName)); });
}

bool StatementParser::hasType(std::string_view typeName) const {
    return guarded(false, [&] { return findType(ansi::lower(typeName)) != nullptr; });
}

std::size_t StatementParser::instanceCount() const {
    return m_current ? m_current->instanceCount() : 0;
}

std::size_t StatementParser::instanceCount(std::string_view typeName) const {
    return guarded<std::size_t>(0, [&] {
        const StatementType* type = findType(ansi::lower(typeName));
        return type ? type->instanceCount() : std::size_t{0};
    });
}

// The fallback for memory shortage is the same "#invalid#" as for a missing instance, so a caller
// cannot tell the two apart by the result.
std::string StatementParser::instanceName(std::size_t i) const {
    return guarded(std::string(kInvalid), [&] {
        const StatementInstance* instance = m_current ? m_current->instance(i) : nullptr;
        return instance ? instance->name() : std::string(kInvalid);
    });
}

std::optional<StatementParser::Origin> StatementParser::instanceOrigin(std::size_t i) const {
    return guarded<std::optional<Origin>>(std::nullopt, [&]() -> std::optional<Origin> {
        const StatementInstance* instance = m_current ? m_current->instance(i) : nullptr;
        if (!instance)
            return std::nullopt;
        return Origin{instance->context(), instance->offset()};
    });
}

// Prefers the value the author wrote and falls back to the type's default. The parameter must be
// declared by the type and the instance must exist, or the result is "#invalid#".
std::string StatementParser::valueAt(std::size_t i, std::string_view parameter,
                                     bool* fromDefault) const {
    // Cleared before any lookup, so the caller's flag has a defined value on every path,
    // "#invalid#" and memory shortage included.
    if (fromDefault)
        *fromDefault = false;
    return guarded(std::string(kInvalid), [&] {
        const StatementInstance* instance = m_current ? m_current->instance(i) : nullptr;
        const std::string name = ansi::lower(parameter);
        const std::string* defaultValue = m_current ? m_current->defaultOf(name) : nullptr;
        if (!instance || !defaultValue)
            return std::string(kInvalid);
        if (const std::string* value = instance->value(name))
            return *value;
        // In a list type, item4 may be declared because another instance has four entries; asked
        // of an instance with two, it is answered from the default and flagged here.
        if (fromDefault)
            *fromDefault = true;
        return *defaultValue;
    });
}

// Rebuilds the entries from the numbered values that parseEntries stored. It reads the instance
// alone and never the defaults, so entries that only other instances have do not show up. An
// instance without numitems, such as one of an ordinary type, gives an empty list.
std::vector<std::string> StatementParser::listItems(std::size_t i) const {
    return guarded(std::vector<std::string>{}, [&] {
        std::vector<std::string> items;
        const StatementInstance* instance = m_current ? m_current->instance(i) : nullptr;
        const std::string* count = instance ? instance->value("numitems") : nullptr;
        std::size_t n = 0;
        // Only a text that does not start with a number, or one too large for n, is turned down:
        // "3" and "3x" both give 3, while "x" gives no items.
        if (!count ||
            std::from_chars(count->data(), count->data() + count->size(), n).ec != std::errc{})
            return items;
        // A count changed through setValue may promise more than there is.
        for (std::size_t k = 1; k <= n; ++k) {
            const std::string* item = instance->value("item" + std::to_string(k));
            if (!item)
                break;
            items.push_back(*item);
        }
        return items;
    });
}

// The three outcomes are kept apart: a value or default, nothing for a missing instance, and
// "#invalid#" for an unknown type or parameter. The memory shortage fallback is "#invalid#" too,
// so that it does not read as a missing instance.
std::optional<std::string> StatementParser::valueOf(std::string_view typeName,
                                                    std::string_view instanceName,
                                                    std::string_view parameter) const {
    using Result = std::optional<std::string>;
    return guarded<Result>(std::string(kInvalid), [&]() -> Result {
        const StatementType* type = findType(ansi::lower(typeName));
        const std::string name = ansi::lower(parameter);
        const std::string* defaultValue = type ? type->defaultOf(name) : nullptr;
        // Tested before the instance is looked up, so an unknown parameter gives "#invalid#" even
        // when the instance is missing as well.
        if (!defaultValue)
            return std::string(kInvalid);
        const StatementInstance* instance = type->findInstance(ansi::lower(instanceName));
        if (!instance)
            return std::nullopt;
        const std::string* value = instance->value(name);
        return value ? *value : *defaultValue;
    });
}

// Also changes the current type, so later calls by index, such as instanceName(i), refer to this
// type. The chosen instance is kept in the type itself and is read back by currentValue.
void StatementParser::selectInstance(std::string_view typeName, std::string_view instanceName) {
    guarded(false, [&] {
        m_current = findType(ansi::lower(typeName));
        // An unknown instance name passes null on to setCurrent, so a miss does not keep the
        // earlier choice.
        if (m_current)
            m_current->setCurrent(m_current->findInstance(ansi::lower(instanceName)));
        // The result is not used; guarded just needs an operation that returns something.
        return true;
    });
}

std::string StatementParser::currentValue(std::string_view parameter) const {
    return guarded(std::string(kInvalid), [&] {
        const std::string name = ansi::lower(parameter);
        const std::string* defaultValue = m_current ? m_current->defaultOf(name) : nullptr;
        if (!defaultValue)
            return std::string(kInvalid);
        // When the type has no current instance, the default answers in its place, not
        // "#invalid#".
        const StatementInstance* instance = m_current->current();
        const std::string* value = instance ? instance->value(name) : nullptr;
        return value ? *value : *defaultValue;
    });
}

// Needs no instance. For a parameter declared without a default the answer is the kNull text,
// which marks it as required.
std::string StatementParser::defaultValue(std::string_view typeName,
                                          std::string_view parameter) const {
    return guarded(std::string(kInvalid), [&] {
        const StatementType* type = findType(ansi::lower(typeName));
        const std::string* value = type ? type->defaultOf(ansi::lower(parameter)) : nullptr;
        return value ? *value : std::string(kInvalid);
    });
}

// Stores the value as given: the yes/no rule that parseParameters applies to written values is not
// applied here.
bool StatementParser::setValue(std::string_view typeName, std::string_view instanceName,
                               std::string_view parameter, std::string_view value) {
    return guarded(false, [&] {
        StatementType* type = findType(ansi::lower(typeName));
        StatementInstance* instance =
            type ? type->findInstance(ansi::lower(instanceName)) : nullptr;
        const std::string name = ansi::lower(parameter);
        // A found instance implies a found type, so the order of the two tests keeps type from
        // being used when null.
        if (!instance || !type->hasParameter(name))
            return false;
        instance->setValue(name, std::string(value));
        return true;
    });
}

// Works on the named type, whichever type is current, and leaves that selection as it was.
bool StatementParser::removeInstance(std::string_view typeName, std::size_t i) {
    return guarded(false, [&] {
        StatementType* type = findType(ansi::lower(typeName));
        return type && type->removeInstance(i);
    });
}

} // namespace topicraft::tcml
