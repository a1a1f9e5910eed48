// topicraft-cli print: the print engine's pages in a real PDF, read back with pdftotext.
#include "clirunner.h"
#include "core/settings/preferencefile.h"
#include "folderbytes.h"
#include "pdftext.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

std::string path(const TempDir& dir, const char* name) {
    return (dir / name).string();
}

CliRun run(const TempDir& dir, std::vector<std::string> args) {
    CliLaunch launch{std::move(args)};
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    return cli(dir, launch);
}

bool has(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}

std::string longLine() {
    std::string line;
    for (int i = 0; i < 40; ++i)
        line += "word" + std::to_string(i) + "_";
    return line; // no blank: breaks at the width whatever the font
}

// Three topics (ANSI text, as topics hold it), one of them without word wrap and holding a line far
// wider than a page; the folder's printout title is "Print Test".
std::string printFolder() {
    std::string header = newHeader834();
    const std::string title = "Print Test";
    std::copy(title.begin(), title.end(), header.begin() + 88);
    std::string body;
    for (int i = 1; i <= 80; ++i)
        body += "Body line " + std::to_string(i) + "\r\n";
    return folderBytes(
        9049, 1,
        {{"Alpha", "First topic, caf\xE9.\r\nSee [~JUMP Beta] too.\r\n", newRecord36(true)},
         {"Beta", body, newRecord36(true)},
         {"Gamma", longLine() + "\r\n", newRecord36(false)},
         {"~~Hidden", "never printed\r\n", newRecord36(true)}},
        header);
}

} // namespace

