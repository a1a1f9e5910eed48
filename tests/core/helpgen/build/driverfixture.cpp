/*
 * Sets up a small help project on disk and runs the help build driver over it. The constructor
 * writes and opens the folder and associates HPJ files with a shell script. Tests then change
 * options, settings or texts and call build, which makes a new HelpBuild each time. Folder,
 * settings and smart state stay between builds, so a later smart build can reuse what an earlier
 * one left.
 */
#include "driverfixture.h"

#include "core/base/messageservice.h"
#include "core/helpgen/compiler/compilerservices.h"
#include "folderbytes.h"
#include "testprograms.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace topicraft::testing {

namespace {

constexpr std::size_t kUserOrderFlag = 60;

} // namespace

// The count runs on across builds until the test resets the progress. Only an exact match cancels:
// with cancelAt 3, polls 1, 2 and 4 return false.
bool RecordingProgress::cancelled() {
    ++polls;
    if (!cancelAt || polls != *cancelAt)
        return false;
    // The last phase announced is the one being cancelled; it is empty if none was announced yet.
    phaseAtCancel = phases.empty() ? std::string() : phases.back();
    messages().warning(msg::OperationCanceled);
    return true;
}

// Phases are recorded as text, so the id is turned into its text before comparing.
bool RecordingProgress::sawPhase(int id) const {
    return std::find(phases.begin(), phases.end(), StringTable::text(id)) != phases.end();
}

const std::vector<std::pair<std::string, std::string>>& DriverFixture::topics() {
    // Beta depends on the BETA tag, Contents has two jumps, and Gamma holds braces and a
    // backslash, which are special characters in RTF.
    static const std::vector<std::pair<std::string, std::string>> kTopics{
        {"~HelpAttributes", "HelpTopic \"Beta\" { Keywords = \"second;greek\", "
                            "SkipIfNotTag = \"BETA\" }\r\n"},
        {"Contents", "Welcome.\r\n[~JUMP Alpha] and [~JUMP Gamma].\r\n"},
        {"Alpha", "First letter.\r\n"},
        {"Beta", "Only in beta builds.\r\n"},
        {"Gamma", "Third {letter} \\ here.\r\n\r\nSecond paragraph.\r\n"},
    };
    return kTopics;
}

DriverFixture::DriverFixture() {
    std::vector<TopicBytes> records;
    for (const auto& [name, text] : topics())
        records.push_back(
            {name, text,
             newRecord36(false, false, static_cast<std::uint16_t>(records.size() + 1))});
    std::string header = newHeader834();
    header.replace(kUserOrderFlag, 2, word(1));
    writeFileBytes(m_dir / "HELP.QXN", folderBytes(9049, 0, records, header));
    std::filesystem::create_directories(m_dir / "scratch");
    std::filesystem::create_directories(m_dir / "config");
    std::filesystem::create_directories(m_dir / "bin");
    m_folder = std::make_unique<folder::Folder>(m_dir / "scratch");
    EXPECT_TRUE(m_folder->open(m_dir / "HELP.QXN"));
    m_smart = std::make_unique<helpgen::SmartBuildState>(m_dir / "scratch");

    // A DOS compiler that writes clean results and the help file.
    writeScript(m_dir / "bin" / "hc31", ": > HELP.HPO\n: > HELP.HLP\n");
    EXPECT_TRUE(m_settings.mainIni().writeString("Extensions", "hpj",
                                                 (m_dir / "bin" / "hc31").string() + " ^.hpj"));
    options.title = "Driver Test";
    options.justRtf = true;
}

BuildRun DriverFixture::build(helpgen::BuildMode mode, std::vector<std::string> exportTopics) {
    m_build = std::make_unique<helpgen::HelpBuild>(
        *m_folder, mode, helpgen::BuildPaths::forFolder(m_dir / "HELP.QXN", false, {}));
    m_build->options = options;
    // Read anew for each build, so a test can change the setting between two builds.
    m_build->iniFlags.noResolveContextClashes =
        m_settings.readFlag(settings::kNoResolveContextClashes);
    m_build->setProgress(&progress);
    m_build->setFonts(&m_fonts);
    helpgen::CompilerServices services;
    services.runner = &m_runner;
    services.associations = &m_associations;
    services.settings = &m_settings;
    const bool cached = cache && options.smartBuild;
    // The cache must fill the build and the smart state before the driver runs on them.
    if (cached)
        cache->load(*m_build, *m_smart);
    helpgen::HelpBuildDriver driver(*m_build, *m_smart, services);
    driver.setExportTopics(std::move(exportTopics));
    BuildRun r;
    r.ok = driver.run();
    // Nothing is stored unless the driver reports the RTF as written.
    if (cached && driver.rtfWritten())
        cache->store(*m_build, *m_smart);
    r.analysisSkipped = driver.analysisSkipped();
    r.rtfKept = driver.rtfKept();
    r.conversions = driver.conversions();
    return r;
}

void DriverFixture::forgetSmartState() {
    // Only the object is replaced; files in the scratch directory stay.
    m_smart = std::make_unique<helpgen::SmartBuildState>(m_dir / "scratch");
}

void DriverFixture::changeText(std::string_view topic, std::string_view text) {
    folder::QzAssociation* entry = m_folder->index().find(topic);
    // A failed ASSERT leaves only this function, not the calling test.
    ASSERT_NE(entry, nullptr) << topic;
    ASSERT_TRUE(m_folder->makeWorkingCopy(*entry, false));
    writeFileBytes(entry->value().workingCopyName(), std::string(text));
    // Told last, once the new text is in the working copy.
    m_smart->topicTextChanged(topic);
}

std::string DriverFixture::rtf() const {
    return readFileBytes(rtfPath());
}

} // namespace topicraft::testing
