/*
 * Stores the given topics in a folder file in a temporary directory, opens it and sets a help
 * build over it. The constructor does all the work; tests then drive the build and look up its
 * topics through def. offsetOf converts line ends just as the constructor does, so its offsets fit
 * the stored texts.
 */
#include "analysisfixture.h"

#include "folderbytes.h"

#include <gtest/gtest.h>

namespace topicraft::testing {

namespace {

constexpr std::size_t kUserOrderFlag = 60;

// Each LF gets a CR whatever stands before it, so pass LF-only text. "a\nb" becomes four bytes and
// b moves from offset 2 to 3.
std::string withCrLf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

AnalysisFixture::AnalysisFixture(const std::vector<Topic>& topics, const std::string& fileName,
                                 helpgen::BuildMode mode) {
    // In user order, so that the list shows the topics in the order given.
    std::vector<TopicBytes> records;
    // The size is read before the push, so the order numbers run 1, 2, 3.
    for (const Topic& t : topics)
        records.push_back(
            {t.name, withCrLf(t.text),
             newRecord36(false, false, static_cast<std::uint16_t>(records.size() + 1))});
    std::string header = newHeader834();
    header.replace(kUserOrderFlag, 2, word(1));
    const std::filesystem::path path = m_dir / fileName;
    writeFileBytes(path, folderBytes(9049, 0, records, header));
    std::filesystem::create_directory(m_dir / "scratch");
    m_folder = std::make_unique<folder::Folder>(m_dir / "scratch");
    EXPECT_TRUE(m_folder->open(path));
    m_build = std::make_unique<helpgen::HelpBuild>(
        *m_folder, mode,
        helpgen::BuildPaths::forFolder(m_folder->path(), m_folder->untitled(),
                                       m_folder->scratchDirectory()));
    m_build->setOpener(&opener);
}

const helpgen::THelpDef& AnalysisFixture::def(std::string_view name) const {
    const helpgen::THelpDef* d = m_build->topics.find(name);
    EXPECT_NE(d, nullptr) << name;
    // A failed EXPECT lets the test go on, so an unknown name still needs an object that outlives
    // the call.
    static const helpgen::THelpDef kNone;
    return d ? *d : kNone;
}

std::uint32_t offsetOf(std::string_view text, std::string_view what) {
    const std::string stored = withCrLf(text);
    const std::size_t at = stored.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return static_cast<std::uint32_t>(at);
}

} // namespace topicraft::testing
