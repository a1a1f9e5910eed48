#pragma once
// A folder with help topics for the RTF writer's tests: topics are added with
// their text, the help topic table is filled by hand (title, upper-case
// context string, numbers from 257) and the RTF is written into memory.

#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/itopicopener.h"
#include "core/helpgen/rtf/helprtfwriter.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "recordingopener.h"
#include "tempdir.h"

#include <memory>
#include <string>
#include <vector>

namespace topicraft::testing {

class RtfFixture {
public:
    explicit RtfFixture(helpgen::BuildMode mode = helpgen::BuildMode::Help);

    // A folder topic; ordinary ones also get a record in the help topic table.
    helpgen::THelpDef* addTopic(std::string_view name, std::string_view text);
    helpgen::THelpDef& def(std::string_view name);
    // Loads the RTF macros (the ~RtfMacros topics among them) and writes the
    // document. False when either failed; the output so far is in rtf().
    bool write(const helpgen::RtfWriteOptions& options = {});
    const std::string& rtf() const { return m_rtf; }
    // The text of one topic: from its title footnote to the next topic.
    std::string topicRtf(std::string_view name) const;

    folder::Folder& folder() { return *m_folder; }
    helpgen::HelpBuild& build() { return *m_build; }
    RecordingOpener opener;

private:
    TempDir m_dir;
    std::unique_ptr<folder::Folder> m_folder;
    std::unique_ptr<helpgen::HelpBuild> m_build;
    helpgen::WindowsFontCatalogue m_fonts;
    std::string m_rtf;
    std::uint32_t m_nextNumber = 257;
};

// The context string the tests give a topic: its name in capitals, blanks as '_'.
std::string contextOf(std::string_view name);

} // namespace topicraft::testing
