// topicraft-cli rtf, build and export-rtf: help sources from a folder as a
// script makes them, the compiler run through the WIN.INI association: what a
// folder can make the compiler write, a compiler that fails, a build asked to
// end while it waits.
#include "clirunner.h"
#include "core/base/ansi.h"
#include "folderbytes.h"
#include "pandoc.h"
#include "testprograms.h"
#include "userorderfolder.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// The tests tell by "Welcome", "First letter" and "Second letter" which topics reached an RTF
// file, and by "greek" that the attributes were applied, so these words must stay unique to their
// topics.
const std::vector<Topic> kFolder{
    {"~HelpAttributes", "HelpTopic \"Beta\" { Keywords = \"greek\" }\r\n"},
    {"Contents", "Welcome to [~JUMP Alpha].\r\n"},
    {"Alpha", "First letter.\r\n"},
    {"Beta", "Second letter.\r\n"},
};

// Settings of its own for every run; `hpj` is the associated compiler.
CliRun run(const TempDir& dir, std::vector<std::string> args) {
    CliLaunch launch;
    launch.args = std::move(args);
    // The config directory is not created here. A test that builds with a compiler of its own
    // calls associateCompiler first; without that the build finds no WIN.INI and sets up one
    // itself.
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    return cli(dir, launch);
}

// A stand-in compiler: its results file says `results`; it writes the help
// file unless told not to.
void associateCompiler(const TempDir& dir, const std::string& results, bool writesHelp = true) {
    fs::create_directories(dir / "config");
    // The script gets the project file's path and strips the extension, so HELP.HPJ leads to
    // HELP.HPO beside it. The results stand between single quotes in the script and so must not
    // hold one themselves. Empty results still give a file, with one blank line.
    std::string body = "base=\"${1%.*}\"\nprintf '%s\\n' '" + results + "' > \"$base.HPO\"\n";
    // An empty help file is enough for the build to succeed. The script ends with status 0 whether
    // or not it writes one, so a failure in a test comes from the files it leaves and not from its
    // exit status.
    if (writesHelp)
        body += ": > \"$base.HLP\"\n";
    writeScript(dir / "hc31", body);
    // [Extensions] has to stay the last section of this file, because associateViewer adds its own
    // line at the end.
    writeFileBytes(dir / "config" / "WIN.INI",
                   "[Extensions]\r\nhpj=" + (dir / "hc31").string() + " ^.hpj\r\n");
    writeFileBytes(dir / "config" / "TOPICRFT.INI", "[RareUsageFlags]\r\nRunHpjCompile=Y\r\n");
}

std::string path(const TempDir& dir, const char* name) {
    return (dir / name).string();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The sample folder, imported from its source text into SAMPLHLP.QXN.
void importSample(const TempDir& dir) {
    const char* sourceDir = std::getenv("TOPICRAFT_SOURCE_DIR");
    // A failed ASSERT returns from this helper alone and not from the test, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there as well.
    ASSERT_NE(sourceDir, nullptr) << "run through ctest";
    const std::string source = std::string(sourceDir) + "/samples/SAMPLHLP.TXT";
    CliRun imported =
        run(dir, {"import", path(dir, "SAMPLHLP.QXN"), source, "--delimiter", "#!TOPIC"});
    ASSERT_EQ(imported.status, 0) << imported.err;
}

} // namespace

