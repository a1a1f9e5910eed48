#pragma once
// Reads TCML statements: MACRO definitions (only from built-in text) declare
// statement types, and every other statement is an instance of one of them.
// A parser keeps the types and instances it has read until it is destroyed and
// answers the lookups of the help build. Parse errors and memory shortage are
// reported through the message service; no operation throws.

#include "core/tcml/ihelptopicnames.h"
#include "core/tcml/istatementsource.h"
#include "core/tcml/statementtokenizer.h"
#include "core/tcml/statementtype.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::tcml {

class StatementParser {
public:
    static constexpr std::string_view kInvalid = "#invalid#";
    static constexpr std::string_view kNull = StatementType::kNull;
    // The context of built-in texts; MACRO definitions are accepted only here.
    static constexpr std::string_view kInternalContext = "Internal Execute";
    static constexpr std::size_t kMaxParameterName = 32;
    static constexpr std::size_t kMaxInstanceName = 255;

    struct Origin {
        std::string context;
        std::uint32_t offset = 0;
    };
    struct Located {
        std::uint32_t offset = 0;
        std::string topic;
    };

    StatementParser() = default;
    StatementParser(const StatementParser&) = delete;
    StatementParser& operator=(const StatementParser&) = delete;

    // Parses the statements of one text held in memory; `context` names it
    // in messages and in the instances.
    bool loadText(std::string_view text, std::string_view context);
    // Parses a topic line by line, asking `cancelled` before each statement.
    // A cancelled parse fails without a message and with hasError() clear.
    bool loadTopic(IStatementSource& topic, std::string_view context,
                   const std::function<bool()>& cancelled = {});

    // Left set when the last parse stopped on an error in its text; the error
    // lies at errorPosition(), counted as the topic editor counts its caret.
    bool hasError() const { return m_hasError; }
    std::uint32_t errorPosition() const { return m_errorPosition; }
    // For statements parsed from a piece of a topic: makes the position count
    // from the start of the topic.
    void addToErrorPosition(std::uint32_t n) { m_errorPosition += n; }

    // Type and instance names and parameter names are looked up in any case.
    void selectType(std::string_view typeName);
    bool hasType(std::string_view typeName) const;
    // The current type, whose instances a caller may read directly.
    const StatementType* selectedType() const { return m_current; }
    std::size_t instanceCount() const;
    std::size_t instanceCount(std::string_view typeName) const;
    // Of instance i (from 0) of the current type.
    std::string instanceName(std::size_t i) const;
    std::optional<Origin> instanceOrigin(std::size_t i) const;
    std::string valueAt(std::size_t i, std::string_view parameter,
                        bool* fromDefault = nullptr) const;
    std::vector<std::string> listItems(std::size_t i) const;

    // Nothing when the type has no instance of that name; "#invalid#" when
    // the type or the parameter does not exist.
    std::optional<std::string> valueOf(std::string_view typeName, std::string_view instanceName,
                                       std::string_view parameter) const;
    void selectInstance(std::string_view typeName, std::string_view instanceName);
    std::string currentValue(std::string_view parameter) const;
    std::string defaultValue(std::string_view typeName, std::string_view parameter) const;
    // Only a parameter the type declares, in an instance that exists.
    bool setValue(std::string_view typeName, std::string_view instanceName,
                  std::string_view parameter, std::string_view value);
    bool removeInstance(std::string_view typeName, std::size_t i);

    // Finds HelpTopic statements in one ~HelpAttributes topic without parsing
    // whole statements: records each one named `wantedName` (every one when
    // it is empty; "~~GlobalHelpOptions" stands for the GlobalHelpOptions
    // statement) and stops at the wanted one.
    bool locateHelpTopic(IStatementSource& topic, std::string_view context,
                         const IHelpTopicNames& folder, std::string_view wantedName);
    std::optional<Located> lookupLocated(std::string_view name) const;

private:
    // Runs one public operation, turning memory shortage into message 5.
    template <class R, class F> R guarded(R fallback, F&& operation) const;

    bool runStatements(std::string_view context, const std::function<bool()>& cancelled);
    bool parseDefinition(std::string_view context);
    bool parseInstance(StatementType& type, std::string_view context);
    bool parseParameters(StatementType& type, StatementInstance& instance,
                         std::string_view context);
    bool parseEntries(StatementType& type, StatementInstance& instance, std::string_view context);
    bool readSource(IStatementSource& topic, std::string_view context,
                    const std::function<bool()>& body);
    bool scanForHelpTopic(std::string_view context, const IHelpTopicNames& folder,
                          const std::string& wanted);
    bool recordLocated(const std::string& name, std::string_view context);

    Token next(bool continueQuoted);
    bool fail();
    // Message 100 naming `what`, or the close brace when the text ended
    // first; then the failure at the token.
    bool missing(std::string_view context, std::string_view type, std::string_view instance,
                 const Token& token, std::string_view what);

    StatementType* findType(std::string_view typeName) const;
    const StatementType* current() const { return m_current; }

    std::map<std::string, std::unique_ptr<StatementType>, std::less<>> m_types;
    StatementType* m_current = nullptr;
    std::map<std::string, std::string, std::less<>> m_located; // name -> "offset context"
    StatementTokenizer m_reader;
    std::uint32_t m_tokenStart = 0; // of the token read last
    bool m_hasError = false;
    bool m_parsedToError = false; // the last failure lies in the text, at m_errorPosition
    std::uint32_t m_errorPosition = 0;
};

} // namespace topicraft::tcml

#include "core/base/messageservice.h"

#include <new>

namespace topicraft::tcml {

template <class R, class F> R StatementParser::guarded(R fallback, F&& operation) const {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        try {
            messages().error(msg::MemoryShortage);
        } catch (const std::bad_alloc&) {
            // Not even the message could be formatted; the result still says failure.
        }
        return fallback;
    }
}

} // namespace topicraft::tcml
