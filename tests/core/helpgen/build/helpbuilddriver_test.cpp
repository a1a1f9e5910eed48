// The help build driver: the order of its phases, the smart build's reuse of
// the analysis, the RTF file and per-topic RTF, and what a cancelled or
// failed build leaves behind for the next one.
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/folder/topicoperations.h"
#include "core/helpgen/build/rtfexport.h"
#include "driverfixture.h"
#include "faultinjector.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>
#include <set>

namespace topicraft::helpgen {
namespace {

using testing::BuildRun;
using testing::DriverFixture;
using testing::readFileBytes;
using testing::ScriptedMessages;
using testing::writeFileBytes;

// A just-RTF build that is expected to succeed.
BuildRun builtOk(DriverFixture& f, ScriptedMessages& sink) {
    sink.expect(msg::RtfFilesCreated);
    BuildRun r = f.build();
    EXPECT_TRUE(r.ok);
    return r;
}

// The RTF a full build without the smart option writes, in a folder of its own.
std::string fullBuildRtf(const std::vector<std::pair<std::string, std::string>>& changes = {},
                         std::string_view tags = {}) {
    ScriptedMessages sink;
    DriverFixture f;
    for (const auto& [topic, text] : changes)
        f.changeText(topic, text);
    f.options.tagList = tags;
    builtOk(f, sink);
    return f.rtf();
}

TEST(HelpBuildDriver, ASmartBuildOfAnUnchangedFolderSkipsTheAnalysisAndKeepsTheRtf) {
    ScriptedMessages sink;
    DriverFixture f;
    f.options.smartBuild = true;
    const BuildRun first = builtOk(f, sink);
    EXPECT_FALSE(first.analysisSkipped);
    EXPECT_EQ(first.conversions, 4u); // Contents, Alpha, Beta, Gamma
    EXPECT_TRUE(f.smart().valid());
    const std::string rtf = f.rtf();
    EXPECT_EQ(rtf, fullBuildRtf());
    const auto written = RtfRecord::of(f.rtfPath());
    const std::string hpj = readFileBytes(f.dir() / "HELP.HPJ");

    f.progress = {};
    const BuildRun second = builtOk(f, sink);
    EXPECT_TRUE(second.analysisSkipped);
    EXPECT_TRUE(second.rtfKept);
    EXPECT_EQ(second.conversions, 0u);
    EXPECT_FALSE(f.progress.sawPhase(msg::WritingContents));
    EXPECT_EQ(f.rtf(), rtf);
    EXPECT_EQ(RtfRecord::of(f.rtfPath()), written);
    // The table came back whole: the project file is the same.
    EXPECT_EQ(readFileBytes(f.dir() / "HELP.HPJ"), hpj);
}

TEST(HelpBuildDriver, OptionsDecideWhetherTheKeptAnalysisAndRtfStillServe) {
    struct Case {
        const char* what;
        void (*change)(DriverFixture&);
        bool analysisSkipped, rtfKept;
        std::size_t conversions;
    } cases[] = {
        {"same options", [](DriverFixture&) {}, true, true, 0},
        {"tag list in another case", [](DriverFixture& f) { f.options.tagList = "beta;"; }, true,
         true, 0},
        {"another tag list", [](DriverFixture& f) { f.options.tagList = "GAMMA;"; }, false, false,
         4},
        {"browse buttons removed", [](DriverFixture& f) { f.options.removeBrowse = true; }, false,
         false, 4},
        {"context clashes left unresolved",
         [](DriverFixture& f) {
             ASSERT_TRUE(f.settings().writeFlag("RareUsageFlags", "NoResolveContextClashes", true));
         },
         false, false, 4},
        {"include file now wanted", [](DriverFixture& f) { f.options.generateInc = true; }, true,
         false, 0},
        {"folder font instead of the standard one",
         [](DriverFixture& f) {
             f.options.fontStandard = false;
             f.options.fontFolder = true;
             // The face sits in the folder header's LOGFONT, after 18 bytes.
             auto& header = f.folder().header().bytes();
             const std::string face = "Arial";
             std::copy(face.begin(), face.end(), header.begin() + 4 + 18);
         },
         true, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages sink;
        DriverFixture f;
        f.options.smartBuild = true;
        f.options.tagList = "BETA;";
        builtOk(f, sink);
        c.change(f);
        const BuildRun r = builtOk(f, sink);
        EXPECT_EQ(r.analysisSkipped, c.analysisSkipped);
        EXPECT_EQ(r.rtfKept, c.rtfKept);
        EXPECT_EQ(r.conversions, c.conversions);
    }
}

TEST(HelpBuildDriver, ChangingOneTopicConvertsOnlyThatTopicAndLinksTheOthers) {
    ScriptedMessages sink;
    DriverFixture f;
    f.options.smartBuild = true;
    builtOk(f, sink);
    f.changeText("gamma", "Gamma rewritten.\r\n");
    f.progress = {};
    const BuildRun r = builtOk(f, sink);
    EXPECT_TRUE(r.analysisSkipped);
    EXPECT_FALSE(r.rtfKept);
    EXPECT_EQ(r.conversions, 1u);
    EXPECT_TRUE(f.progress.sawPhase(msg::SmartLinking));
    EXPECT_EQ(f.rtf(), fullBuildRtf({{"Gamma", "Gamma rewritten.\r\n"}}));

    // A special topic can change every topic's RTF: nothing is reused.
    f.changeText("~HelpAttributes", "HelpTopic \"Alpha\" { Keywords = \"first\" }\r\n");
    const BuildRun special = builtOk(f, sink);
    EXPECT_FALSE(special.analysisSkipped);
    EXPECT_EQ(special.conversions, 4u);
    EXPECT_NE(f.rtf().find("first"), std::string::npos);

    // So can a new topic: numbers and browse sequences move.
    ASSERT_NE(folder::addTopicWithText(f.folder(), "Delta", "Fourth.\r\n"), nullptr);
    f.smart().topicsChanged();
    const BuildRun added = builtOk(f, sink);
    EXPECT_FALSE(added.analysisSkipped);
    EXPECT_EQ(added.conversions, 5u);
}

// Enough topics that they are converted ahead on helper threads, in a
// full build and in a smart one (the topics without kept RTF): both write
// what a full build writes, before and after a change, also where a topic
// leaves a font pending for the next one.
TEST(HelpBuildDriver, TopicsConvertedAheadGiveTheFullBuildsRtfAlsoInSmartBuilds) {
    ScriptedMessages sink;
    DriverFixture smart, full;
    smart.options.smartBuild = true;
    for (DriverFixture* f : {&smart, &full}) {
        for (int i = 0; i < 150; ++i) {
            const std::string text =
                i % 7 == 3 ? "[~WTempDefaultFontSize 12]\r\nTwelve\r\n"
                           : "Topic " + std::to_string(i) + " [~JUMP Alpha] and [~Bold bold].\r\n";
            ASSERT_NE(folder::addTopicWithText(f->folder(), "Many " + std::to_string(i), text),
                      nullptr);
        }
        f->smart().topicsChanged();
    }
    const BuildRun first = builtOk(smart, sink);
    EXPECT_GE(first.conversions, 150u);
    builtOk(full, sink);
    const std::string firstRtf = smart.rtf();
    EXPECT_EQ(firstRtf, full.rtf());

    for (DriverFixture* f : {&smart, &full})
        // The topic after it was kept, and now follows a size left pending.
        f->changeText("Many 70", "Changed [~JUMP Gamma].\r\n[~WTempDefaultFontSize 14]\r\n");
    const BuildRun changed = builtOk(smart, sink);
    EXPECT_TRUE(changed.analysisSkipped);
    // The topics that leave a size pending, and those after them, are not
    // kept: they are converted again with the changed one.
    EXPECT_LT(changed.conversions, first.conversions / 2);
    builtOk(full, sink);
    EXPECT_NE(smart.rtf(), firstRtf);
    EXPECT_EQ(smart.rtf(), full.rtf());
}

TEST(HelpBuildDriver, TheIncludeFileIsWrittenAlsoWhenTheContentsTopicIsLinked) {
    ScriptedMessages sink;
    DriverFixture f;
    f.options.smartBuild = true;
    f.options.generateInc = true;
    builtOk(f, sink);
    std::filesystem::remove(f.dir() / "HELP.INC");
    f.changeText("Alpha", "Changed.\r\n");
    const BuildRun r = builtOk(f, sink);
    EXPECT_EQ(r.conversions, 1u);
    EXPECT_TRUE(std::filesystem::exists(f.dir() / "HELP.INC"));
}

// The project's map includes the INC file whatever the tags leave out, and
// the success text says it was written: it must be there.
TEST(HelpBuildDriver, TheIncludeFileIsWrittenAlsoWhenTheTagsLeaveOutTheContentsTopic) {
    for (const bool smart : {false, true}) {
        SCOPED_TRACE(smart ? "smart build" : "full build");
        ScriptedMessages sink;
        DriverFixture f;
        f.changeText("~HelpAttributes", DriverFixture::topics()[0].second +
                                            "HelpTopic \"Contents\" { SkipIfTag = \"PRINT\" }\r\n");
        f.options.tagList = "PRINT;";
        f.options.generateInc = true;
        f.options.smartBuild = smart;
        builtOk(f, sink);
        if (smart) {
            // Linked from the topics' own files this time.
            std::filesystem::remove(f.dir() / "HELP.INC");
            f.changeText("Alpha", "Changed.\r\n");
            EXPECT_EQ(builtOk(f, sink).conversions, 1u);
        }
        EXPECT_EQ(f.rtf().find("{\\fs20 $} Contents}"), std::string::npos);
        EXPECT_NE(readFileBytes(f.dir() / "HELP.INC")
                      .find("/* Contents */\n#define\tIDH_CONTENTS\t256\n"),
                  std::string::npos);
        EXPECT_NE(readFileBytes(f.dir() / "HELP.HPJ").find("HELP.INC>"), std::string::npos);
    }
}

// An empty face in the folder's font stands for the program's standard text
// font; the sizes stay those of a folder without a point size.
TEST(HelpBuildDriver, TheFolderFontWithoutAFaceIsTheStandardTextFont) {
    ScriptedMessages sink;
    DriverFixture f;
    f.options.fontStandard = false;
    f.options.fontFolder = true;
    builtOk(f, sink);
    const std::string rtf = f.rtf();
    EXPECT_EQ(rtf.rfind("{\\rtf1 \\ansi\\deff2\\fs20 ", 0), 0u) << rtf.substr(0, 200);
    EXPECT_NE(rtf.find("{\\f2\\fmodern Courier New;}"), std::string::npos) << rtf.substr(0, 200);
    EXPECT_NE(rtf.find("{\\b\\cf1\\fs24 Contents}"), std::string::npos);
    EXPECT_NE(rtf.find("\\plain\\sl0\\f2\\fs20 Welcome."), std::string::npos);
}

TEST(HelpBuildDriver, JustCompilingWithoutAProjectFileFailsAndDeletesOnlyTheOldHelpFile) {
    ScriptedMessages sink;
    DriverFixture f;
    writeFileBytes(f.dir() / "HELP.HLP", "old help");
    writeFileBytes(f.rtfPath(), "{\\rtf1 old}");
    f.options.justRtf = false;
    f.options.justCompile = true;
    sink.expect(msg::ProjectFileMissing);
    EXPECT_FALSE(f.build().ok);
    EXPECT_FALSE(std::filesystem::exists(f.dir() / "HELP.HLP"));
    EXPECT_EQ(f.rtf(), "{\\rtf1 old}");
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(f.dir()))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"HELP.QXN", "HELP.RTF", "bin", "config", "scratch"}));
    EXPECT_GE(f.progress.closed, 1);
}

