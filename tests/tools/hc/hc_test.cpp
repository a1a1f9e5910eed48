// topicraft-hc as the help build starts it: a real process on real files.

#include "tempdir.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using topicraft::testing::readFileBytes;
using topicraft::testing::TempDir;
using topicraft::testing::writeFileBytes;

const std::string kRtf =
    "{\\rtf1 \\ansi\\deff0\\fs20 {\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n"
    "{\\colortbl;\n\\red0\\green0\\blue0;\n}\\page\n"
    "${\\footnote \\pard\\plain \\fs20 {\\fs20 $} Contents}\n"
    "K{\\footnote \\pard\\plain \\fs20 {\\fs20 K} Contents}\n"
    "#{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 #} CONTENTS}\n"
    "\\pard\\keepn {\\b\\cf1\\fs24 Contents}\\par\n"
    "\\pard\\li100 See {\\uldb the second topic}{\\v SECOND} and {\\ul a popup}{\\v POP}.\\par\n"
    "\\page\n${\\footnote \\pard\\plain \\fs20 {\\fs20 $} Second}\n"
    "#{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 #} SECOND}\n"
    "\\pard Second topic text.\\par\n"
    "\\page\n${\\footnote \\pard\\plain \\fs20 {\\fs20 $} Pop}\n"
    "#{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 #} POP}\n\\pard Popup text.\\par\n}";

std::string project(const TempDir& dir, const std::string& rtfName) {
    return "[OPTIONS]\r\nTITLE=Small Help\r\nCITATION=Help created with Topicraft Pro\r\n"
           "COMPRESS=0\r\nOLDKEYPHRASE=NO\r\nCONTENTS=CONTENTS\r\nERRORLOG=" +
           (dir / "SMALL.HPO").string() + "\r\n\r\n\r\n[FILES]\r\n" + (dir / rtfName).string() +
           "\r\n\r\n\r\n[WINDOWS]\r\nmain=,,0,,\r\n\r\n\r\n[CONFIG]\r\nBrowseButtons()\r\n\r\n";
}

int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string hc() {
    return TOPICRAFT_HC;
}