TEST(CliBuild, JustRtfOnTheSampleFolderSucceedsAndPandocReadsTheRtf) {
    TempDir dir;
    associateCompiler(dir, "");
    ASSERT_NO_FATAL_FAILURE(importSample(dir));

    CliRun r = run(dir, {"build", "--just-rtf", path(dir, "SAMPLHLP.QXN")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The report of success goes to stderr too, as the build's other messages do.
    EXPECT_NE(r.err.find("'" + path(dir, "SAMPLHLP.RTF") +
                         "', HPJ, and, BAT files are successfully created."),
              std::string::npos)
        << r.err;
    for (const char* file : {"SAMPLHLP.RTF", "SAMPLHLP.HPJ", "SAMPLHLP.BAT"})
        EXPECT_TRUE(fs::exists(dir / file)) << file;
    EXPECT_FALSE(fs::exists(dir / "SAMPLHLP.HLP")); // the compiler did not run
    // No title stored: the folder's name stands in for it.
    EXPECT_NE(readFileBytes(dir / "SAMPLHLP.HPJ").find("TITLE=SAMPLHLP\r\n"), std::string::npos);

    // The skip returns from the test, so what follows, the comparison with the rtf command
    // included, runs just where pandoc is installed. What needs no pandoc belongs above this line.
    if (!pandocInstalled())
        GTEST_SKIP() << "pandoc is not installed (scripts/deps.sh installs it)";
    const PandocRun p = pandocJson(dir / "SAMPLHLP.RTF");
    EXPECT_TRUE(p.ok) << p.errors;
    // Help topics carry their context strings, titles and keywords as RTF footnotes, which pandoc
    // reads as notes; finding one shows that it understood them as footnotes and not as plain
    // text.
    EXPECT_NE(p.json.find("\"t\":\"Note\""), std::string::npos);

    // The rtf command writes the same document.
    CliRun rtf = run(dir, {"rtf", path(dir, "SAMPLHLP.QXN"), "-o", path(dir, "other.rtf")});
    ASSERT_EQ(rtf.status, 0) << rtf.err;
    // The bytes are the same although the two files have different names, so nothing in the
    // document may depend on the name of the output.
    EXPECT_EQ(readFileBytes(dir / "other.rtf"), readFileBytes(dir / "SAMPLHLP.RTF"));
}

TEST(CliBuild, OnAFreshMachineOurCompilerBuildsTheSampleToAHelpFile) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(importSample(dir));
    // No WIN.INI yet: the build names topicraft-hc itself, from the build
    // tree. (--no: the offer to open the new help file is declined.)
    CliRun r = run(dir, {"--no", "build", path(dir, "SAMPLHLP.QXN")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The build has to leave both settings behind: the association in WIN.INI and the switch in
    // TOPICRFT.INI that associateCompiler writes by hand for the other tests.
    const std::string win = readFileBytes(dir / "config" / "WIN.INI");
    EXPECT_NE(win.find("topicraft-hc ^.HPJ"), std::string::npos) << win;
    EXPECT_NE(readFileBytes(dir / "config" / "TOPICRFT.INI").find("RunHpjCompile=Y"),
              std::string::npos);
    const std::string hlp = readFileBytes(dir / "SAMPLHLP.HLP");
    ASSERT_GE(hlp.size(), 4u);
    // The length is passed because the literal holds a NUL; without it the string would end after
    // three bytes and the comparison would fail.
    EXPECT_EQ(hlp.substr(0, 4), std::string("\x3f\x5f\x03\x00", 4)); // the WinHelp magic
    // An author's own association is never replaced.
    writeFileBytes(dir / "config" / "WIN.INI", "[Extensions]\r\nhpj=/nowhere/hc31 ^.hpj\r\n");
    // The named compiler does not exist, so this build fails. It must not fall back on
    // topicraft-hc, which would both succeed and replace the author's line.
    CliRun own = run(dir, {"--no", "build", path(dir, "SAMPLHLP.QXN")});
    EXPECT_EQ(own.status, 1);
    EXPECT_NE(readFileBytes(dir / "config" / "WIN.INI").find("/nowhere/hc31"), std::string::npos);
}

TEST(CliBuild, TheFolderFontOfTheSampleIsTheStandardTextFont) {
    TempDir dir;
    associateCompiler(dir, "");
    ASSERT_NO_FATAL_FAILURE(importSample(dir));
    CliRun r = run(dir, {"build", "--just-rtf", "--folder-font", path(dir, "SAMPLHLP.QXN")});
    ASSERT_EQ(r.status, 0) << r.err;
    // This is the entry in the RTF font table, where 2 is the number by which text refers to the
    // font. The check covers the declaration, not which topics use it.
    EXPECT_NE(readFileBytes(dir / "SAMPLHLP.RTF").find("{\\f2\\fmodern Courier New;}"),
              std::string::npos);
}

// Our compiler, as a fresh machine gets it, compiles what the build writes
// without a word: a long title, a contents topic the tags leave out.
TEST(CliBuild, OurCompilerCompilesCleanly) {
    // Both strings are sixty characters long: 15 + 45 and 4 + 56. The project file is to hold the
    // first fifty of each, so the title keeps 35 of its x's. The line end in the expected text
    // proves the cut, since a longer value would not match.
    const std::string title = "Greek letters, " + std::string(45, 'x');
    const std::string copyright = "(c) " + std::string(56, 'y');
    // With the tag PRINT the contents topic is left out of the help, but its context string keeps
    // its number 256 in the include file.
    const std::vector<Topic> printFolder{
        {"~HelpAttributes", "HelpTopic \"Contents\" { SkipIfTag = \"PRINT\" }\r\n"},
        {"Contents", "Welcome to [~JUMP Alpha].\r\n"},
        {"Alpha", "First letter.\r\n"},
    };
    struct Case {
        const char* what;
        std::vector<Topic> folder;
        std::vector<std::string> extra;
        const char* file;               // written by the build
        std::vector<std::string> lines; // that it holds
        std::string warning;            // the only one the compiler gives
    } cases[] = {
        {"title and copyright of sixty characters",
         kFolder,
         {"--title", title, "--copyright", copyright},
         "HELP.HPJ",
         {"\r\nTITLE=" + title.substr(0, 50) + "\r\n",
          "\r\nCOPYRIGHT=" + copyright.substr(0, 50) + "\r\n"}},
        {"contents topic left out by the tags",
         printFolder,
         {"--tags", "PRINT", "--inc"},
         "HELP.INC",
         {"#define\tIDH_CONTENTS\t256\n"},
         // True: the project still names the contents topic the tags left out.
         "Warning: contents topic 'IDH_CONTENTS' is not defined; the first topic is the "
         "contents\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFolder(dir, c.folder);
        std::vector<std::string> args{"--no", "build", path(dir, "HELP.QXN")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        CliRun r = run(dir, args);
        // Read before the first check, so that a wrong exit status is reported together with what
        // the compiler said.
        const std::string results = readFileBytes(dir / "HELP.HPO");
        EXPECT_EQ(r.status, 0) << r.err << results;
        EXPECT_TRUE(fs::exists(dir / "HELP.HLP"));
        EXPECT_EQ(results.find("Error"), std::string::npos) << results;
        std::string others = results;
        // The expected warning is taken out first, so that any further one still fails the search
        // for "Warning". Cases without an expected warning hold an empty string, which find would
        // report at position 0, hence the test for empty.
        if (const std::size_t at = others.find(c.warning); !c.warning.empty() && at != others.npos)
            others.erase(at, c.warning.size());
        EXPECT_EQ(others.find("Warning"), std::string::npos) << results;
        const std::string written = readFileBytes(dir / c.file);
        for (const std::string& line : c.lines)
            EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    }
}

TEST(CliBuild, TheExitStatusIsTheOutcomeOfTheCompilation) {
    struct Case {
        const char* what;
        std::string results;
        bool writesHelp;
        int status;
    } cases[] = {
        {"clean results and a help file", "", true, 0},
        {"errors in the results", "Error 4011: no topics", true, 1},
        {"no help file", "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFolder(dir, kFolder);
        associateCompiler(dir, c.results, c.writesHelp);
        CliRun r = run(dir, {"build", path(dir, "HELP.QXN"), "--smart", "--title", "Greek"});
        EXPECT_EQ(r.status, c.status) << r.err;
        // The project file is written before the compiler starts, so it is there with its title
        // whatever the outcome.
        EXPECT_NE(readFileBytes(dir / "HELP.HPJ").find("TITLE=Greek\r\n"), std::string::npos);
    }
}

TEST(CliBuild, TheResultsFileOfAnyCompilerGoesToStderrAfterErrorsOrWarnings) {
    // Lower-case "error" counts at the start of a line, while "no errors" further along a line
    // does not. When a results file has both kinds, errors decide the message and the status.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* message; // empty: no results shown
        int status;
    } cases[] = {
        {"warnings", {"Warning 4113: Beta has no title", "", "2 topics"}, "Warnings occurred", 0},
        {"errors", {"error 4011: no topics", "Warning 1: x\xE9"}, "Errors occurred", 1},
        {"clean", {"2 topics, no errors"}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFolder(dir, kFolder);
        // This call is for the INI files; the script it writes is replaced below by one that
        // copies a prepared results file.
        associateCompiler(dir, "");
        // Not our compiler: a script that writes its results file in CR LF lines.
        std::string results;
        for (const std::string& l : c.lines)
            results += l + "\r\n";
        // Copying from a file keeps the bytes as they are, carriage returns and the byte E9
        // included, with no quoting by the shell in between.
        writeFileBytes(dir / "results", results);
        writeScript(dir / "hc31", "base=\"${1%.*}\"\ncp '" + path(dir, "results") +
                                      "' \"$base.HPO\"\n: > \"$base.HLP\"\n");
        CliRun r = run(dir, {"build", path(dir, "HELP.QXN")});
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string caption = "Help Compilation Results: from file HELP.HPO:\n";
        // Clean results are not shown at all, so not even the caption may appear.
        if (!*c.message) {
            EXPECT_EQ(r.err.find(caption), std::string::npos) << r.err;
            continue;
        }
        std::string shown = caption;
        // Each line is shown indented by two spaces, an empty one without the indent. The carriage
        // return is dropped and the text turned into UTF-8, so the byte E9 comes out as C3 A9.
        for (const std::string& l : c.lines)
            shown += l.empty() ? "\n" : "  " + topicraft::ansi::toUtf8(l) + "\n";
        // The position is where the next search begins, which makes it a check of the order too:
        // the results must come after the message. It has to be found first, or that search would
        // have no valid start.
        const std::size_t message = r.err.find(c.message);
        ASSERT_NE(message, std::string::npos) << r.err;
        EXPECT_NE(r.err.find(shown, message), std::string::npos) << r.err;
    }
}

// A viewer that records where its standard streams and other descriptors
// lead and its session, then stays until the test lets it go (or gives up).
void associateViewer(const TempDir& dir) {
    const std::string d = dir.path().string();
    // The pid and session files are written under another name and then moved, so a waiting test
    // cannot read one half written. The wait for the release file ends after 300 rounds of 0.1
    // seconds, about half a minute. The session id is the sixth field of the stat file; it is
    // written last, so once it is there the viewer has nothing left to write in the directory.
    writeScript(dir / "viewer",
                // The shell keeps a copy of a redirected stream while the
                // command runs, so the listing still shows what stdout was.
                "ls -l /proc/$$/fd/ > '" + d +
                    "/viewer.fds'\n"
                    "std=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                    "echo \"$std\" > '" +
                    d +
                    "/viewer.std'\n"
                    "echo $$ > '" +
                    d + "/pid' && mv '" + d + "/pid' '" + d +
                    "/viewer.pid'\n"
                    "i=0\n"
                    "while [ ! -e '" +
                    d +
                    "/release' ] && [ $i -lt 300 ]; do sleep 0.1; "
                    "i=$((i+1)); done\n"
                    ": > '" +
                    d +
                    "/viewer.ended'\n"
                    "cut -d' ' -f6 /proc/$$/stat > '" +
                    d + "/sid' && mv '" + d + "/sid' '" + d + "/viewer.sid'\n");
    // The line joins the [Extensions] section that associateCompiler wrote. That function must run
    // first, since it creates the directory and would overwrite this line if it came later.
    writeFileBytes(dir / "config" / "WIN.INI", readFileBytes(dir / "config" / "WIN.INI") +
                                                   "hlp=" + path(dir, "viewer") + " ^.hlp\r\n");
}

TEST(CliBuild, TheNewHelpFileIsOpenedOnlyWithTest) {
    const std::string question = "Do you want to test it?";
    // The question has a switch of its own: --yes, which answers other questions, leaves this one
    // at No, and --test alone turns it to Yes. The escaped bytes in the answers are a dash in
    // UTF-8.
    struct Case {
        std::vector<std::string> flags;
        const char* answered;
        bool opened;
    } cases[] = {
        {{}, " \xE2\x80\x94 answered No (use --test)\n", false},
        {{"--yes"}, " \xE2\x80\x94 answered No (use --test)\n", false},
        {{"--test"}, " \xE2\x80\x94 answered Yes (--test)\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        TempDir dir;
        writeFolder(dir, kFolder);
        associateCompiler(dir, "");
        associateViewer(dir);
        std::vector<std::string> args{"build", path(dir, "HELP.QXN")};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        CliRun r = run(dir, args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(question + c.answered), std::string::npos) << r.err;
        // The viewer outlives the build, so it is released and waited for here; otherwise it would
        // still be writing into the directory while the test removes it.
        if (c.opened) {
            EXPECT_TRUE(waitForFile(dir / "viewer.pid"));
            writeFileBytes(dir / "release", "");
            EXPECT_TRUE(waitForFile(dir / "viewer.sid"));
        }
        EXPECT_EQ(fs::exists(dir / "viewer.pid"), c.opened);
    }
}

TEST(CliBuild, TheViewerIsDetachedSoTheOutputEndsWithTheBuild) {
    TempDir dir;
    writeFolder(dir, kFolder);
    associateCompiler(dir, "");
    associateViewer(dir);
    int ends[2];
    // Close-on-exec keeps the test's own two descriptors out of the programs it starts. A stray
    // copy of the writing end in the viewer would hold the pipe open and spoil the measurement.
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    CliLaunch launch;
    launch.args = {"build", "--test", path(dir, "HELP.QXN")};
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    launch.out = ends[1];
    const pid_t pid = startCli(dir, launch);
    // The test must give up its own writing end, or the loop below would never see the end of the
    // output.
    close(ends[1]);
    // Read to the end of the output: the viewer holds none of it.
    char buffer[256];
    while (read(ends[0], buffer, sizeof buffer) > 0) {
    }
    close(ends[0]);
    CliRun r = waitCli(dir, pid);
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(waitForFile(dir / "viewer.pid")) << r.err;
    // The viewer stays until it is released or its half minute runs out. That it has not ended yet
    // shows that the pipe closed while it was still running, so the release file must not be
    // written before this line.
    EXPECT_FALSE(fs::exists(dir / "viewer.ended")) << "the output ended only with the viewer";
    writeFileBytes(dir / "release", "");
    ASSERT_TRUE(waitForFile(dir / "viewer.sid"));
    // The three lines are the viewer's standard input, output and error, in that order; each must
    // lead to the null device.
    EXPECT_EQ(readFileBytes(dir / "viewer.std"), "/dev/null\n/dev/null\n/dev/null\n");
    // The listing covers the higher descriptors as well. An entry "pipe:" would be the output pipe
    // handed down, and the stderr path would be the file that collects the build's messages.
    const std::string fds = readFileBytes(dir / "viewer.fds");
    EXPECT_EQ(fds.find("pipe:"), std::string::npos) << fds;
    EXPECT_EQ(fds.find(path(dir, "stderr")), std::string::npos) << fds;
    // A session of its own: its session id is its process id.
    EXPECT_EQ(readFileBytes(dir / "viewer.sid"), readFileBytes(dir / "viewer.pid"));
}

TEST(CliBuild, JustCompilingWithoutAProjectFileFailsAndRemovesTheOldHelpFile) {
    TempDir dir;
    writeFolder(dir, kFolder);
    associateCompiler(dir, "");
    // An old help file left in place after a failed build could be taken for a new one, so the
    // build has to remove it even though it never gets as far as compiling.
    writeFileBytes(dir / "HELP.HLP", "old");
    CliRun r = run(dir, {"build", "--just-compile", path(dir, "HELP.QXN")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The project file (.HPJ) not found!"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "HELP.HLP"));
    EXPECT_FALSE(fs::exists(dir / "HELP.RTF"));
    EXPECT_FALSE(fs::exists(dir / "HELP.HPJ"));
}

TEST(CliBuild, ArgumentsAreCheckedBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> extra;
        std::string message;
    } cases[] = {
        {{"--title", " \t "}, "You must enter the title"},
        {{"--tags", "be-ta"}, "Invalid TAG: 'be-ta'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        writeFolder(dir, kFolder);
        associateCompiler(dir, "");
        std::vector<std::string> args{"build", path(dir, "HELP.QXN")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        CliRun r = run(dir, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "HELP.RTF"));
    }
}

TEST(CliBuild, OptionsThatExcludeEachOtherAreAUsageError) {
    struct Case {
        std::vector<std::string> args;
        const char* one;
        const char* other;
    } cases[] = {
        {{"build", "--just-rtf", "--just-compile"}, "--just-rtf", "--just-compile"},
        {{"build", "--just-compile", "--just-rtf"}, "--just-rtf", "--just-compile"},
        {{"build", "--inc", "--just-compile"}, "--inc", "--just-compile"},
        {{"--yes", "build", "--no"}, "--yes", "--no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.one) + " " + c.other);
        TempDir dir;
        writeFolder(dir, kFolder);
        associateCompiler(dir, "");
        std::vector<std::string> args = c.args;
        args.push_back(path(dir, "HELP.QXN"));
        CliRun r = run(dir, args);
        // Wrong usage has status 2, which lets a script tell it from a build that failed with 1.
        EXPECT_EQ(r.status, 2);
        // The check is limited to the first line, because the usage text that follows may name the
        // same options and would satisfy the search by itself.
        const std::string excluded = r.err.substr(0, r.err.find('\n'));
        EXPECT_NE(excluded.find(" excludes "), std::string::npos) << r.err;
        EXPECT_NE(excluded.find(c.one), std::string::npos) << r.err;
        EXPECT_NE(excluded.find(c.other), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: topicraft-cli build"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "HELP.RTF"));
        EXPECT_FALSE(fs::exists(dir / "HELP.HPJ"));
    }
}

TEST(CliRtf, WritesBesideTheFolderWithTheIncludeFileAndNamesAStatementError) {
    TempDir dir;
    writeFolder(dir, kFolder);
    CliRun r = run(dir, {"rtf", path(dir, "HELP.QXN"), "--inc", "--tags", "beta"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string rtf = readFileBytes(dir / "HELP.RTF");
    EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
    // The keyword of Beta arrives as a K footnote, the form in which the help compiler expects
    // keywords. The tag given matches no condition in this folder, so no topic is left out.
    EXPECT_NE(rtf.find("K{\\footnote \\pard\\plain \\fs20 {\\fs20 K} greek}"), std::string::npos);
    EXPECT_NE(readFileBytes(dir / "HELP.INC").find("IDH_BETA"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "HELP.HPJ"));

    // A failed analysis leaves the old file as it was.
    writeFolder(dir, {{"~HelpAttributes", "HelpTopic \"Nope\" { }\r\n"}, {"Alpha", ""}});
    CliRun bad = run(dir, {"rtf", path(dir, "HELP.QXN")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("at: ~HelpAttributes:1:17\n"), std::string::npos) << bad.err;
    // Compared with the text read earlier, so the statement error must be found before the output
    // file is opened for writing.
    EXPECT_EQ(readFileBytes(dir / "HELP.RTF"), rtf);

    // The good folder is put back so that the missing directory is the one reason left for the
    // failure. The message names just the file, without its path.
    writeFolder(dir, kFolder);
    CliRun unwritable = run(dir, {"rtf", path(dir, "HELP.QXN"), "-o", path(dir, "no/such.rtf")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("Can not write to RTF file: such.rtf."), std::string::npos)
        << unwritable.err;
}

TEST(CliExportRtf, WritesTheNamedOrdinaryTopicsWithoutFootnotes) {
    TempDir dir;
    writeFolder(dir, kFolder);
    // "beta" finds the topic Beta, so names are matched without regard to case.
    CliRun r = run(
        dir, {"export-rtf", path(dir, "HELP.QXN"), "beta", "Alpha", "-o", path(dir, "out.rtf")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string rtf = readFileBytes(dir / "out.rtf");
    EXPECT_EQ(rtf.find("\\footnote"), std::string::npos);
    EXPECT_EQ(rtf.find("Welcome"), std::string::npos);
    ASSERT_NE(rtf.find("Second letter"), std::string::npos);
    // Named Beta first, written in list order, as a selection is.
    EXPECT_LT(rtf.find("First letter"), rtf.find("Second letter"));
    // Beta is named twice, in different spellings, and must be written once: the file has to equal
    // the one from before, byte for byte.
    CliRun twice = run(dir, {"export-rtf", path(dir, "HELP.QXN"), "Beta", "Alpha", "beta", "-o",
                             path(dir, "twice.rtf")});
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_EQ(readFileBytes(dir / "twice.rtf"), rtf);

    // With no names given every ordinary topic is exported, and without -o the file goes beside
    // the folder under its name. The word HelpTopic would come from the attributes topic, which is
    // left out.
    CliRun all = run(dir, {"export-rtf", path(dir, "HELP.QXN")});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::string whole = readFileBytes(dir / "HELP.RTF");
    EXPECT_LT(whole.find("Welcome"), whole.find("First letter"));
    EXPECT_EQ(whole.find("HelpTopic"), std::string::npos);

    // A special topic that is named outright is refused with a message, not passed over in
    // silence, and an unknown name is reported as it was typed.
    CliRun special = run(dir, {"export-rtf", path(dir, "HELP.QXN"), "~HelpAttributes"});
    EXPECT_EQ(special.status, 1);
    EXPECT_NE(special.err.find("You did not select proper topics!"), std::string::npos);
    CliRun unknown = run(dir, {"export-rtf", path(dir, "HELP.QXN"), "Gamma"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no topic 'Gamma'"), std::string::npos);
}

// The folder's own texts reach the project file; none of them may point the
// compiler's results at the folder. Our compiler is the one the build picks.
TEST(CliBuild, AFolderCannotTurnTheResultsFileOnItself) {
    struct Case {
        const char* what;
        std::vector<Topic> extra;
        std::vector<std::string> flags;
        int status;
        const char* message; // on stderr, when not empty
    } cases[] = {
        {"an OPTIONS line of its own",
         {{"~HpjAddToSection OPTIONS", "ERRORLOG=HELP.QXN\r\n"}},
         {},
         0,
         ""},
        {"a second OPTIONS section",
         {{"~HpjAddToSection FILES", "\r\n[OPTIONS]\r\nERRORLOG=HELP.QXN\r\n"}},
         {},
         1,
         "ran and failed with exit status 1"},
        {"a line break in the typed title",
         {},
         {"--title", "Greek\r\n[OPTIONS]\r\nERRORLOG=HELP.QXN"},
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::vector<Topic> topics = kFolder;
        topics.insert(topics.end(), c.extra.begin(), c.extra.end());
        writeFolder(dir, topics);
        // Taken after the folder is written and before the build, as the measure for the last
        // check. The name hides the helper function folderBytes inside this loop.
        const std::string folderBytes = readFileBytes(dir / "HELP.QXN");
        std::vector<std::string> args{"--no", "build", path(dir, "HELP.QXN")};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const CliRun r = run(dir, args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (*c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
        EXPECT_EQ(readFileBytes(dir / "HELP.QXN"), folderBytes);
    }
}

// A directory under the results file's name: the compiler cannot write its
// results, says so and exits 1; the build must not read the directory as an
// empty, clean results file, nor blame the start of the compiler.
TEST(CliBuild, ACompilerThatFailsWithoutResultsFailsTheBuild) {
    TempDir dir;
    writeFolder(dir, kFolder);
    // A directory cannot be opened for writing even by root, so this fails the compiler on every
    // machine, which a write-protected file would not.
    fs::create_directory(dir / "HELP.HPO");
    const CliRun r = run(dir, {"--no", "build", path(dir, "HELP.QXN")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("ran and failed with exit status 1 without writing its results file '" +
                         path(dir, "HELP.HPO") + "'"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("Can't run the help compiler"), std::string::npos) << r.err;
}

// Asked to end while the compiler runs, the build says so once and ends the
// compiler with everything it started: here a child that holds a pipe open,
// whose reading end sees the hang-up only when that child is gone.
TEST(CliBuild, ABuildAskedToEndStopsTheCompilersProcessGroupAndSaysSo) {
    TempDir dir;
    writeFolder(dir, kFolder);
    ASSERT_EQ(::mkfifo((dir / "held").c_str(), 0600), 0);
    // Opened before the script runs, because the child's own opening for writing blocks until
    // there is a reader. Non-blocking mode lets this call return while there is no writer yet, and
    // close-on-exec keeps the reading end out of the build.
    const int held = ::open((dir / "held").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);
    fs::create_directories(dir / "config");
    // The child opens the pipe before it says it started.
    writeScript(dir / "hc31", "(: > '" + path(dir, "started") + "'; exec sleep 1000) > '" +
                                  path(dir, "held") + "' &\nwait\n");
    writeFileBytes(dir / "config" / "WIN.INI",
                   "[Extensions]\r\nhpj=" + path(dir, "hc31") + " ^.hpj\r\n");
    writeFileBytes(dir / "config" / "TOPICRFT.INI", "[RareUsageFlags]\r\nRunHpjCompile=Y\r\n");

    CliLaunch launch;
    launch.args = {"--no", "build", path(dir, "HELP.QXN")};
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    const pid_t pid = startCli(dir, launch);
    // Without this wait the signal could arrive before the compiler is started, and there would be
    // no process group to end.
    ASSERT_TRUE(waitForFile(dir / "started"));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const CliRun r = waitCli(dir, pid);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(occurrences(r.err, "was asked to end while it waited for the help compiler"), 1u)
        << r.err;

    // The bound only keeps a failing run from hanging; the child ends at once.
    pollfd p{held, POLLIN, 0};
    // Nothing is ever written to the pipe, so the one event that can come is the hang-up, which
    // poll reports without being asked for it. The sleep lasts 1000 seconds, far beyond the 60
    // allowed here, so a child left alone makes this fail.
    ASSERT_EQ(::poll(&p, 1, 60000), 1) << "the compiler's child still runs";
    EXPECT_NE(p.revents & POLLHUP, 0);
    char byte = 0;
    // A result of 0 is the end of the file. While a writer still had the pipe open, a non-blocking
    // read would give -1 instead.
    EXPECT_EQ(::read(held, &byte, 1), 0);
    ::close(held);
}

TEST(CliExportRtf, TakesTheTagsAndTheFolderFontAsTheExportDialogDoes) {
    TempDir dir;
    // The records are put together by hand because this test needs a header of its own, with a
    // folder font in it.
    std::vector<TopicBytes> records;
    for (const Topic& t :
         std::vector<Topic>{{"~HelpAttributes", "HelpTopic \"Beta\" { SkipIfTag = \"PRINT\" }\r\n"},
                            {"Alpha", "First letter.\r\n"},
                            {"Beta", "Second letter.\r\n"}})
        records.push_back({t.name, t.text, newRecord36(false, false, records.size() + 1)});
    std::string header = newHeader834();
    header.replace(60, 2, word(1));
    // The face is replaced by exactly eight bytes, the seven letters and a closing NUL, so the
    // fields behind it keep their offsets. The length must be passed, or the NUL would be lost and
    // the header would shrink.
    header.replace(4 + 18, 8, std::string("Courier\0", 8)); // the folder font's face
    header.replace(54, 2, word(13));                        // and its size in points
    writeFileBytes(dir / "HELP.QXN", folderBytes(9049, 0, records, header));
    // Tags match without regard to case, and one match in a list is enough: both "print" and
    // "beta;PRINT" leave out Beta, whose condition is PRINT. The font option works independently
    // of the tags.
    struct Case {
        std::vector<std::string> flags;
        bool beta, folderFont;
    } cases[] = {
        {{}, true, false},
        {{"--tags", "print"}, false, false},
        {{"--folder-font"}, true, true},
        {{"--folder-font", "--tags", "beta;PRINT"}, false, true},
    };
    for (const Case& c : cases) {
        // The number of flags is enough to tell the cases apart: 0, 2, 1 and 3.
        SCOPED_TRACE(c.flags.size());
        std::vector<std::string> args{"export-rtf", path(dir, "HELP.QXN")};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        CliRun r = run(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string rtf = readFileBytes(dir / "HELP.RTF");
        EXPECT_NE(rtf.find("First letter"), std::string::npos);
        EXPECT_EQ(rtf.find("Second letter") != std::string::npos, c.beta);
        // The semicolon ends a name in the font table, so Courier New does not match. RTF counts
        // sizes in half points, which turns the 13 points of the header into fs26 on the next
        // line.
        EXPECT_EQ(rtf.find("Courier;") != std::string::npos, c.folderFont) << rtf.substr(0, 400);
        EXPECT_EQ(rtf.find("\\fs26 ") != std::string::npos, c.folderFont);
    }
    // The folder's own options are left as they were.
    EXPECT_EQ(readFileBytes(dir / "HELP.QXN"), folderBytes(9049, 0, records, header));
    CliRun bad = run(dir, {"export-rtf", path(dir, "HELP.QXN"), "--tags", "be-ta"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("Invalid TAG: 'be-ta'."), std::string::npos) << bad.err;
}
