// What a build may write and remove: its own outputs, as files of its own,
// and nothing a link or a name points it at.
#include "clirunner.h"
#include "folderbytes.h"
#include "userorderfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// All three tests here build from these topics; the last one copies them first, because some of
// its rows append a topic of their own.
const std::vector<Topic> kFolder{
    {"~CNTFileContents", ":Base HELP.HLP\r\n1 Contents\r\n2 [~JUMP Alpha]\r\n"},
    {"Contents", "Welcome to [~JUMP Alpha].\r\n"},
    {"Alpha", "First letter.\r\n"},
};

// Runs the program to its end and returns its status and messages. TOPICRAFT_HOME lies inside the
// test's own directory, so no run reads or changes the settings of the user who runs the tests.
CliRun run(const TempDir& dir, std::vector<std::string> args) {
    CliLaunch launch;
    launch.args = std::move(args);
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    return cli(dir, launch);
}

// symlink_status looks at the link itself; plain status would follow it and report the kind of its
// target. With the error code given, a path that cannot be examined yields false instead of an
// exception.
bool isLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

} // namespace

// In a shared directory anybody may place a link under the name of an output;
// the build replaces the link and leaves what it names alone.
TEST(BuildOutputs, ALinkUnderAnOutputNameIsReplacedNeverFollowed) {
    for (const char* name :
         {"HELP.RTF", "HELP.HPJ", "HELP.CNT", "HELP.BAT", "HELP.INC", "HELP.HLP", "HELP.HPO"}) {
        // A dangling link needs its own round: writing through it would create a file where none
        // was, which a check of old content cannot show.
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dangling ? " (dangling link)" : " (link)"));
            TempDir dir;
            writeFolder(dir, kFolder);
            fs::create_directories(dir / "elsewhere");
            const fs::path victim = dir / "elsewhere" / "victim";
            if (!dangling)
                writeFileBytes(victim, "keep");
            fs::create_symlink(victim, dir / name);
            // --inc is passed for every name so that HELP.INC is among the outputs, and --just-rtf
            // is left out because the list also holds HELP.HLP and HELP.HPO.
            CliRun r = run(dir, {"--no", "build", (dir / "HELP.QXN").string(), "--inc"});
            ASSERT_EQ(r.status, 0) << r.err;
            if (dangling)
                EXPECT_FALSE(fs::exists(victim));
            else
                EXPECT_EQ(readFileBytes(victim), "keep");
            // Both checks are needed: is_regular_file follows links, so it would also hold for a
            // link that still points at a regular file.
            EXPECT_FALSE(isLink(dir / name));
            EXPECT_TRUE(fs::is_regular_file(dir / name));
        }
    }
}

