/*
 * Asks whether names go with copied topic texts, collects the selected entries and has the folder
 * module build the text. The answer sits in one variable that askIncludeNames writes and
 * rememberedIncludeNames reads, so it lasts only as long as the process.
 */
#include "core/jumps/topiccontents.h"

#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/topiccontents.h"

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
    // Reached only after the Cancel test, so a cancelled question keeps the earlier Yes or No as
    // the next default.
    g_includeNames = answer;
    return answer == platform::ResultYes;
}

bool rememberedIncludeNames() {
    return g_includeNames == platform::ResultYes;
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
        [&]() -> Result { return folder::topicContentsText(folder, topics, includeNames); },
        Result{});
}

} // namespace topicraft::jumps