bool resultLineIs(const std::string& results, const char* word) {
    // A results line marks an error or warning when it begins with the word.
    std::size_t start = 0;
    while (start < results.size()) {
        std::size_t end = results.find('\n', start);
        std::string line = results.substr(start, end - start);
        if (line.rfind(word, 0) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

TEST(HelpCompilerProgram, CleanProjectWritesTheHelpFileAndACleanResultsFile) {
    TempDir dir;
    writeFileBytes(dir / "SMALL.RTF", kRtf);
    writeFileBytes(dir / "SMALL.HPJ", project(dir, "SMALL.RTF"));
    EXPECT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > " + (dir / "out").string()), 0);
    std::string hlp = readFileBytes(dir / "SMALL.HLP");
    ASSERT_GT(hlp.size(), 16u);
    EXPECT_EQ(hlp.substr(0, 4), std::string("\x3F\x5F\x03\x00", 4));
    std::string results = readFileBytes(dir / "SMALL.HPO");
    EXPECT_FALSE(resultLineIs(results, "Error"));
    EXPECT_FALSE(resultLineIs(results, "Warning"));
    EXPECT_NE(results.find("SMALL.HLP written"), std::string::npos) << results;
    EXPECT_EQ(readFileBytes(dir / "out"), results);
}

TEST(HelpCompilerProgram, ProblemsGoToTheResultsFileAndTheExitStatus) {
    TempDir dir;
    writeFileBytes(dir / "SMALL.HPJ", project(dir, "MISSING.RTF"));
    EXPECT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/null"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "SMALL.HLP"));
    std::string results = readFileBytes(dir / "SMALL.HPO");
    EXPECT_TRUE(resultLineIs(results, "Error: SMALL.HPJ line 11: cannot read the RTF file"))
        << results;

    // Warnings alone still give the help file and status 0.
    std::string rtf = kRtf;
    rtf.replace(rtf.find("{\\v POP}"), 8, "{\\v NOPE}");
    writeFileBytes(dir / "SMALL.RTF", rtf);
    writeFileBytes(dir / "SMALL.HPJ", project(dir, "SMALL.RTF"));
    EXPECT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/null"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "SMALL.HLP"));
    results = readFileBytes(dir / "SMALL.HPO");
    EXPECT_TRUE(
        resultLineIs(results, "Warning: SMALL.RTF, topic 1 'Contents': unresolved popup to 'NOPE'"))
        << results;
    EXPECT_FALSE(resultLineIs(results, "Error"));
}

// An RTF file that cannot be read is named where the compiler looked for
// it, the directory's own name intact, after the project line that names it.
TEST(HelpCompilerProgram, AnRtfFileItCannotReadIsNamedWithItsProjectLine) {
    struct Case {
        const char* directory;
        const char* named; // in [FILES]; DIR stands for the directory in DOS form
    } cases[] = {
        {"\xE2\x82\xACuro", "MISSING.RTF"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "MISSING.RTF"},
        {"plain", "DIR\\MISSING.RTF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        TempDir dir;
        const std::filesystem::path sub = dir / c.directory;
        std::filesystem::create_directories(sub);
        std::string named = c.named;
        if (named.starts_with("DIR")) {
            std::string dos = "Z:" + sub.string();
            for (char& ch : dos)
                if (ch == '/')
                    ch = '\\';
            named.replace(0, 3, dos);
        }
        writeFileBytes(sub / "P.HPJ",
                       "[OPTIONS]\r\nERRORLOG=P.HPO\r\n[FILES]\r\n" + named + "\r\n");
        EXPECT_EQ(run(hc() + " '" + (sub / "P.HPJ").string() + "' > /dev/null"), 1);
        const std::string results = readFileBytes(sub / "P.HPO");
        EXPECT_TRUE(resultLineIs(results, ("Error: P.HPJ line 4: cannot read the RTF file " +
                                           (sub / "MISSING.RTF").string())
                                              .c_str()))
            << results;
    }
}

// A program opens help by number: a number that two context strings share
// opens the topic of the first, and the author is told of the second.
TEST(HelpCompilerProgram, MapRepeatsAreWarningsAndTheHelpFileIsWritten) {
    struct Case {
        const char* what;
        std::string map;
        std::vector<std::string> warnings;
    } cases[] = {
        {"two context strings, one number",
         "CONTENTS 10\r\n#define SECOND 11\r\nPOP=10\r\n",
         {"Warning: SMALL.HPJ line 17: context number 10 of 'POP' is already given to 'CONTENTS'; "
          "left out"}},
        {"one context string, two numbers",
         "CONTENTS 10\r\nCONTENTS 12\r\nPOP 11\r\n",
         {"Warning: SMALL.HPJ line 16: context string 'CONTENTS' is mapped to 10 already; number "
          "12 left out"}},
        {"one context string twice", "CONTENTS 10\r\ncontents 10\r\nPOP 11\r\n", {}},
        {"a number each", "CONTENTS 10\r\nSECOND 11\r\nPOP 12\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFileBytes(dir / "SMALL.RTF", kRtf);
        std::string hpj = project(dir, "SMALL.RTF");
        hpj.insert(hpj.find("[WINDOWS]"), "[MAP]\r\n" + c.map + "\r\n\r\n");
        writeFileBytes(dir / "SMALL.HPJ", hpj);
        const int status = run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/null");
        const std::string results = readFileBytes(dir / "SMALL.HPO");
        EXPECT_EQ(status, 0) << results;
        EXPECT_TRUE(std::filesystem::exists(dir / "SMALL.HLP"));
        EXPECT_FALSE(resultLineIs(results, "Error")) << results;
        for (const std::string& w : c.warnings)
            EXPECT_TRUE(resultLineIs(results, w.c_str())) << results;
        if (c.warnings.empty()) {
            EXPECT_FALSE(resultLineIs(results, "Warning")) << results;
        }
    }
}

// After a failed run no help file stands under the project's name: the
// earlier one would be tested as this run's result.
TEST(HelpCompilerProgram, AFailedRunLeavesNoEarlierHelpFile) {
    struct Case {
        const char* what;
        std::string rtf; // empty: the project names an RTF file that is not there
        bool projectReadable = true;
    } cases[] = {
        {"a missing RTF file", ""},
        {"an error in the RTF file", "{\\rtf1 \\page #{\\footnote bad one}x\\par}"},
        {"an unreadable project", kRtf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFileBytes(dir / "SMALL.RTF", kRtf);
        writeFileBytes(dir / "SMALL.HPJ", project(dir, "SMALL.RTF"));
        ASSERT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/null"), 0);
        ASSERT_TRUE(std::filesystem::exists(dir / "SMALL.HLP"));

        if (c.rtf.empty())
            writeFileBytes(dir / "SMALL.HPJ", project(dir, "MISSING.RTF"));
        else
            writeFileBytes(dir / "SMALL.RTF", c.rtf);
        if (!c.projectReadable) {
            std::filesystem::remove(dir / "SMALL.HPJ");
            std::filesystem::create_directory(dir / "SMALL.HPJ");
        }
        EXPECT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > " + (dir / "out").string()),
                  1);
        EXPECT_TRUE(resultLineIs(readFileBytes(dir / "out"), "Error"))
            << readFileBytes(dir / "out");
        EXPECT_FALSE(std::filesystem::exists(dir / "SMALL.HLP"));
    }

    // A link under the help file's name goes; the file it points at stays.
    TempDir dir;
    writeFileBytes(dir / "ELSEWHERE.HLP", "not ours");
    std::filesystem::create_symlink(dir / "ELSEWHERE.HLP", dir / "SMALL.HLP");
    writeFileBytes(dir / "SMALL.HPJ", project(dir, "MISSING.RTF"));
    EXPECT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/null"), 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "SMALL.HLP")));
    EXPECT_EQ(readFileBytes(dir / "ELSEWHERE.HLP"), "not ours");

    // A read-only help file is the author's to remove.
    writeFileBytes(dir / "SMALL.HLP", "protected");
    ::chmod((dir / "SMALL.HLP").c_str(), 0444);
    writeFileBytes(dir / "SMALL.RTF", kRtf);
    writeFileBytes(dir / "SMALL.HPJ", project(dir, "SMALL.RTF"));
    EXPECT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > " + (dir / "out").string()), 1);
    EXPECT_TRUE(resultLineIs(
        readFileBytes(dir / "out"),
        ("Error: the help file " + (dir / "SMALL.HLP").string() + " is read-only").c_str()))
        << readFileBytes(dir / "out");
    EXPECT_EQ(readFileBytes(dir / "SMALL.HLP"), "protected");
}

TEST(HelpCompilerProgram, UsageAndMissingProject) {
    TempDir dir;
    EXPECT_EQ(run(hc() + " 2> /dev/null"), 2);
    EXPECT_EQ(run(hc() + " " + (dir / "NONE.HPJ").string() + " > " + (dir / "out").string()), 1);
    EXPECT_TRUE(resultLineIs(readFileBytes(dir / "out"), "Error: cannot read the project file"));
}

// A project in `dir`/proj whose compile reads every kind of input: RTF, map
// file, a listed bitmap and baggage, each a file of its own.
std::string projectWithInputs(const std::filesystem::path& proj, const std::string& errorLog) {
    std::filesystem::create_directories(proj);
    writeFileBytes(proj / "SMALL.RTF", kRtf);
    writeFileBytes(proj / "MAP.INC", "#define CONTENTS 1\n");
    writeFileBytes(proj / "ART.BMP", "BM not a picture the compile needs");
    writeFileBytes(proj / "DATA.BIN", "baggage");
    const std::string hpj =
        "[OPTIONS]\r\nTITLE=Small Help\r\nCONTENTS=CONTENTS\r\nERRORLOG=" + errorLog +
        "\r\n[FILES]\r\nSMALL.RTF\r\n[MAP]\r\n#include <MAP.INC>\r\n"
        "[BITMAPS]\r\nART.BMP\r\n[BAGGAGE]\r\nDATA.BIN\r\n";
    writeFileBytes(proj / "SMALL.HPJ", hpj);
    return hpj;
}

// The results file goes where the project says only when that destroys
// nothing: not over any file the compile reads or writes, not over a file
// another program holds locked (an open folder), not outside the project's
// directory (by a relative name, an absolute one or a link).
TEST(HelpCompilerProgram, TheResultsFileNeverReplacesAnInputNorLeavesTheProject) {
    struct Case {
        const char* what;
        std::string errorLog; // as the project names it
        std::string victim;   // the file that must keep its bytes, below the test directory
        std::string error;    // what stdout says
    } cases[] = {
        {"the RTF file", "SMALL.RTF", "proj/SMALL.RTF", "which this compile reads or writes"},
        {"the project itself", "SMALL.HPJ", "proj/SMALL.HPJ", "which this compile reads"},
        {"the map file", "MAP.INC", "proj/MAP.INC", "which this compile reads"},
        {"a listed bitmap", "ART.BMP", "proj/ART.BMP", "which this compile reads"},
        {"baggage", "DATA.BIN", "proj/DATA.BIN", "which this compile reads"},
        {"the help file", "SMALL.HLP", "proj/SMALL.HLP", "which this compile reads or writes"},
        {"a locked file", "FOLDER.QXN", "proj/FOLDER.QXN", "is held open by another program"},
        {"a parent by a DOS name", "..\\VICTIM", "VICTIM", "lies outside the project's"},
        {"an absolute path", "", "VICTIM", "lies outside the project's"},
        {"a link to outside", "LINK.HPO", "VICTIM", "lies outside the project's"},
        {"a name not there yet", "..\\NEW.HPO", "NEW.HPO", "lies outside the project's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path proj = dir / "proj";
        const std::string errorLog = c.errorLog.empty() ? (dir / "VICTIM").string() : c.errorLog;
        projectWithInputs(proj, errorLog);
        writeFileBytes(dir / "VICTIM", "keep me");
        writeFileBytes(proj / "SMALL.HLP", "the last help file");
        writeFileBytes(proj / "FOLDER.QXN", "an open folder");
        std::filesystem::create_symlink(dir / "VICTIM", proj / "LINK.HPO");
        const int held = ::open((proj / "FOLDER.QXN").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        const bool existed = std::filesystem::exists(dir / c.victim);
        const std::string before = existed ? readFileBytes(dir / c.victim) : std::string();

        EXPECT_EQ(run(hc() + " " + (proj / "SMALL.HPJ").string() + " > " + (dir / "out").string()),
                  1);
        ::close(held);
        const std::string out = readFileBytes(dir / "out");
        EXPECT_TRUE(resultLineIs(out, "Error: the results file")) << out;
        EXPECT_NE(out.find(c.error), std::string::npos) << out;
        // A run whose results cannot be kept writes no help file either,
        // and leaves none of an earlier run to be taken for its own.
        EXPECT_FALSE(std::filesystem::exists(proj / "SMALL.HLP"));
        if (c.victim == "proj/SMALL.HLP")
            continue; // gone as the earlier help file, not replaced by the results
        EXPECT_EQ(std::filesystem::exists(dir / c.victim), existed);
        if (existed) {
            EXPECT_EQ(readFileBytes(dir / c.victim), before);
        }
    }

    // Below the project's directory is where the results belong.
    TempDir dir;
    projectWithInputs(dir.path(), "LOGS\\SMALL.HPO");
    std::filesystem::create_directory(dir / "LOGS");
    EXPECT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/null"), 0);
    EXPECT_NE(readFileBytes(dir / "LOGS" / "SMALL.HPO").find("SMALL.HLP written"),
              std::string::npos);
}

// What is not a regular file gives an error naming it: no endless read of a
// device, no wait for a pipe's writer.
TEST(HelpCompilerProgram, SourcesMustBeRegularFiles) {
    struct Case {
        const char* section;
        const char* line;
        const char* error;
    } cases[] = {
        {"FILES", "PIPE.RTF", "SMALL.HPJ line 6: the RTF file ./PIPE.RTF is not a regular file"},
        {"BAGGAGE", "/dev/zero", "the baggage file /dev/zero is not a regular file"},
        {"BAGGAGE", "PIPE.RTF", "the baggage file ./PIPE.RTF is not a regular file"},
        {"BAGGAGE", "LOGS", "the baggage file ./LOGS is not a regular file"},
        {"FILES", "HUGE.RTF",
         "SMALL.HPJ line 6: the RTF file ./HUGE.RTF is larger than the 64 MB (67108864 bytes) the "
         "compiler reads "
         "of a source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        ASSERT_EQ(::mkfifo((dir / "PIPE.RTF").c_str(), 0600), 0);
        std::filesystem::create_directory(dir / "LOGS");
        // Sparse: one byte past the limit costs no disk.
        writeFileBytes(dir / "HUGE.RTF", "{\\rtf1 ");
        std::filesystem::resize_file(dir / "HUGE.RTF", (std::uintmax_t{64} << 20) + 1);
        writeFileBytes(dir / "SMALL.RTF", kRtf);
        writeFileBytes(dir / "SMALL.HPJ",
                       "[OPTIONS]\r\nERRORLOG=SMALL.HPO\r\n[FILES]\r\nSMALL.RTF\r\n[" +
                           std::string(c.section) + "]\r\n" + c.line + "\r\n");
        // From the project's directory, as the help build starts it.
        EXPECT_EQ(run("cd " + dir.path().string() + " && " + hc() + " SMALL.HPJ > /dev/null"), 1);
        const std::string results = readFileBytes(dir / "SMALL.HPO");
        EXPECT_TRUE(resultLineIs(results, (std::string("Error: ") + c.error).c_str())) << results;
        EXPECT_FALSE(std::filesystem::exists(dir / "SMALL.HLP"));
    }
}

// Results that cannot reach standard output are a failed run.
TEST(HelpCompilerProgram, AnUnwritableStandardOutputFailsTheRun) {
    TempDir dir;
    writeFileBytes(dir / "SMALL.RTF", kRtf);
    writeFileBytes(dir / "SMALL.HPJ", project(dir, "SMALL.RTF"));
    EXPECT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/full 2> /dev/null"), 1);
    // The results file itself was written.
    EXPECT_NE(readFileBytes(dir / "SMALL.HPO").find("SMALL.HLP written"), std::string::npos);
}

bool onPath(const char* program) {
    return run(std::string("command -v ") + program + " > /dev/null 2>&1") == 0;
}

// Wine's help viewer on a virtual display, in a prefix of our own kept
// between runs (the first start builds it); its +winhelp trace tells what it
// read. Wine itself now and then fails to start when its address space
// collides at load ("failed to map the shared user data"): that start is
// tried again, as it says nothing about the file.
std::string winhelpTrace(const std::filesystem::path& helpFile, const std::string& args,
                         const std::filesystem::path& trace) {
    const std::string prefix = "/tmp/topicraft-hc-wine-" + std::to_string(getuid());
    std::string out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        run("WINEPREFIX=" + prefix + " WINEDEBUG=+winhelp timeout 240 xvfb-run -a sh -c '" +
            "timeout 12 wine winhlp32 " + args + " " + helpFile.string() + "' > /dev/null 2> " +
            trace.string());
        out = readFileBytes(trace);
        if (out.find("failed to map the shared user data") == std::string::npos)
            break;
    }
    return out;
}

// The peer that must read our files: Wine's help viewer, run on a virtual
// display. Its +winhelp trace tells what it read.
TEST(HelpCompilerProgram, WineViewerReadsTheFile) {
    if (!onPath("wine") || !onPath("xvfb-run") || !onPath("timeout"))
        GTEST_SKIP() << "wine, xvfb-run or timeout is not installed";
    TempDir dir;
    writeFileBytes(dir / "SMALL.RTF", kRtf);
    writeFileBytes(dir / "SMALL.HPJ", project(dir, "SMALL.RTF"));
    ASSERT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/null"), 0);
    auto view = [&](const std::string& args, const std::string& trace) {
        winhelpTrace(dir / "SMALL.HLP", args, trace);
    };
    view("", (dir / "open.trace").string());
    std::string trace = readFileBytes(dir / "open.trace");
    for (const char* page : {"title=\"Contents\"", "title=\"Second\"", "title=\"Pop\""})
        EXPECT_NE(trace.find(page), std::string::npos) << page << " not read:\n"
                                                       << trace.substr(0, 4000);
    EXPECT_NE(trace.find("Title: \"Small Help\""), std::string::npos);
    EXPECT_NE(trace.find("Got text: \"See \""), std::string::npos) << "contents topic not shown";
    EXPECT_EQ(trace.find("err:winhelp"), std::string::npos)
        << trace.substr(trace.find("err:winhelp"), 400);

    // Opening by context string goes through |CONTEXT to the second topic.
    view("-i SECOND", (dir / "second.trace").string());
    trace = readFileBytes(dir / "second.trace");
    EXPECT_NE(trace.find("PageByHash"), std::string::npos);
    EXPECT_NE(trace.find("Got text: \"Second topic text.\""), std::string::npos)
        << trace.substr(0, 4000);
    EXPECT_EQ(trace.find("err:winhelp"), std::string::npos);

    // Many topics, LZ77-coded: records cross block ends and |CONTEXT has
    // more than one leaf. Every fifth topic holds a long run of one letter,
    // so some blocks decode to the full 16 K; every page must still be read
    // where it is, up to the last one.
    constexpr int kTopics = 600;
    std::string rtf = "{\\rtf1 \\ansi\\deff0 {\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n";
    for (int t = 0; t < kTopics; ++t) {
        rtf += "\\page ${\\footnote T" + std::to_string(t) + "}#{\\footnote T" + std::to_string(t) +
               "}\\pard Topic " + std::to_string(t) + " text";
        for (int w = 0; w < 40 + t % 50; ++w)
            rtf += " word" + std::to_string((t * 7 + w) % 90);
        rtf += ".\\par\n";
        if (t % 5 == 0)
            rtf += "\\pard " + std::string(3000, static_cast<char>('a' + t % 26)) + "\\par\n";
    }
    writeFileBytes(dir / "SMALL.RTF", rtf + "}");
    std::string hpj = project(dir, "SMALL.RTF");
    hpj.replace(hpj.find("COMPRESS=0"), 10, "COMPRESS=1");
    hpj.replace(hpj.find("CONTENTS=CONTENTS"), 17, "CONTENTS=T0");
    writeFileBytes(dir / "SMALL.HPJ", hpj);
    ASSERT_EQ(run(hc() + " " + (dir / "SMALL.HPJ").string() + " > /dev/null"), 0);
    ASSERT_GT(readFileBytes(dir / "SMALL.HLP").size(), 40u * 4096);
    view("-i T599", (dir / "many.trace").string());
    trace = readFileBytes(dir / "many.trace");
    for (int t = 0; t < kTopics; ++t) {
        const std::string page =
            "Added page[" + std::to_string(t) + "]: title=\"T" + std::to_string(t) + "\"";
        ASSERT_NE(trace.find(page), std::string::npos) << page << " not read";
    }
    EXPECT_NE(trace.find("Got text: \"Topic 599 text"), std::string::npos) << trace.substr(0, 4000);
    EXPECT_EQ(trace.find("err:winhelp"), std::string::npos);
}

// The demo of empty topics, anchors and tables (docs/screenshots/hlp-demo/
// RECORDS.HPJ) in Wine's viewer: each topic opens as itself, a jump to an
// anchor asks for the anchor's place rather than its topic's start, and the
// table rows are read as tables.
TEST(HelpCompilerProgram, WineViewerShowsEmptyTopicsAnchorsAndTables) {
    if (!onPath("wine") || !onPath("xvfb-run") || !onPath("timeout"))
        GTEST_SKIP() << "wine, xvfb-run or timeout is not installed";
    const char* root = std::getenv("TOPICRAFT_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::filesystem::path demo = std::filesystem::path(root) / "docs/screenshots/hlp-demo";
    TempDir dir;
    for (const char* name : {"RECORDS.HPJ", "RECORDS.RTF"})
        std::filesystem::copy_file(demo / name, dir / name);
    ASSERT_EQ(run(hc() + " " + (dir / "RECORDS.HPJ").string() + " > /dev/null"), 0);
    EXPECT_FALSE(resultLineIs(readFileBytes(dir / "RECORDS.HPO"), "Warning"));
    auto view = [&](const std::string& args) {
        return winhelpTrace(dir / "RECORDS.HLP", args, dir / "view.trace");
    };

    std::string trace = view("");
    EXPECT_NE(trace.find("New table: cols=3 type=1"), std::string::npos) << trace.substr(0, 4000);
    for (const char* cell : {"Statement", "What it does", "Gives the topic its title.",
                             "A second paragraph in the cell."})
        EXPECT_NE(trace.find(std::string("Got text: \"") + cell + "\""), std::string::npos) << cell;
    EXPECT_NE(trace.find("Got text: \"Text after the table, with \""), std::string::npos);
    EXPECT_EQ(trace.find("err:winhelp"), std::string::npos);

    // The topic after an empty one opens as itself, not as the empty page.
    trace = view("-i THIRD");
    EXPECT_NE(trace.find("Got text: \"Third topic text, after the empty topic.\""),
              std::string::npos)
        << trace.substr(0, 4000);

    // The viewer looks the anchor's offset up: past the start of its topic.
    trace = view("-i ANCHOR");
    // The hexadecimal number after `marker`, and after `then` past it.
    auto hexAfter = [&](const std::string& marker, const std::string& then) -> long {
        std::size_t at = trace.find(marker);
        if (at != std::string::npos)
            at = trace.find(then, at);
        if (at == std::string::npos)
            return -1;
        return std::stol(trace.substr(at + then.size(), 8), nullptr, 16);
    };
    const long page = hexAfter("title=\"Long topic\"", "<< ");
    const long asked = hexAfter("HLPFILE_PageByOffset", "\">[");
    ASSERT_GT(page, 0) << trace.substr(0, 4000);
    EXPECT_GT(asked, page) << trace.substr(0, 4000);
    EXPECT_NE(trace.find("Got text: \"The anchor's line"), std::string::npos);
    EXPECT_EQ(trace.find("err:winhelp"), std::string::npos);
}

} // namespace