TEST(HelpBuildDriver, JustCreatingRtfReportsTheFilesCreated) {
    for (const bool inc : {false, true}) {
        ScriptedMessages sink;
        DriverFixture f;
        f.options.generateInc = inc;
        builtOk(f, sink);
        ASSERT_EQ(sink.recorded().size(), 1u);
        std::string text =
            "'" + fullName(f.rtfPath()) + "', HPJ, and, BAT files are successfully created.";
        if (inc)
            text += "\r\n\r\nThe INC file containing context strings is also created.";
        EXPECT_EQ(sink.recorded()[0].text, text);
        EXPECT_EQ(sink.recorded()[0].kind, BoxKind::Information);
        EXPECT_TRUE(std::filesystem::exists(f.dir() / "HELP.HPJ"));
        EXPECT_TRUE(std::filesystem::exists(f.dir() / "HELP.BAT"));
        EXPECT_EQ(std::filesystem::exists(f.dir() / "HELP.INC"), inc);
        EXPECT_TRUE(f.progress.sawPhase(msg::BuildingAttributes));
        EXPECT_TRUE(f.progress.sawPhase(msg::WritingContents));
        EXPECT_TRUE(f.progress.sawPhase(msg::WritingProjectFile));
    }
}

// Whatever phase the user cancels in, a later smart build must write what a
// full build writes: no half-built state may pass for a finished one.
TEST(HelpBuildDriver, AfterACancelAtAnyPollASmartBuildWritesWhatAFullBuildWrites) {
    const std::vector<std::pair<std::string, std::string>> change{{"Alpha", "Alpha again.\r\n"}};
    const std::string expected = fullBuildRtf(change);
    int polls = 0;
    {
        ScriptedMessages sink;
        DriverFixture f;
        f.options.smartBuild = true;
        builtOk(f, sink);
        f.changeText("Alpha", "Alpha again.\r\n");
        f.progress = {};
        builtOk(f, sink);
        polls = f.progress.polls;
    }
    ASSERT_GT(polls, 5);
    std::set<std::string> phases;
    for (int at = 1; at <= polls; ++at) {
        SCOPED_TRACE(at);
        ScriptedMessages sink;
        DriverFixture f;
        f.options.smartBuild = true;
        builtOk(f, sink);
        f.changeText("Alpha", "Alpha again.\r\n");
        f.progress = {};
        f.progress.cancelAt = at;
        sink.expect(msg::OperationCanceled);
        EXPECT_FALSE(f.build().ok);
        phases.insert(f.progress.phaseAtCancel);
        f.progress = {};
        builtOk(f, sink);
        EXPECT_EQ(f.rtf(), expected);
    }
    for (int id :
         {msg::BuildingAttributes, msg::WritingTopics, msg::SmartLinking, msg::WritingProjectFile})
        EXPECT_TRUE(phases.count(std::string(StringTable::text(id)))) << StringTable::text(id);
}

