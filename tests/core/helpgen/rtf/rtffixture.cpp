/*
 * Sets up a folder in a temporary directory with a help build over it, and writes the build's RTF
 * into a string that tests can search. Topics go in first, each into both the folder and the
 * build's topic table; write() then loads the macros and converts, and topicRtf() cuts one topic
 * out of the result.
 */
#include "rtffixture.h"

#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/folder/topicnames.h"
#include "core/folder/topicoperations.h"
#include "core/helpgen/analysis/rtfescape.h"
#include "core/helpgen/walk/rtfmacroloading.h"

#include <gtest/gtest.h>

namespace topicraft::testing {

// Upper case with blanks as underscores: "No Such" gives "NO_SUCH".
std::string contextOf(std::string_view name) {
    std::string s = ansi::upper(name);
    for (char& c : s)
        if (c == ' ')
            c = '_';
    return s;
}

RtfFixture::RtfFixture(helpgen::BuildMode mode) {
    std::filesystem::create_directories(m_dir / "scratch");
    m_folder = std::make_unique<folder::Folder>(m_dir / "scratch");
    m_build = std::make_unique<helpgen::HelpBuild>(
        *m_folder, mode,
        helpgen::BuildPaths::forFolder(m_folder->path(), m_folder->untitled(),
                                       m_folder->scratchDirectory()));
    m_build->setFonts(&m_fonts);
    m_build->setOpener(&opener);
    m_build->topics.setContentsTopicName("Contents");
}

// Special topics go into the folder alone and give nullptr, so their result must not be
// dereferenced. Otherwise the pointer leads to the table's own entry, and changes through it reach
// the build.
helpgen::THelpDef* RtfFixture::addTopic(std::string_view name, std::string_view text) {
    EXPECT_NE(folder::addTopicWithText(*m_folder, name, text), nullptr) << name;
    if (folder::isSpecialTopicName(name))
        return nullptr;
    helpgen::THelpDef d;
    d.title.assign(name);
    d.contextString = contextOf(name);
    d.contextNumber = m_nextNumber++;
    EXPECT_TRUE(m_build->topics.add(name, d));
    return m_build->topics.find(name);
}

helpgen::THelpDef& RtfFixture::def(std::string_view name) {
    helpgen::THelpDef* d = m_build->topics.find(name);
    if (!d)
        ADD_FAILURE() << "no help topic " << name;
    return *d;
}

bool RtfFixture::write(const helpgen::RtfWriteOptions& options) {
    // Supplies a Contents entry, without folder text, for tests that add none.
    if (!m_build->topics.contentsEntry()) {
        helpgen::THelpDef d;
        d.title = "Contents";
        d.contextString = "IDH_CONTENTS";
        d.contextNumber = 256;
        m_build->topics.add("Contents", d, false);
    }
    // Cleared before loading, so a failed load leaves no earlier document behind.
    m_rtf.clear();
    if (!helpgen::loadRtfMacros(*m_build))
        return false;
    MemoryByteSink sink(m_rtf);
    return helpgen::writeHelpRtf(*m_build, sink, options);
}

std::string RtfFixture::topicRtf(std::string_view name) const {
    // The name is escaped because the document holds titles in escaped form.
    const std::string start =
        "${\\footnote \\pard\\plain \\fs20 {\\fs20 $} " + helpgen::escapeRtf(name) + "}";
    const std::size_t at = m_rtf.find(start);
    if (at == std::string::npos)
        return {};
    std::size_t end = m_rtf.find("\\page\n", at);
    // Without a following page break, the text runs to the end of the document less its last
    // character.
    if (end == std::string::npos)
        end = m_rtf.size() - 1;
    return m_rtf.substr(at, end - at);
}

} // namespace topicraft::testing
