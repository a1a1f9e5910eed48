#pragma once
// Finds where a topic's HelpTopic statement, or the GlobalHelpOptions
// statement, is written: the ~HelpAttributes topics are searched in list
// order and the first one that holds it is the answer, with the offset of
// the statement. A statement error ends the search at the error, which is
// then the place to show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::folder {
class Folder;
}

namespace topicraft::jumps {

struct DefinitionPlace {
    std::string topic; // the ~HelpAttributes topic (ANSI)
    std::uint32_t offset = 0;
    bool atError = false;
};

// Of the one selected topic; nothing after the message (no single topic
// selected, a special topic, nothing found, a text that cannot be read).
std::optional<DefinitionPlace> locateHelpTopicDefinition(const folder::Folder& folder);
// Of the GlobalHelpOptions statement; nothing after the message.
std::optional<DefinitionPlace> locateGlobalOptionsDefinition(const folder::Folder& folder);

} // namespace topicraft::jumps