TEST(HelpBuildDriver, AFailedRtfWriteLeavesTheOldFileAndNoTrustedRecord) {
    ScriptedMessages sink;
    DriverFixture f;
    f.options.smartBuild = true;
    builtOk(f, sink);
    const std::string before = f.rtf();
    f.changeText("Alpha", "Alpha again.\r\n");
    {
        f.smart().topicsChanged();
        testing::ScriptedFaults faults([](fileio::Op op, const std::filesystem::path& p) {
            return op == fileio::Op::Rename && p.string().find("HELP.RTF") != std::string::npos
                       ? EIO
                       : 0;
        });
        sink.expect(msg::CantWriteFile);
        EXPECT_FALSE(f.build().ok);
    }
    EXPECT_EQ(f.rtf(), before);
    EXPECT_FALSE(f.smart().rtfRecord());
    for (const auto& e : std::filesystem::directory_iterator(f.dir()))
        EXPECT_EQ(e.path().filename().string().find(".HELP.RTF"), std::string::npos);
    builtOk(f, sink);
    EXPECT_EQ(f.rtf(), fullBuildRtf({{"Alpha", "Alpha again.\r\n"}}));
}

TEST(HelpBuildDriver, AnUnreadableOrUnwritableAnalysisFileIsWarnedAboutAndIgnored) {
    ScriptedMessages sink;
    DriverFixture f;
    f.options.smartBuild = true;
    builtOk(f, sink);
    const auto smartInfo = f.smart().smartInfoPath();
    const std::string bytes = readFileBytes(smartInfo);
    writeFileBytes(smartInfo, bytes.substr(0, bytes.size() - 3));
    sink.expect(msg::SmartReadError);
    EXPECT_FALSE(builtOk(f, sink).analysisSkipped);
    EXPECT_EQ(readFileBytes(smartInfo), bytes);
    // Nothing of the topics read before the cut stays with the build.
    EXPECT_EQ(f.rtf(), fullBuildRtf());

    f.smart().topicsChanged();
    testing::ScriptedFaults faults([](fileio::Op op, const std::filesystem::path& p) {
        return op == fileio::Op::Create && p.string().find("SMARTINF") != std::string::npos ? EIO
                                                                                            : 0;
    });
    sink.expect(msg::SmartWriteError);
    builtOk(f, sink);
    EXPECT_FALSE(f.smart().valid());
    EXPECT_FALSE(std::filesystem::exists(smartInfo));
    EXPECT_EQ(f.rtf(), fullBuildRtf());
}

