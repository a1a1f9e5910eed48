// topicraft-hc as the help build starts it: a real process on real files.

#include "tempdir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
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
    EXPECT_TRUE(resultLineIs(results, "Error: cannot read the RTF file")) << results;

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

// A program opens help by number: a number that two context strings share
// would open only one of their topics.
TEST(HelpCompilerProgram, ANumberMappedToTwoContextStringsIsAnError) {
    struct Case {
        const char* what;
        std::string map;
        std::string error; // empty: a clean compilation
    } cases[] = {
        {"two context strings, one number", "CONTENTS 10\r\n#define SECOND 11\r\nPOP=10\r\n",
         "Error: SMALL.HPJ line 17: context number 10 of 'POP' is already given to 'CONTENTS'"},
        {"one context string twice", "CONTENTS 10\r\ncontents 10\r\nPOP 11\r\n", ""},
        {"a number each", "CONTENTS 10\r\nSECOND 11\r\nPOP 12\r\n", ""},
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
        EXPECT_EQ(status, c.error.empty() ? 0 : 1) << results;
        EXPECT_EQ(std::filesystem::exists(dir / "SMALL.HLP"), c.error.empty());
        if (c.error.empty())
            EXPECT_FALSE(resultLineIs(results, "Error")) << results;
        else
            EXPECT_TRUE(resultLineIs(results, c.error.c_str())) << results;
        EXPECT_FALSE(resultLineIs(results, "Warning")) << results;
    }
}

TEST(HelpCompilerProgram, UsageAndMissingProject) {
    TempDir dir;
    EXPECT_EQ(run(hc() + " 2> /dev/null"), 2);
    EXPECT_EQ(run(hc() + " " + (dir / "NONE.HPJ").string() + " > " + (dir / "out").string()), 1);
    EXPECT_TRUE(resultLineIs(readFileBytes(dir / "out"), "Error: cannot read the project file"));
}

bool onPath(const char* program) {
    return run(std::string("command -v ") + program + " > /dev/null 2>&1") == 0;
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
    // A prefix of our own, kept between runs: the first start builds it.
    const std::string prefix = "/tmp/topicraft-hc-wine-" + std::to_string(getuid());
    auto view = [&](const std::string& args, const std::string& trace) {
        return run("WINEPREFIX=" + prefix + " WINEDEBUG=+winhelp timeout 240 xvfb-run -a sh -c '" +
                   "timeout 12 wine winhlp32 " + args + " " + (dir / "SMALL.HLP").string() +
                   "' > /dev/null 2> " + trace);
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

} // namespace
