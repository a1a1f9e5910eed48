#pragma once
// Where a help build sends the author after an error in a statement: the
// desktop program opens the topic in an editor, the command line names the
// place on stderr as "at: TOPIC:LINE:COLUMN" (the topic name in UTF-8, line
// and column from 1), a place an author can find in any editor.

#include "core/helpgen/analysis/itopicopener.h"

namespace topicraft::folder {
class Folder;
}

namespace topicraft::cli {

class CliTopicOpener : public helpgen::ITopicOpener {
public:
    // The folder whose topics the build reads; it must outlive the opener.
    explicit CliTopicOpener(const folder::Folder& folder) : m_folder(folder) {}
    void openTopicAt(std::string_view topic, std::uint32_t offset) override;

private:
    const folder::Folder& m_folder;
};

} // namespace topicraft::cli
