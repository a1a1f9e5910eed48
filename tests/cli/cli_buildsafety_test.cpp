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

const std::vector<Topic> kFolder{
    {"~CNTFileContents", ":Base HELP.HLP\r\n1 Contents\r\n2 [~JUMP Alpha]\r\n"},
    {"Contents", "Welcome to [~JUMP Alpha].\r\n"},
    {"Alpha", "First letter.\r\n"},
};

CliRun run(const TempDir& dir, std::vector<std::string> args) {
    CliLaunch launch;
    launch.args = std::move(args);
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    return cli(dir, launch);
}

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
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dangling ? " (dangling link)" : " (link)"));
            TempDir dir;
            writeFolder(dir, kFolder);
            fs::create_directories(dir / "elsewhere");
            const fs::path victim = dir / "elsewhere" / "victim";
            if (!dangling)
                writeFileBytes(victim, "keep");
            fs::create_symlink(victim, dir / name);
            CliRun r = run(dir, {"--no", "build", (dir / "HELP.QXN").string(), "--inc"});
            ASSERT_EQ(r.status, 0) << r.err;
            if (dangling)
                EXPECT_FALSE(fs::exists(victim));
            else
                EXPECT_EQ(readFileBytes(victim), "keep");
            EXPECT_FALSE(isLink(dir / name));
            EXPECT_TRUE(fs::is_regular_file(dir / name));
        }
    }
}

TEST(BuildOutputs, RtfExportAndTextExportReplaceALinkNeverFollowIt) {
    struct Case {
        const char* what;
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
        EXPECT_NE(readFileBytes(dir / "out.txt"), "keep");
        EXPECT_FALSE(fs::exists(dir / "elsewhere" / "victim.BAK"));
    }
}
