#pragma once
// Where a help build sends the author after an error in a statement: the
// desktop program opens the topic in an editor, the command line names the
// place on stderr as "at: TOPIC offset N" (the topic name in UTF-8).

#include "core/helpgen/itopicopener.h"

namespace topicraft::cli {

class CliTopicOpener : public helpgen::ITopicOpener {
public:
    void openTopicAt(std::string_view topic, std::uint32_t offset) override;
};

} // namespace topicraft::cli
