// The smart-build state of a folder: what each change of the folder takes
// away, and the analysis file's round trip through a build.
#include "analysisfixture.h"
#include "core/base/fileio.h"
#include "core/helpgen/attributeanalysis.h"
#include "core/helpgen/smartanalysis.h"
#include "core/helpgen/smartbuildstate.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace topicraft::helpgen {
namespace {

using testing::TempDir;
using testing::writeFileBytes;

// A state with an analysis file, the valid mark, an RTF record and one file for each of two
// topics. dir is declared before state because state is built from its path. The path called
// special belongs to the ordinary topic "Beta".
struct Filled {
    TempDir dir;
    SmartBuildState state{dir.path()};
    std::filesystem::path alpha, special;

    Filled() {
        writeFileBytes(state.smartInfoPath(), "x");
        state.markValid();
        writeFileBytes(dir / "HELP.RTF", "{\\rtf1}");
        state.recordRtf(dir / "HELP.RTF");
        // Both names are asked for before either is remembered, so newTopicFile has to hand out
        // different paths without help from the topic table. The first test checks this, since a
        // shared path would let one topic's change remove the other's RTF.
        alpha = state.newTopicFile();
        special = state.newTopicFile();
        state.rememberTopicFile("Alpha", alpha);
        state.rememberTopicFile("Beta", special);
    }
};

TEST(SmartBuildState, EachChangeOfTheFolderTakesAwayWhatItCanMakeWrong) {
    {
        Filled f;
        ASSERT_NE(f.alpha, f.special);
        EXPECT_TRUE(f.state.rtfUnchanged(f.dir / "HELP.RTF"));
        // An ordinary topic's text: its own RTF and the RTF file, nothing else.
        f.state.topicTextChanged("ALPHA");
        EXPECT_TRUE(f.state.valid());
        EXPECT_FALSE(f.state.rtfRecord());
        // Both halves of forgetting a topic: the lookup gives null, and the file on the disk is
        // gone. The path kept in the fixture is needed for the second, as the state no longer
        // knows it.
        EXPECT_EQ(f.state.topicFile("alpha"), nullptr);
        EXPECT_FALSE(std::filesystem::exists(f.alpha));
        // Beta was not touched and must still be found, here under another letter case than it was
        // remembered with.
        ASSERT_NE(f.state.topicFile("BETA"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(f.state.smartInfoPath()));
    }
    // A special topic feeds the analysis, so its change takes the valid mark, the analysis file
    // and the files of both topics, though neither topic was itself edited.
    for (const char* special : {"~HelpAttributes Main", "~RtfMacros", "~~GenIdFile"}) {
        SCOPED_TRACE(special);
        Filled f;
        f.state.topicTextChanged(special);
        EXPECT_FALSE(f.state.valid());
        EXPECT_FALSE(f.state.rtfRecord());
        EXPECT_EQ(f.state.topicFileCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(f.state.smartInfoPath()));
        EXPECT_FALSE(std::filesystem::exists(f.special));
    }
    {
        Filled f;
        // With no topic named, nothing says which files still hold, so the count falls from 2 to
        // 0.
        f.state.topicsChanged();
        EXPECT_FALSE(f.state.valid());
        EXPECT_EQ(f.state.topicFileCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(f.alpha));
    }
}

TEST(SmartBuildState, TheRtfRecordNoticesAnyRewriteOfTheFile) {
    Filled f;
    const auto rtf = f.dir / "HELP.RTF";
    EXPECT_TRUE(f.state.rtfUnchanged(rtf));
    writeFileBytes(rtf, "{\\rtf2}"); // same size, new time
    EXPECT_FALSE(f.state.rtfUnchanged(rtf));
    // Taking a new record first makes the file count as unchanged again; the check after the
    // removal then tests a missing file alone.
    f.state.recordRtf(rtf);
    std::filesystem::remove(rtf);
    EXPECT_FALSE(f.state.rtfUnchanged(rtf));
}

TEST(SmartAnalysis, AKeptAnalysisGivesTheBuildWhatTheAnalysisGaveIt) {
    testing::ScriptedMessages sink;
    testing::AnalysisFixture f(
        {{"~HelpAttributes", "GlobalHelpOptions { ContentsTopicName = \"Start\", "
                             "ListIndentInches = \"0\", LeftMarginTwips = \"90\" }\n"
                             "HelpTopic \"B\" { Keywords = \"bee\", ContextNumber = \"900\" }\n"
                             "ListBrowseGroup \"one\" { \"A\", \"B\" }\n"},
         {"A", ""},
         {"B", ""}});
    HelpBuild& build = f.build();
    build.options.tagList = "BETA;";
    ASSERT_TRUE(analyzeAttributes(build));
    ASSERT_TRUE(build.topics.contentsIsGenerated());
    SmartBuildState state(f.dir());
    ASSERT_TRUE(writeSmartAnalysis(build, state));
    EXPECT_TRUE(state.valid());

    const GlobalHelpOptions globals = build.globals;
    const bool groups = build.browseGroupsDefined;
    // A copy by value, since the table it comes from is cleared two lines further on and a
    // reference would have nothing left to compare.
    const auto entries = build.topics.entries();
    build.globals = {};
    build.topics.clear();
    // The opposite of what the analysis found, so a read that forgets this flag cannot pass by
    // luck.
    build.browseGroupsDefined = !groups;
    ASSERT_EQ(readSmartAnalysis(build, state), SmartLoad::Loaded);
    EXPECT_EQ(build.globals, globals);
    EXPECT_TRUE(build.globals.listIndentGiven);
    EXPECT_FALSE(build.globals.tabStopsGiven);
    EXPECT_EQ(build.browseGroupsDefined, groups);
    // The size is asserted before the loop, which indexes the build's table by the old count.
    ASSERT_EQ(build.topics.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(build.topics.entries()[i].name, entries[i].name);
        EXPECT_EQ(build.topics.entries()[i].def, entries[i].def);
        EXPECT_EQ(build.topics.entries()[i].folderTopic, entries[i].folderTopic) << i;
    }
    EXPECT_TRUE(build.topics.contentsIsGenerated());
}

} // namespace
} // namespace topicraft::helpgen
