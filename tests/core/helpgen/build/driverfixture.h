#pragma once
// A folder on disk with a few help topics, its smart-build state, a stand-in
// help compiler associated with HPJ files, and builds run by the real driver
// with a progress that records its phases and can cancel at any poll.

#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/build/helpbuilddriver.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/helpgen/smart/smartcache.h"
#include "core/platform/posix/posixprocessrunner.h"
#include "core/platform/posix/winiassociations.h"
#include "core/settings/programsettings.h"
#include "tempdir.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::testing {

class RecordingProgress : public helpgen::IBuildProgress {
public:
    void setPhase(std::string_view t) override { phases.emplace_back(t); }
    void setDetail(std::string_view t) override { details.emplace_back(t); }
    // Cancels at poll number `cancelAt` (from 1), as the user's Cancel
    // would: once, with the cancel warning.
    bool cancelled() override;
    void close() override { ++closed; }
    bool sawPhase(int id) const;

    std::vector<std::string> phases, details;
    int polls = 0;
    std::optional<int> cancelAt;
    std::string phaseAtCancel;
    int closed = 0;
};

struct BuildRun {
    bool ok = false;
    bool analysisSkipped = false;
    bool rtfKept = false;
    std::size_t conversions = 0;
};

class DriverFixture {
public:
    DriverFixture();

    // The folder's topics (user order) as the tests start from.
    static const std::vector<std::pair<std::string, std::string>>& topics();

    // Options of a just-RTF build; change them before build().
    helpgen::HelpGenOptions options;
    RecordingProgress progress;

    BuildRun build(helpgen::BuildMode mode = helpgen::BuildMode::Help,
                   std::vector<std::string> exportTopics = {});
    // The last build (its table, for the missing-HelpTopic search).
    helpgen::HelpBuild& lastBuild() { return *m_build; }

    // When set, smart builds load from and store into this cache, as the
    // command line's builds do.
    helpgen::SmartCache* cache = nullptr;
    // A smart-build state that knows nothing yet, as a new process has.
    void forgetSmartState();

    // Replaces a topic's text as a saved editor does, and tells the state.
    void changeText(std::string_view topic, std::string_view text);

    folder::Folder& folder() { return *m_folder; }
    helpgen::SmartBuildState& smart() { return *m_smart; }
    const std::filesystem::path& dir() const { return m_dir.path(); }
    std::filesystem::path rtfPath() const { return m_dir / "HELP.RTF"; }
    std::string rtf() const;
    settings::ProgramSettings& settings() { return m_settings; }

private:
    TempDir m_dir;
    settings::ProgramSettings m_settings{m_dir / "config"};
    platform::WinIniAssociations m_associations{m_dir / "config" / "WIN.INI"};
    platform::PosixProcessRunner m_runner;
    helpgen::WindowsFontCatalogue m_fonts;
    std::unique_ptr<folder::Folder> m_folder;
    std::unique_ptr<helpgen::SmartBuildState> m_smart;
    std::unique_ptr<helpgen::HelpBuild> m_build;
};

} // namespace topicraft::testing
