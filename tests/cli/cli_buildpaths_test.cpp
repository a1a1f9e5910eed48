// Where a build's files lie and where its programs are installed: names no
// DOS code page holds, a backslash in a directory's name, a blank in the
// installation path. The whole build runs, our compiler included.
#include "clirunner.h"
#include "userorderfolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

const std::vector<Topic> kFolder{
    {"Contents", "Welcome to [~JUMP Alpha].\r\n"},
    {"Alpha", "First letter.\r\n"},
};

CliRun run(const TempDir& dir, std::vector<std::string> args, std::string program = {}) {
    CliLaunch launch;
    launch.args = std::move(args);
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    launch.program = std::move(program);
    return cli(dir, launch);
}

// A program placed under another name, as an installation would place it:
// a hard link where the file system allows one, else a copy.
void install(const fs::path& program, const fs::path& to) {
    std::error_code ec;
    fs::create_hard_link(program, to, ec);
    if (ec)
        fs::copy_file(program, to);
}

} // namespace

// The project file names the RTF, map and results files beside it by their
// names alone, and our compiler reads the project in the character set the
// build wrote it in: the title's accented letters reach the help file as
// they were typed, with the conversion to the DOS set and without it.
TEST(CliBuildPaths, AFolderInADirectoryNoDosCodePageHoldsBuildsItsHelpFile) {
    const std::string title = "Caf\xC3\xA9 \xC3\x97";                   // as typed (UTF-8)
    const std::string titleInHelp = std::string("Caf\xE9 \xD7") + '\0'; // as the help file holds it
    struct Mode {
        const char* what;
        const char* programIni;
    } modes[] = {
        {"OEM", ""},
        {"ANSI", "[RareUsageFlags]\r\nHpjNoOemConvert=Y\r\n"},
    };
    for (const char* name : {"\xE2\x82\xACuro", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
                             "\xE6\x97\xA5\xE6\x9C\xAC", "back\\slash"}) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(name) + " " + mode.what);
            TempDir dir;
            fs::create_directories(dir / "config");
            writeFileBytes(dir / "config" / "TOPICRFT.INI", mode.programIni);
            writeFolder(dir, kFolder);
            const fs::path sub = dir / name;
            fs::create_directories(sub);
            fs::rename(dir / "HELP.QXN", sub / "HELP.QXN");
            const CliRun r =
                run(dir, {"--no", "build", (sub / "HELP.QXN").string(), "--inc", "--title", title});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err.find("DOS path"), std::string::npos) << r.err;
            const std::string results = readFileBytes(sub / "HELP.HPO");
            EXPECT_EQ(results.find("Error"), std::string::npos) << results;
            const std::string hlp = readFileBytes(sub / "HELP.HLP");
            ASSERT_GE(hlp.size(), 4u);
            EXPECT_EQ(hlp.substr(0, 4), std::string("\x3f\x5f\x03\x00", 4));
            EXPECT_NE(hlp.find(titleInHelp), std::string::npos);
        }
    }
}

// A line feed in the directory's name cannot be written into a line of the
// project file, nor into the batch file's change of directory.
TEST(CliBuildPaths, ALineFeedInTheDirectoryNameIsRefusedWithItsMessage) {
    TempDir dir;
    writeFolder(dir, kFolder);
    const fs::path sub = dir / "line\nfeed";
    fs::create_directories(sub);
    fs::rename(dir / "HELP.QXN", sub / "HELP.QXN");
    const CliRun r = run(dir, {"--no", "build", (sub / "HELP.QXN").string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("holds a line break or another control character"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(sub / "HELP.HLP"));
}

// Installed side by side under a path with blanks, the programs still find
// each other: the association names our compiler in double quotes.
TEST(CliBuildPaths, ProgramsInstalledUnderADirectoryWithABlankCompile) {
    TempDir dir;
    const fs::path bin = dir / "Program Files" / "Topicraft Pro" / "bin";
    fs::create_directories(bin);
    install(builtCli(), bin / "topicraft-cli");
    install(builtCompiler(), bin / "topicraft-hc");
    writeFolder(dir, kFolder);
    const CliRun r =
        run(dir, {"--no", "build", (dir / "HELP.QXN").string()}, (bin / "topicraft-cli").string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readFileBytes(dir / "config" / "WIN.INI")
                  .find("hpj=\"" + (bin / "topicraft-hc").string() + "\" ^.HPJ\r\n"),
              std::string::npos)
        << readFileBytes(dir / "config" / "WIN.INI");
    EXPECT_TRUE(fs::is_regular_file(dir / "HELP.HLP"));
}