TEST(HelpBuildDriver, TheMissingHelpTopicSearchStopsAfterTheAnalysis) {
    ScriptedMessages sink;
    DriverFixture f;
    f.options.smartBuild = true;
    EXPECT_TRUE(f.build(BuildMode::MissingHelpTopics).ok);
    const HelpTopicTable& table = f.lastBuild().topics;
    ASSERT_NE(table.find("Beta"), nullptr);
    EXPECT_TRUE(table.find("Beta")->hasHelpTopic);
    EXPECT_FALSE(table.find("Alpha")->hasHelpTopic);
    EXPECT_FALSE(std::filesystem::exists(f.rtfPath()));
    // Its table lacks context strings: no help build may reuse it.
    EXPECT_FALSE(f.smart().valid());
    EXPECT_FALSE(builtOk(f, sink).analysisSkipped);
}

TEST(RtfExport, WritesTheSelectedOrdinaryTopicsWithoutFootnotes) {
    ScriptedMessages sink;
    DriverFixture f;
    HelpGenOptions folderOptions;
    folderOptions.title = "Folder Title";
    folderOptions.tagList = "BETA;";
    folderOptions.smartBuild = true;
    folderOptions.generateInc = true;
    const RtfExport exporter(folderOptions);
    EXPECT_EQ(exporter.options().title, "RTF Export");
    EXPECT_EQ(exporter.options().tagList, "BETA;");
    EXPECT_TRUE(exporter.options().smartBuild);
    EXPECT_FALSE(exporter.options().generateInc);

    // A help build first: the export must not take its RTF for its own.
    f.options.smartBuild = true;
    f.options.tagList = "BETA;";
    builtOk(f, sink);
    const std::string help = f.rtf();

    HelpBuild build(f.folder(), BuildMode::RtfExport,
                    BuildPaths::forFolder(f.dir() / "HELP.QXN", false, {}));
    EXPECT_TRUE(exporter.run(build, f.smart(), {"Gamma", "~HelpAttributes", "Beta"}));
    const std::string rtf = f.rtf();
    EXPECT_EQ(rtf.find("\\footnote"), std::string::npos);
    EXPECT_EQ(rtf.find("First letter"), std::string::npos);
    EXPECT_LT(rtf.find("Third"), rtf.find("Only in beta"));
    for (const auto& e : std::filesystem::directory_iterator(f.dir()))
        EXPECT_FALSE(e.path().filename().string().ends_with(".new")) << e.path();

    HelpBuild none(f.folder(), BuildMode::RtfExport, build.paths);
    sink.expect(msg::NoHelpTopicsSelected);
    EXPECT_FALSE(exporter.run(none, f.smart(), {"~HelpAttributes"}));
    EXPECT_EQ(f.rtf(), rtf);

    // Back to help: the export's RTF and topic files are not reused.
    const BuildRun back = builtOk(f, sink);
    EXPECT_TRUE(back.analysisSkipped);
    EXPECT_EQ(back.conversions, 4u);
    EXPECT_EQ(f.rtf(), help);
}