TEST(BuildOutputs, RtfExportAndTextExportReplaceALinkNeverFollowIt) {
    struct Case {
        const char* what;
        // HELP.QXN and OUT are replaced by full paths inside the loop, since each case's directory
        // exists only there. The first row becomes rtf, the folder's path, -o and the path of
        // out.txt.
        std::vector<std::string> args; // OUT stands for the output name
    } cases[] = {
        {"rtf -o", {"rtf", "HELP.QXN", "-o", "OUT"}},
        {"export-rtf -o", {"export-rtf", "HELP.QXN", "-o", "OUT"}},
        {"export", {"--yes", "export", "HELP.QXN", "OUT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFolder(dir, kFolder);
        fs::create_directories(dir / "elsewhere");
        const fs::path victim = dir / "elsewhere" / "victim.txt";
        writeFileBytes(victim, "keep");
        fs::create_symlink(victim, dir / "out.txt");
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "OUT"        ? (dir / "out.txt").string()
                           : a == "HELP.QXN" ? (dir / "HELP.QXN").string()
                                             : a);
        CliRun r = run(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFileBytes(victim), "keep");
        EXPECT_FALSE(isLink(dir / "out.txt"));
        // Different bytes show that the export itself lies under the name, and not a copy of what
        // the link pointed at.
        EXPECT_NE(readFileBytes(dir / "out.txt"), "keep");
        // A backup made beside the link's target instead of beside the output would get this name.
        EXPECT_FALSE(fs::exists(dir / "elsewhere" / "victim.BAK"));
    }
}

// A folder whose own name is one of the build's outputs, or an output named
// after the folder or its backup: refused before anything is written.
TEST(BuildOutputs, NoOutputIsTheFolderOrItsBackup) {
    struct Case {
        const char* folderName;
        std::vector<std::string> args; // FOLDER and DIR/ stand for the folder and its directory
        // Empty for most rows. In the last two the clash comes from this topic, as no argument
        // there names the folder as an output.
        std::vector<Topic> extra = {};
    } cases[] = {
        {"H.RTF", {"build", "--just-rtf", "FOLDER"}},
        {"H.HPJ", {"build", "--just-rtf", "FOLDER"}},
        {"H.CNT", {"build", "--just-rtf", "FOLDER"}},
        {"H.BAT", {"build", "--just-rtf", "FOLDER"}},
        {"H.INC", {"build", "--just-rtf", "--inc", "FOLDER"}},
        {"H.HLP", {"--no", "build", "FOLDER"}},
        {"H.HPO", {"--no", "build", "FOLDER"}},
        {"A.QXN", {"rtf", "FOLDER", "-o", "DIR/A.QXN"}},
        {"A.QXN", {"rtf", "FOLDER", "-o", "DIR/./A.QBK"}},
        {"B.QXN", {"export-rtf", "FOLDER", "-o", "DIR/B.QXN"}},
        {"F.QXN", {"--yes", "export", "FOLDER", "DIR/F.QXN"}},
        {"G.QXN", {"rtf", "FOLDER", "--inc"}, {{"~~GenIdFile QXN", "%context-string\r\n"}}},
        {"G.QXN", {"build", "--just-rtf", "--inc", "FOLDER"}, {{"~~GenIdFile QXN", "x\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folderName) + " " + c.args.front() + " " + c.args.back());
        TempDir dir;
        std::vector<Topic> topics = kFolder;
        topics.insert(topics.end(), c.extra.begin(), c.extra.end());
        writeFolder(dir, topics);
        const fs::path folder = dir / c.folderName;
        // writeFolder leaves the folder as HELP.QXN, so it gets the case's name before its bytes
        // are recorded and its backup is placed.
        fs::rename(dir / "HELP.QXN", folder);
        const std::string before = readFileBytes(folder);
        // replace_extension changes the path it is called on, so it works on a copy; A.QXN gives
        // A.QBK and folder keeps its name.
        const fs::path backup = fs::path(folder).replace_extension("QBK");
        writeFileBytes(backup, "backup");
        std::vector<std::string> args;
        // substr(4) drops the four characters of DIR/. DIR/./A.QBK thus keeps its dot, and the
        // output names the backup in a spelling that differs from the backup's path as text.
        for (const std::string& a : c.args)
            args.push_back(a == "FOLDER"           ? folder.string()
                           : a.starts_with("DIR/") ? (dir / a.substr(4)).string()
                                                   : a);
        CliRun r = run(dir, args);
        EXPECT_EQ(r.status, 1) << r.err;
        // The message is checked besides the status, so that a run failing for some other reason
        // does not count as the refusal.
        EXPECT_NE(r.err.find("it is the same file as '"), std::string::npos) << r.err;
        EXPECT_EQ(readFileBytes(folder), before);
        EXPECT_EQ(readFileBytes(backup), "backup");
        // Nothing else was written either.
        for (const char* ext : {".RTF", ".HPJ", ".CNT", ".BAT", ".INC", ".HLP", ".HPO"}) {
            const fs::path out = fs::path(folder).replace_extension(ext);
            // For a folder named H.RTF, the extension .RTF gives the folder itself, which has to
            // exist; the other six must not.
            if (out != folder) {
                EXPECT_FALSE(fs::exists(out)) << out;
            }
        }
    }
}
