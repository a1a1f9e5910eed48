// topicraft-cli rtf, build and export-rtf: help sources from a folder as a
// script makes them, the compiler run through the WIN.INI association.
#include "clirunner.h"
#include "folderbytes.h"
#include "pandoc.h"
#include "testprograms.h"
#include "userorderfolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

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
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    return cli(dir, launch);
}

// A stand-in compiler: its results file says `results`; it writes the help
// file unless told not to.
void associateCompiler(const TempDir& dir, const std::string& results, bool writesHelp = true) {
    fs::create_directories(dir / "config");
    std::string body = "base=\"${1%.*}\"\nprintf '%s\\n' '" + results + "' > \"$base.HPO\"\n";
    if (writesHelp)
        body += ": > \"$base.HLP\"\n";
    writeScript(dir / "hc31", body);
    writeFileBytes(dir / "config" / "WIN.INI",
                   "[Extensions]\r\nhpj=" + (dir / "hc31").string() + " ^.hpj\r\n");
    writeFileBytes(dir / "config" / "TOPICRFT.INI", "[RareUsageFlags]\r\nRunHpjCompile=Y\r\n");
}

std::string path(const TempDir& dir, const char* name) {
    return (dir / name).string();
}

// The sample folder, imported from its source text into SAMPLHLP.QXN.
void importSample(const TempDir& dir) {
    const char* sourceDir = std::getenv("TOPICRAFT_SOURCE_DIR");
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
    EXPECT_NE(r.err.find("'" + path(dir, "SAMPLHLP.RTF") +
                         "', HPJ, and, BAT files are successfully created."),
              std::string::npos)
        << r.err;
    for (const char* file : {"SAMPLHLP.RTF", "SAMPLHLP.HPJ", "SAMPLHLP.BAT"})
        EXPECT_TRUE(fs::exists(dir / file)) << file;
    EXPECT_FALSE(fs::exists(dir / "SAMPLHLP.HLP")); // the compiler did not run
    // No title stored: the folder's name stands in for it.
    EXPECT_NE(readFileBytes(dir / "SAMPLHLP.HPJ").find("TITLE=SAMPLHLP\r\n"), std::string::npos);

    if (!pandocInstalled())
        GTEST_SKIP() << "pandoc is not installed (scripts/deps.sh installs it)";
    const PandocRun p = pandocJson(dir / "SAMPLHLP.RTF");
    EXPECT_TRUE(p.ok) << p.errors;
    EXPECT_NE(p.json.find("\"t\":\"Note\""), std::string::npos);

    // The rtf command writes the same document.
    CliRun rtf = run(dir, {"rtf", path(dir, "SAMPLHLP.QXN"), "-o", path(dir, "other.rtf")});
    ASSERT_EQ(rtf.status, 0) << rtf.err;
    EXPECT_EQ(readFileBytes(dir / "other.rtf"), readFileBytes(dir / "SAMPLHLP.RTF"));
}

TEST(CliBuild, OnAFreshMachineOurCompilerBuildsTheSampleToAHelpFile) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(importSample(dir));
    // No WIN.INI yet: the build names topicraft-hc itself, from the build
    // tree. (--no: the offer to open the new help file is declined.)
    CliRun r = run(dir, {"--no", "build", path(dir, "SAMPLHLP.QXN")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string win = readFileBytes(dir / "config" / "WIN.INI");
    EXPECT_NE(win.find("topicraft-hc ^.HPJ"), std::string::npos) << win;
    EXPECT_NE(readFileBytes(dir / "config" / "TOPICRFT.INI").find("RunHpjCompile=Y"),
              std::string::npos);
    const std::string hlp = readFileBytes(dir / "SAMPLHLP.HLP");
    ASSERT_GE(hlp.size(), 4u);
    EXPECT_EQ(hlp.substr(0, 4), std::string("\x3f\x5f\x03\x00", 4)); // the WinHelp magic
    // An author's own association is never replaced.
    writeFileBytes(dir / "config" / "WIN.INI", "[Extensions]\r\nhpj=/nowhere/hc31 ^.hpj\r\n");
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
    EXPECT_NE(readFileBytes(dir / "SAMPLHLP.RTF").find("{\\f2\\fmodern Courier New;}"),
              std::string::npos);
}

// Our compiler, as a fresh machine gets it, compiles what the build writes
// without a word: a long title, a contents topic the tags leave out.
TEST(CliBuild, OurCompilerCompilesCleanly) {
    const std::string title = "Greek letters, " + std::string(45, 'x');
    const std::string copyright = "(c) " + std::string(56, 'y');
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
        const std::string results = readFileBytes(dir / "HELP.HPO");
        EXPECT_EQ(r.status, 0) << r.err << results;
        EXPECT_TRUE(fs::exists(dir / "HELP.HLP"));
        EXPECT_EQ(results.find("Error"), std::string::npos) << results;
        std::string others = results;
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
        EXPECT_NE(readFileBytes(dir / "HELP.HPJ").find("TITLE=Greek\r\n"), std::string::npos);
    }
}