// A topic made by an import lies in the folder's text spool, not in the
// folder file: a smart build from the cache digests its own text, never
// the cached one of an earlier topic of that name nor the folder file's
// bytes where the spool's offsets point.
TEST(HelpBuildDriver, AnImportedTopicIsDigestedFromItsOwnTextBySmartBuildsFromTheCache) {
    ScriptedMessages sink;
    DriverFixture f;
    SmartCache cache(f.dir() / "cache");
    // Sorted by name, the imported topic takes the row of the one it replaces.
    f.folder().list().setUserOrder(false);
    f.cache = &cache;
    f.options.smartBuild = true;
    builtOk(f, sink);
    ASSERT_NE(f.rtf().find("First letter."), std::string::npos);

    folder::TopicListModel& list = f.folder().list();
    list.selectOnly(list.findExact("Alpha"));
    ASSERT_TRUE(folder::deleteSelectedTopics(f.folder(), false));
    ASSERT_TRUE(folder::addTopicWithText(f.folder(), "Alpha", "Imported letter.\r\n",
                                         folder::TextStore::Spool));
    ASSERT_TRUE(f.folder().index().find("Alpha")->value().spooled());
    f.forgetSmartState();
    const BuildRun r = builtOk(f, sink);
    EXPECT_GE(r.conversions, 1u);
    EXPECT_NE(f.rtf().find("Imported letter."), std::string::npos);
    EXPECT_EQ(f.rtf().find("First letter."), std::string::npos);
}

} // namespace
} // namespace topicraft::helpgen
