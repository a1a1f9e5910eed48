#pragma once
// A folder file on disk built from (name, text) pairs, in user order so that
// the list shows them as given, opened,
// with a help build over it whose topic opener records where it was sent.

#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/itopicopener.h"
#include "tempdir.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace topicraft::testing {

struct Topic {
    std::string name;
    std::string text; // LF line ends become CR LF
};

struct RecordingOpener : helpgen::ITopicOpener {
    std::vector<std::pair<std::string, std::uint32_t>> opened;
    void openTopicAt(std::string_view topic, std::uint32_t offset) override {
        opened.emplace_back(topic, offset);
    }
};

class AnalysisFixture {
public:
    // Writes `fileName` into a fresh directory and opens it; fails the test
    // when it does not open.
    explicit AnalysisFixture(const std::vector<Topic>& topics,
                             const std::string& fileName = "HELP.QXN",
                             helpgen::BuildMode mode = helpgen::BuildMode::Help);

    helpgen::HelpBuild& build() { return *m_build; }
    const helpgen::HelpTopicTable& table() const { return m_build->topics; }
    const helpgen::THelpDef& def(std::string_view name) const;
    const std::filesystem::path& dir() const { return m_dir.path(); }
    RecordingOpener opener;

private:
    TempDir m_dir;
    std::unique_ptr<folder::Folder> m_folder;
    std::unique_ptr<helpgen::HelpBuild> m_build;
};

// The offset of the first occurrence of `what` in a topic text as the
// fixture stores it (CR LF line ends).
std::uint32_t offsetOf(std::string_view text, std::string_view what);

} // namespace topicraft::testing
