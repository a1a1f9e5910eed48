/*
 * One search serves both entry points: it walks the folder's list, skips topics without the help
 * attributes prefix, and has the others parsed until one holds the wanted statement or fails. The
 * entry points differ in the name they look for, the selected topic's or a fixed one, and in their
 * messages. Both run under guardMemory with an empty result as the fallback.
 */
#include "core/jumps/definitionlocator.h"

#include "core/base/ansi.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/reservedtopicnames.h"
#include "core/helpgen/analysis/topicstatementsource.h"
#include "core/tcml/statementparser.h"

namespace topicraft::jumps {

namespace {

// The wait cursor while the topics are read.
struct Busy {
    // Tied to the object's lifetime, so that each return from the search, and an exception too,
    // takes the wait cursor away again. A copy would take it away too early, hence the deleted
    // copying.
    Busy() { messages().setBusy(true); }
    ~Busy() { messages().setBusy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

// How the locator names the GlobalHelpOptions statement.
constexpr std::string_view kGlobalOptions = "~~GlobalHelpOptions";

// The place of `wanted`, nothing when no topic holds it; `stopped` is set
// when a topic could not be read or a statement error ended the search (the
// place is then the error's, when it lies in a text).
std::optional<DefinitionPlace> search(const folder::Folder& folder, std::string_view wanted,
                                      bool& stopped) {
    stopped = false;
    const helpgen::FolderTopicNames names(folder);
    const folder::TopicListModel& list = folder.list();
    // The look-up after parsing uses the lower-cased name, while the parser itself is given the
    // name as written.
    const std::string keyName = ansi::lower(wanted);
    const Busy busy;
    for (int row = 0; row < list.count(); ++row) {
        const folder::QzAssociation* topic = list.at(row)->entry();
        if (!ansi::startsWithNoCase(topic->name(), helpgen::kHelpAttributesPrefix))
            continue;
        // A new parser for each topic, so that no statement or error of one topic carries over to
        // the next.
        tcml::StatementParser parser;
        helpgen::TopicStatementSource source(folder, *topic);
        if (!parser.locateHelpTopic(source, topic->name(), names, wanted)) {
            // Set for both kinds of failure. Without a statement error there is no position to
            // show, so the result is empty and `stopped` alone tells the caller that the search
            // did not simply run out of topics.
            stopped = true;
            if (!parser.hasError())
                return std::nullopt;
            return DefinitionPlace{topic->name(), parser.errorPosition(), true};
        }
        if (const auto located = parser.lookupLocated(keyName))
            return DefinitionPlace{topic->name(), located->offset, false};
    }
    return std::nullopt;
}

} // namespace

std::optional<DefinitionPlace> locateHelpTopicDefinition(const folder::Folder& folder) {
    using Result = std::optional<DefinitionPlace>;
    // The lambda names its return type because its returns differ, std::nullopt in some and a
    // Result in others, which deduction would reject.
    return guardMemory(
        [&]() -> Result {
            const std::vector<int> rows = folder.list().selectedRows();
            if (rows.size() != 1) {
                messages().information(MessageService::programName(), msg::SelectOneTopic);
                return std::nullopt;
            }
            const std::string name = folder.list().at(rows.front())->entry()->name();
            // Special topics are refused before the search starts. The name stays ANSI for the
            // search and is converted only for messages.
            if (folder::isSpecialTopicName(name)) {
                messages().error(msg::TopicNameReserved, ansi::toUtf8(name));
                return std::nullopt;
            }
            bool stopped = false;
            Result place = search(folder, name, stopped);
            // An empty place means "not found" only if the search ran through the whole list;
            // after a stop that message would be wrong.
            if (!place && !stopped)
                messages().information(MessageService::programName(), msg::HelpTopicNotFound,
                                       ansi::toUtf8(name));
            return place;
        },
        Result{});
}

std::optional<DefinitionPlace> locateGlobalOptionsDefinition(const folder::Folder& folder) {
    using Result = std::optional<DefinitionPlace>;
    return guardMemory(
        [&]() -> Result {
            bool stopped = false;
            // Needs no selection. The fixed name takes the same path as a topic name and is looked
            // up as "~~globalhelpoptions".
            Result place = search(folder, kGlobalOptions, stopped);
            if (!place && !stopped)
                messages().information(MessageService::programName(), msg::GlobalOptionsNotFound);
            return place;
        },
        Result{});
}

} // namespace topicraft::jumps