TEST(CliBuild, JustCompilingWithoutAProjectFileFailsAndRemovesTheOldHelpFile) {
    TempDir dir;
    writeFolder(dir, kFolder);
    associateCompiler(dir, "");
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
        {{"--just-rtf", "--just-compile"}, "exclude each other"},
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

TEST(CliRtf, WritesBesideTheFolderWithTheIncludeFileAndNamesAStatementError) {
    TempDir dir;
    writeFolder(dir, kFolder);
    CliRun r = run(dir, {"rtf", path(dir, "HELP.QXN"), "--inc", "--tags", "beta"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string rtf = readFileBytes(dir / "HELP.RTF");
    EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
    EXPECT_NE(rtf.find("K{\\footnote \\pard\\plain \\fs20 {\\fs20 K} greek}"), std::string::npos);
    EXPECT_NE(readFileBytes(dir / "HELP.INC").find("IDH_BETA"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "HELP.HPJ"));

    // A failed analysis leaves the old file as it was.
    writeFolder(dir, {{"~HelpAttributes", "HelpTopic \"Nope\" { }\r\n"}, {"Alpha", ""}});
    CliRun bad = run(dir, {"rtf", path(dir, "HELP.QXN")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("at: ~HelpAttributes offset "), std::string::npos) << bad.err;
    EXPECT_EQ(readFileBytes(dir / "HELP.RTF"), rtf);

    writeFolder(dir, kFolder);
    CliRun unwritable = run(dir, {"rtf", path(dir, "HELP.QXN"), "-o", path(dir, "no/such.rtf")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("Can not write to RTF file: such.rtf."), std::string::npos)
        << unwritable.err;
}

TEST(CliExportRtf, WritesTheNamedOrdinaryTopicsWithoutFootnotes) {
    TempDir dir;
    writeFolder(dir, kFolder);
    CliRun r = run(
        dir, {"export-rtf", path(dir, "HELP.QXN"), "beta", "Alpha", "-o", path(dir, "out.rtf")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string rtf = readFileBytes(dir / "out.rtf");
    EXPECT_EQ(rtf.find("\\footnote"), std::string::npos);
    EXPECT_EQ(rtf.find("Welcome"), std::string::npos);
    ASSERT_NE(rtf.find("Second letter"), std::string::npos);
    EXPECT_LT(rtf.find("Second letter"), rtf.find("First letter"));

    CliRun all = run(dir, {"export-rtf", path(dir, "HELP.QXN")});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::string whole = readFileBytes(dir / "HELP.RTF");
    EXPECT_LT(whole.find("Welcome"), whole.find("First letter"));
    EXPECT_EQ(whole.find("HelpTopic"), std::string::npos);

    CliRun special = run(dir, {"export-rtf", path(dir, "HELP.QXN"), "~HelpAttributes"});
    EXPECT_EQ(special.status, 1);
    EXPECT_NE(special.err.find("You did not select proper topics!"), std::string::npos);
    CliRun unknown = run(dir, {"export-rtf", path(dir, "HELP.QXN"), "Gamma"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no topic 'Gamma'"), std::string::npos);
}
