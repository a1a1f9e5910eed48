#include "core/jumps/topiccontents.h"

#include "core/base/filenames.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"

namespace topicraft::jumps {

namespace {

// Application-wide: the answer given last time.
int g_includeNames = platform::ResultYes;

} // namespace

std::optional<bool> askIncludeNames() {
    const int answer = messages().questionDefaulting(
        g_includeNames, StringTable::text(msg::CopyTopicContentsTitle), msg::IncludeNamesQuestion);
    if (answer == platform::ResultCancel)
        return std::nullopt;
    g_includeNames = answer;
    return answer == platform::ResultYes;
}

std::vector<const folder::QzAssociation*> selectedTopics(const folder::Folder& folder) {
    std::vector<const folder::QzAssociation*> out;
    for (int row : folder.list().selectedRows())
        out.push_back(folder.list().at(row)->entry());
    return out;
}

std::optional<std::string>
topicContentsText(const folder::Folder& folder,
                  const std::vector<const folder::QzAssociation*>& topics, bool includeNames) {
    using Result = std::optional<std::string>;
    return guardMemory(
        [&]() -> Result {
            std::string out;
            bool first = true;
            for (const folder::QzAssociation* topic : topics) {
                if (includeNames) {
                    if (!first)
                        out += "\r\n\r\n";
                    out += topic->name();
                    out += "\r\n\r\n";
                }
                first = false;
                const auto reader = folder.openContent(*topic);
                if (!reader)
                    return std::nullopt;
                std::string text;
                if (!reader->readAll(text) || reader->readError()) {
                    messages().error(msg::CantReadFile, StringTable::text(msg::TemporaryFileKind),
                                     displayName(topic->value().workingCopyName()));
                    return std::nullopt;
                }
                out += text;
            }
            return out;
        },
        Result{});
}

} // namespace topicraft::jumps
