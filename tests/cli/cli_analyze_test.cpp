// topicraft-cli analyze: the help topic table of a folder, one record a line,
// and where a statement error sends the author.
#include "clirunner.h"
#include "folderbytes.h"
#include "userorderfolder.h"

#include <gtest/gtest.h>

using namespace topicraft::testing;

namespace {

// Settings of its own for every run: the user's INI file must not decide a test.
CliRun analyze(const TempDir& dir, std::vector<std::string> extra) {
    CliLaunch launch;
    launch.args = {"analyze", (dir / "HELP.QXN").string()};
    launch.args.insert(launch.args.end(), extra.begin(), extra.end());
    // The config directory need not exist: the first runs go without it, and a test that wants
    // settings writes an INI file there before it calls this.
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    return cli(dir, launch);
}

const std::vector<Topic> kFolder{
    {"~HelpAttributes", "HelpTopic \"B\" { forcedPopup = \"y\", SkipMeansHide = \"yes\",\r\n"
                        "  ContextNumber = \"900\" }\r\n"},
    {"A", ""},
    {"B", ""},
    {"Caf\xE9", ""}};

} // namespace

TEST(CliAnalyze, PrintsOneLinePerRecordInTableOrder) {
    TempDir dir;
    writeFolder(dir, kFolder);
    CliRun r = analyze(dir, {"--tags", "beta; print"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Contents is no topic of the folder, yet it gets a record, with 256 and browse position
    // 00000. The others count on from 257 in name order; B's stated 900 takes the place of 258, so
    // the next topic has 259. The byte E9 comes out as UTF-8 in the name and as an underscore in
    // the context string.
    EXPECT_EQ(r.out, "A\tIDH_A\t257\tHELP00001:00001\t0\t0\t0\n"
                     "B\tIDH_B\t900\tHELP00001:00002\t1\t1\t1\n"
                     "Caf\xC3\xA9\tIDH_CAF_\t259\tHELP00001:00003\t0\t0\t0\n"
                     "Contents\tIDH_CONTENTS\t256\tHELP00001:00000\t0\t0\t0\n");
    EXPECT_EQ(r.err, "");

    CliRun noBrowse = analyze(dir, {"--no-browse"});
    EXPECT_EQ(noBrowse.status, 0) << noBrowse.err;
    // Without browse sequences the fourth column stays but is empty, so the later columns keep
    // their places.
    EXPECT_EQ(noBrowse.out.substr(0, 15), "A\tIDH_A\t257\t\t0\t");
}

TEST(CliAnalyze, AStatementErrorNamesTheTopicLineAndColumn) {
    // Lines and columns count from 1, and the column is the one after the quoted name: HelpTopic
    // fills 1 to 9, the name with its quotes 11 to 16, which gives 17, or 19 behind two spaces.
    const struct {
        const char* text;
        const char* at;
    } cases[] = {
        {"// first\r\nHelpTopic \"Nope\" { }\r\n", "at: ~HelpAttributes:2:17\n"},
        {"// one\r\n\r\n// three\r\n  HelpTopic \"Nope\" { }", "at: ~HelpAttributes:4:19\n"},
        {"// first\nHelpTopic \"Nope\" { }\n", "at: ~HelpAttributes:2:17\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        writeFolder(dir, {{"~HelpAttributes", c.text}, {"A", ""}});
        CliRun r = analyze(dir, {});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        const std::string message = "Topicraft Pro Warning: '~HelpAttributes' -> Unrecognized or "
                                    "invalid topic name 'nope'!\n";
        EXPECT_EQ(r.err, message + c.at);
    }
}

TEST(CliAnalyze, SettingsQuestionsAndTagsDecideTheOutcome) {
    TempDir dir;
    // Two names give the same context string IDH_MY_TOPIC, and the third raises a question that
    // ends the run unless --yes answers it.
    writeFolder(dir, {{"My Topic", ""}, {"My-Topic", ""}, {"~HelpAtributes", ""}});
    CliRun no = analyze(dir, {});
    EXPECT_EQ(no.status, 1);
    EXPECT_NE(no.err.find("MISSPELT"), std::string::npos) << no.err;

    CliRun yes = analyze(dir, {"--yes"});
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_NE(yes.out.find("My-Topic\tIDH_MY_TOPIC_00001\t258\t"), std::string::npos) << yes.out;

    std::filesystem::create_directory(dir / "config");
    writeFileBytes(dir / "config" / "TOPICRFT.INI",
                   "[RareUsageFlags]\r\nNoResolveContextClashes=Yes\r\n");
    // With --yes the misspelt name no longer ends the run, so this failure comes from the clash.
    CliRun clash = analyze(dir, {"--yes"});
    EXPECT_EQ(clash.status, 1);
    EXPECT_NE(clash.err.find("context clash error for generated contextString 'IDH_MY_TOPIC'"),
              std::string::npos)
        << clash.err;

    // The INI file still stands and would fail this run too, so the message is what shows that the
    // tags were refused.
    CliRun badTag = analyze(dir, {"--yes", "--tags", "ok;not-ok"});
    EXPECT_EQ(badTag.status, 1);
    EXPECT_NE(badTag.err.find("Invalid TAG: 'not-ok'."), std::string::npos) << badTag.err;
    EXPECT_EQ(badTag.out, "");
}

TEST(CliAnalyze, HelpDescribesTheCommand) {
    TempDir dir;
    CliRun r = cli(dir, {"analyze", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--no-browse"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--tags"), std::string::npos);
}
