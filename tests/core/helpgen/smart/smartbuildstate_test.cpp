// The smart-build state of a folder: what each change of the folder takes
// away, and the analysis file's round trip through a build.
#include "analysisfixture.h"
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/smart/smartanalysis.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace topicraft::helpgen {
namespace {

using testing::TempDir;
using testing::writeFileBytes;

// A state with something in each place a folder change may clear: an analysis file, the valid
// mark, an RTF record and the RTF of two topics. The member order matters, because state is built
// from dir.path() and so dir must be declared, and made, first.
struct Filled {
    TempDir dir;
    SmartBuildState state{dir.path()};

    Filled() {
        // One byte is no real analysis. The tests built on this fixture ask whether the file
        // exists and do not decode it.
        writeFileBytes(state.smartInfoPath(), "x");
        state.markValid();
        writeFileBytes(dir / "HELP.RTF", "{\\rtf1}");
        state.recordRtf(dir / "HELP.RTF");
        EXPECT_TRUE(state.storeTopicRtf("Alpha", "{alpha}"));
        EXPECT_TRUE(state.storeTopicRtf("Beta", "{beta}"));
    }
};

TEST(SmartBuildState, EachChangeOfTheFolderTakesAwayWhatItCanMakeWrong) {
    {
        Filled f;
        std::string kept;
        // The topic was stored as "Alpha" and is looked up as "alpha", then changed as "ALPHA"
        // below, so this also pins that letter case does not separate topics.
        ASSERT_TRUE(f.state.readTopicRtf("alpha", kept));
        EXPECT_EQ(kept, "{alpha}");
        EXPECT_TRUE(f.state.rtfUnchanged(f.dir / "HELP.RTF"));
        // An ordinary topic's text: its own RTF and the RTF file, nothing else.
        f.state.topicTextChanged("ALPHA");
        EXPECT_TRUE(f.state.valid());
        EXPECT_FALSE(f.state.rtfRecord());
        EXPECT_FALSE(f.state.hasTopicRtf("alpha"));
        // Reading Beta's bytes, not just asking for its entry, shows that dropping Alpha left the
        // rest of the shared cache readable.
        ASSERT_TRUE(f.state.readTopicRtf("BETA", kept));
        EXPECT_EQ(kept, "{beta}");
        EXPECT_TRUE(std::filesystem::exists(f.state.smartInfoPath()));
    }
    // Three shapes of special name: one with a word after it, one bare and one with two tildes.
    // Each must cost the whole state, because the analysis itself can no longer be relied on,
    // unlike after the change to Alpha above.
    for (const char* special : {"~HelpAttributes Main", "~RtfMacros", "~~GenIdFile"}) {
        SCOPED_TRACE(special);
        Filled f;
        f.state.topicTextChanged(special);
        EXPECT_FALSE(f.state.valid());
        EXPECT_FALSE(f.state.rtfRecord());
        EXPECT_EQ(f.state.topicRtfCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(f.state.smartInfoPath()));
        // An entry count of zero is not enough; the cache file must be gone from the disk as well.
        EXPECT_FALSE(std::filesystem::exists(f.state.topicCachePath()));
    }
    {
        Filled f;
        // The call names no topic, so the state cannot tell whose RTF is still good and gives up
        // all of it, Beta's included.
        f.state.topicsChanged();
        EXPECT_FALSE(f.state.valid());
        EXPECT_EQ(f.state.topicRtfCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(f.state.topicCachePath()));
    }
}

TEST(SmartBuildState, TopicRtfIsReadBackAsLastStoredAndNeverThroughALeftOverName) {
    TempDir dir;
    const std::filesystem::path elsewhere = dir / "elsewhere";
    writeFileBytes(elsewhere, "keep");
    SmartBuildState state(dir.path());
    // The name the cache will use is already a link to another file. The first store has to
    // replace the link; writing through it would overwrite "keep", which the end of the test
    // checks.
    std::filesystem::create_symlink(elsewhere, state.topicCachePath());
    ASSERT_TRUE(state.storeTopicRtf("A", "{first}"));
    ASSERT_TRUE(state.storeTopicRtf("B", "{b}"));
    // The same topic as "A" by its name, but 16 bytes where "{first}" had 7. Written over the old
    // place it would run into B's bytes, so B is read back afterwards too.
    ASSERT_TRUE(state.storeTopicRtf("a", "{second, longer}"));
    std::string out;
    ASSERT_TRUE(state.readTopicRtf("A", out));
    EXPECT_EQ(out, "{second, longer}");
    ASSERT_TRUE(state.readTopicRtf("B", out));
    EXPECT_EQ(out, "{b}");
    // Three stores but two topics: the second store of A replaces its entry and adds none.
    EXPECT_EQ(state.topicRtfCount(), 2u);
    EXPECT_FALSE(state.readTopicRtf("C", out));
    std::string untouched;
    ASSERT_TRUE(fileio::readWholeFile(elsewhere, untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST(SmartBuildState, SpansOfTopicRtfLieInStoreOrderAndNameOnlyCurrentRtf) {
    TempDir dir;
    SmartBuildState state(dir.path());
    // Before the first store there is no cache file, which shows as descriptor -1, and no topic
    // has a span.
    EXPECT_EQ(state.cacheFile(), -1);
    EXPECT_FALSE(state.topicRtfSpan("A"));
    ASSERT_TRUE(state.storeTopicRtf("A", "{a}"));
    ASSERT_TRUE(state.storeTopicRtf("B", "{bb}"));
    ASSERT_TRUE(state.storeTopicRtf("C", "{ccc}"));
    const auto a = state.topicRtfSpan("a");
    const auto b = state.topicRtfSpan("B");
    ASSERT_TRUE(a && b);
    // Topics stored one after the other touch: "{a}" is 3 bytes long, so B starts 3 bytes after A.
    // A reader can therefore take neighbours in one run.
    EXPECT_EQ(a->offset + static_cast<std::int64_t>(a->length), b->offset);

    // Forgetting B and storing it again after D moves it to the end, so the current order is A, C,
    // D, B while the old place of "{bb}" belongs to no topic.
    state.forgetTopicRtf("b");
    ASSERT_TRUE(state.storeTopicRtf("D", "{dddd}"));
    ASSERT_TRUE(state.storeTopicRtf("b", "{new b}"));
    // In store order, out of it, and past the forgotten place.
    const std::pair<const char*, const char*> lookups[] = {
        {"A", "{a}"},   {"B", "{new b}"}, {"C", "{ccc}"}, {"D", "{dddd}"},
        {"C", "{ccc}"}, {"a", "{a}"},     {"E", nullptr}, {"b", "{new b}"},
    };
    for (const auto& [name, bytes] : lookups) {
        SCOPED_TRACE(name);
        const auto span = state.topicRtfSpan(name);
        // A null text in the table marks a topic that was never stored, here "E", for which the
        // right answer is no span at all.
        ASSERT_EQ(span.has_value(), bytes != nullptr);
        if (!span)
            continue;
        std::string got;
        MemoryByteSink sink(got);
        // Copying through the descriptor checks offset and length together, as a wrong value in
        // either would give other bytes.
        ASSERT_TRUE(sink.copyFrom(state.cacheFile(), span->offset, span->length));
        EXPECT_EQ(got, bytes);
    }
}

TEST(SmartBuildState, TheRtfRecordNoticesAnyRewriteOfTheFile) {
    Filled f;
    const auto rtf = f.dir / "HELP.RTF";
    EXPECT_TRUE(f.state.rtfUnchanged(rtf));
    writeFileBytes(rtf, "{\\rtf2}"); // same size, new time
    EXPECT_FALSE(f.state.rtfUnchanged(rtf));
    // Recording the rewritten file makes the record match again, so the last check fails because
    // of the removal and not because of the earlier rewrite.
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
    // The options name "Start" as contents topic, but the folder holds no such topic, so the
    // analysis makes one. The round trip has to keep that fact too.
    ASSERT_TRUE(build.topics.contentsIsGenerated());
    SmartBuildState state(f.dir());
    ASSERT_TRUE(writeSmartAnalysis(build, state));
    EXPECT_TRUE(state.valid());

    const GlobalHelpOptions globals = build.globals;
    const bool groups = build.browseGroupsDefined;
    // A copy of the table owns its names: the entries point into it.
    const HelpTopicTable before = build.topics;
    const auto& entries = before.entries();
    build.globals = {};
    build.topics.clear();
    // Flipped instead of set to false, so that the value is wrong whatever the analysis found and
    // the read has to put it right.
    build.browseGroupsDefined = !groups;
    // Used for both ways of reading the file. The ASSERT inside leaves just this lambda on a size
    // mismatch, which keeps the loop from indexing past a shorter table.
    const auto sameTable = [&entries](const HelpTopicTable& table) {
        ASSERT_EQ(table.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(table.entries()[i].name, entries[i].name);
            EXPECT_EQ(table.entries()[i].def, entries[i].def);
            EXPECT_EQ(table.entries()[i].folderTopic, entries[i].folderTopic) << i;
        }
        EXPECT_TRUE(table.contentsIsGenerated());
    };
    // Decoded ahead for a state to keep (as the cache does), the file gives
    // the same table.
    SmartBuildState::KeptAnalysis kept;
    ASSERT_TRUE(decodeKeptAnalysis(testing::readFileBytes(state.smartInfoPath()),
                                   build.folder().index(), kept));
    sameTable(kept.topics);
    EXPECT_EQ(kept.header.contentsTopicName, "Start");

    ASSERT_EQ(readSmartAnalysis(build, state), SmartLoad::Loaded);
    EXPECT_EQ(build.globals, globals);
    // An indent of "0" was given on purpose. The flag tells that apart from an option left out,
    // such as the tab stops, and must survive the file.
    EXPECT_TRUE(build.globals.listIndentGiven);
    EXPECT_FALSE(build.globals.tabStopsGiven);
    EXPECT_EQ(build.browseGroupsDefined, groups);
    sameTable(build.topics);
}

} // namespace
} // namespace topicraft::helpgen