TEST(CliPrint, PrintAllHasTitlesTextsPageLabelsAndTheContents) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", printFolder());
    CliRun r = run(dir, {"print", path(dir, "f.qxn"), "-o", path(dir, "all.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> pages = pdfPages(dir / "all.pdf");
    // Beta's 80 lines run onto a second page, Gamma with its kept lines does
    // not fit below them, then the contents.
    ASSERT_EQ(pages.size(), 4u);
    const struct {
        std::size_t page;
        std::vector<std::string> texts;
    } expected[] = {
        {0,
         {"Print Test\n___", "\nAlpha\n", "First topic, caf\u00e9.\nSee [~JUMP Beta] too.\n",
          "\nBeta\n", "Body line 1\n", "Beta", "Page 1\n"}},
        {1, {"Print Test\n___", "\nBody line 38\n", "Body line 80\n", "Beta", "Page 2\n"}},
        {2, {"Print Test", "Gamma", "\n-> ", "Page 3\n"}},
        {3,
         {"Print Test\n", "Alpha....", "...1\n", "Beta....", "Gamma....", "...3\n",
          "Contents-1\n"}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(pages[e.page]);
        for (const std::string& t : e.texts)
            EXPECT_TRUE(has(pages[e.page], t)) << t;
    }
    // The long line is cut at the width: every piece continues the one before.
    std::string joined;
    for (std::size_t at = pages[2].find("word0_"); at < pages[2].size();) {
        const std::size_t end = pages[2].find('\n', at);
        joined += pages[2].substr(at, end - at);
        at = pages[2].find("-> ", end);
        if (at != std::string::npos)
            at += 3;
    }
    EXPECT_EQ(joined, longLine());
    for (const std::string& page : pages)
        EXPECT_FALSE(has(page, "Hidden") || has(page, "never printed"));
    // The contents begin with the date (mm/dd/yy) and have no header.
    EXPECT_EQ(pages[3].find_first_of("0123456789"), 0u);
    EXPECT_FALSE(has(pages[3], "___\nAlpha"));
}

TEST(CliPrint, NamedTopicsAndTheListOfNames) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", printFolder());
    const struct {
        std::vector<std::string> args;
        std::size_t pages;
        std::vector<std::string> present, absent;
    } cases[] = {
        // One topic: its own printout, no header, no contents, its name in the footer.
        {{"Alpha"},
         1,
         {"Alpha\n", "First topic, caf", "Page 1"},
         {"Print Test", "Contents", "Body line"}},
        // Several: in list order, with header and contents.
        {{"gamma", "ALPHA"}, 2, {"Print Test", "Alpha", "Gamma", "Contents-1"}, {"Body line"}},
        // The names, one a line; a blank footer text still brings the rule and label.
        {{"--names"},
         1,
         {"Alpha\nBeta\nGamma\n~~Hidden\n", "___\n", "Page 1"},
         {"Print Test", "First topic", "Contents"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = {"print", path(dir, "f.qxn"), "-o", path(dir, "out.pdf")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliRun r = run(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> pages = pdfPages(dir / "out.pdf");
        ASSERT_EQ(pages.size(), c.pages);
        std::string all;
        for (const std::string& p : pages)
            all += p;
        for (const std::string& t : c.present)
            EXPECT_TRUE(has(all, t)) << t << "\n" << all;
        for (const std::string& t : c.absent)
            EXPECT_FALSE(has(all, t)) << t << "\n" << all;
    }
}

TEST(CliPrint, JumpsArePrintedAsTheirTextWhenTheSettingSaysSo) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", printFolder());
    fs::create_directories(dir / "config");
    writeFileBytes(dir / "config" / "TOPICRFT.INI", "[RareUsageFlags]\r\nPrintJumpsVerbatim=N\r\n");
    CliRun r = run(dir, {"print", path(dir, "f.qxn"), "-o", path(dir, "out.pdf"), "Alpha"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> pages = pdfPages(dir / "out.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "See \"Beta\" too.")) << pages[0];
}

// The printing options of the preference file shape the pages.
void writePrintOptions(const TempDir& dir, const topicraft::settings::PrintOptions& options) {
    topicraft::settings::Preferences preferences;
    preferences.general.printing = options;
    fs::create_directories(dir / "config");
    writeFileBytes(dir / "config" / "TOPICRFT.PRF",
                   topicraft::settings::PreferenceFile::write(preferences));
}

TEST(CliPrint, PrintingOptionsOfThePreferenceFileApply) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", printFolder());
    topicraft::settings::PrintOptions options;
    options.noTableOfContents = true;
    options.noPageHeader = true;
    options.noPageFooter = true;
    writePrintOptions(dir, options);
    CliRun r = run(dir, {"print", path(dir, "f.qxn"), "-o", path(dir, "out.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> pages = pdfPages(dir / "out.pdf");
    ASSERT_EQ(pages.size(), 2u); // the body pages only, more lines on each without a header
    for (const std::string& page : pages) {
        EXPECT_FALSE(has(page, "Print Test")) << page;
        EXPECT_FALSE(has(page, "___")) << page;
        EXPECT_FALSE(has(page, "Page ")) << page;
    }
    // Without footer text the page number stands alone.
    EXPECT_TRUE(has(pages[1], "\n2\n") || pages[1].ends_with("2\n")) << pages[1];
}

TEST(CliPrint, OutputFollowsTheWriteRules) {
    TempDir dir;
    const std::string folder = printFolder();
    writeFileBytes(dir / "f.qxn", folder);
    writeFileBytes(dir / "victim.txt", "keep me");
    fs::create_symlink(dir / "victim.txt", dir / "link.pdf");
    fs::create_symlink(dir / "f.qxn", dir / "folderlink.pdf");

    // Through a link: the link is replaced by the PDF, what it named is untouched.
    CliRun linked = run(dir, {"print", path(dir, "f.qxn"), "-o", path(dir, "link.pdf")});
    ASSERT_EQ(linked.status, 0) << linked.err;
    EXPECT_FALSE(fs::is_symlink(dir / "link.pdf"));
    EXPECT_EQ(readFileBytes(dir / "victim.txt"), "keep me");
    EXPECT_EQ(readFileBytes(dir / "link.pdf").substr(0, 5), "%PDF-");

    const struct {
        std::string output;
        int status;
        std::string err;
    } refused[] = {
        {path(dir, "f.qxn"), 1,
         "Topicraft Pro Error: '" + path(dir, "f.qxn") + "' can not be an output"},
        {path(dir, "folderlink.pdf"), 1, "can not be an output"},
        {path(dir, "missing/out.pdf"), 1,
         "Topicraft Pro Error: Can not open PDF file '" + path(dir, "missing/out.pdf") + "'!"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.output);
        CliRun r = run(dir, {"print", path(dir, "f.qxn"), "-o", c.output});
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(has(r.err, c.err)) << r.err;
        EXPECT_EQ(readFileBytes(dir / "f.qxn"), folder);
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(CliPrint, UsageErrors) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", printFolder());
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"print", path(dir, "f.qxn")}, 2},
        {{"print", path(dir, "f.qxn"), "-o", path(dir, "o.pdf"), "--names", "Alpha"}, 2},
        {{"print", path(dir, "f.qxn"), "-o", path(dir, "o.pdf"), "Nobody"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        CliRun r = run(dir, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err, "");
        EXPECT_FALSE(fs::exists(dir / "o.pdf"));
    }
}

TEST(CliPrint, SampleFolderPrintsEveryTopicAndItsContents) {
    TempDir dir;
    const char* sourceDir = std::getenv("TOPICRAFT_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "run through ctest";
    CliRun imported =
        run(dir, {"import", path(dir, "SAMPLHLP.QXN"),
                  std::string(sourceDir) + "/samples/SAMPLHLP.TXT", "--delimiter", "#!TOPIC"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    CliRun r = run(dir, {"print", path(dir, "SAMPLHLP.QXN"), "-o", path(dir, "s.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> pages = pdfPages(dir / "s.pdf");
    ASSERT_GE(pages.size(), 2u);
    const std::string& contents = pages.back();
    EXPECT_TRUE(has(contents, "Contents-1")) << contents;
    // Every topic of the list has its contents entry, and its title is printed.
    CliRun list = run(dir, {"list", path(dir, "SAMPLHLP.QXN")});
    ASSERT_EQ(list.status, 0);
    std::string body;
    for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
        body += pages[i];
        EXPECT_TRUE(has(pages[i], "Page " + std::to_string(i + 1) + "\n")) << pages[i];
        EXPECT_TRUE(has(pages[i], "SAMPLHLP.QXN\n___")) << pages[i];
    }
    for (std::size_t at = 0, end; (end = list.out.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const std::string name = list.out.substr(at, end - at);
        if (name.starts_with("~~"))
            continue;
        EXPECT_TRUE(has(body, "\n" + name + "\n")) << name;
        EXPECT_TRUE(has(contents, name + ".")) << name;
    }
}

// The program itself links no Qt and hands printing over to the printer
// beside it; a copy of the program without one says what is missing, and
// the other commands work without it.
TEST(CliPrint, AProgramWithoutItsPrinterSaysSo) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", printFolder());
    fs::create_directories(dir / "alone");
    const fs::path copy = dir / "alone" / "topicraft-cli";
    fs::copy_file(builtCli(), copy);
    CliLaunch print{{"print", path(dir, "f.qxn"), "-o", path(dir, "o.pdf")}};
    print.program = copy.string();
    const CliRun r = cli(dir, print);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("topicraft-cli-print, which could not be started"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "o.pdf"));
    CliLaunch info{{"info", path(dir, "f.qxn")}};
    info.program = copy.string();
    const CliRun i = cli(dir, info);
    EXPECT_EQ(i.status, 0) << i.err;
    EXPECT_NE(i.out.find("topics: "), std::string::npos);
}
