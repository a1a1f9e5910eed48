// topicraft-cli publish: the sample folder as a site that tidy accepts and
// whose every link reaches its target, the smart publish that rewrites only
// what changed, and the output directory that is never reached through a
// link nor is the folder itself.
#include "clirunner.h"
#include "folderbytes.h"
#include "pandoc.h"
#include "sitecheck.h"
#include "userorderfolder.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Settings and cache of the test's own for every run.
CliRun run(const TempDir& dir, std::vector<std::string> args) {
    CliLaunch launch;
    launch.args = std::move(args);
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string(),
                  "XDG_CACHE_HOME=" + (dir / "cache").string()};
    return cli(dir, launch);
}

std::string path(const TempDir& dir, const char* name) {
    return (dir / name).string();
}

void importSample(const TempDir& dir) {
    const char* sourceDir = std::getenv("TOPICRAFT_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "run through ctest";
    const std::string source = std::string(sourceDir) + "/samples/SAMPLHLP.TXT";
    CliRun imported =
        run(dir, {"import", path(dir, "SAMPLHLP.QXN"), source, "--delimiter", "#!TOPIC"});
    ASSERT_EQ(imported.status, 0) << imported.err;
}

struct FileIdentity {
    ino_t inode = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::map<std::string, FileIdentity> identities(const fs::path& dir) {
    std::map<std::string, FileIdentity> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) == 0)
            out[e.path().filename().string()] = {st.st_ino, st.st_mtim.tv_sec * 1000000000LL +
                                                                st.st_mtim.tv_nsec};
    }
    return out;
}

// The HelpGenOptions of a folder header: title and copyright.
std::string headerWithTexts(const std::string& title, const std::string& copyright) {
    std::string header = newHeader834();
    header.replace(60, 2, word(1));
    header.replace(171, title.size(), title);
    header.replace(171 + 51, copyright.size(), copyright);
    return header;
}

void writeFolderWith(const TempDir& dir, const std::vector<Topic>& topics,
                     const std::string& header) {
    std::vector<TopicBytes> records;
    for (const Topic& t : topics)
        records.push_back({t.name, t.text, newRecord36(false, false, records.size() + 1)});
    writeFileBytes(dir / "HELP.QXN", folderBytes(9049, 0, records, header));
}

const std::vector<Topic> kSmall{
    {"~HelpAttributes", "HelpTopic \"Beta\" { Keywords = \"greek;second\" }\r\n"},
    {"Contents", "Welcome to [~JUMP Alpha] and [~REF Beta].\r\n"},
    {"Alpha", "First letter.\r\n"},
    {"Beta", "Second letter.\r\n"},
};

} // namespace

TEST(CliPublish, TheSampleFolderIsASiteWhoseEveryLinkResolves) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(importSample(dir));
    CliRun r = run(dir, {"publish", path(dir, "SAMPLHLP.QXN")});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path site = dir / "SAMPLHLP.html";
    EXPECT_NE(r.err.find("published in " + site.string()), std::string::npos) << r.err;

    // One page per help topic; the tags leave Beta Features out.
    for (const char* page : {"IDH_CONTENTS.html", "IDH_START.html", "IDH_JUMPS_AND_POPUPS.html",
                             "IDH_KEYBOARD_SHORTCUTS.html", "IDH_ABOUT_THIS_SAMPLE.html",
                             "index.html", "keyword-index.html", "search-topics.html"})
        EXPECT_TRUE(fs::is_regular_file(site / page)) << page;
    EXPECT_FALSE(fs::exists(site / "IDH_BETA_FEATURES.html"));

    // Every link and source of every page reaches a file of the site, and
    // every fragment an element of it: the jumps and popups of the sample
    // among them.
    const std::vector<SiteLink> links = siteLinks(site);
    std::size_t popups = 0, jumps = 0;
    for (const SiteLink& l : links) {
        EXPECT_EQ(deadLinkReason(site, l), "") << l.page << ": " << l.url;
        popups += l.url.rfind("#popup-", 0) == 0;
        jumps += l.url.rfind("IDH_", 0) == 0;
    }
    EXPECT_GE(popups, 2u); // Getting Started and Jumps and Popups
    EXPECT_GE(jumps, 20u);

    // The contents tree is the sample's contents file, books as <details>.
    const std::string contents = readFileBytes(site / "index.html");
    EXPECT_NE(contents.find("<h1>Topicraft Sample Help</h1>"), std::string::npos);
    EXPECT_NE(contents.find("<details open><summary>Writing help</summary>"), std::string::npos);
    EXPECT_NE(contents.find("<a href=\"IDH_LISTS.html\">Lists</a>"), std::string::npos);

    // Browse sequence "Tour": Lists sits between Jumps and Popups and
    // Formatting.
    const std::string lists = readFileBytes(site / "IDH_LISTS.html");
    EXPECT_NE(lists.find("<a rel=\"prev\" href=\"IDH_JUMPS_AND_POPUPS.html\">"), std::string::npos);
    EXPECT_NE(lists.find("<a rel=\"next\" href=\"IDH_FORMATTING.html\">"), std::string::npos);

    // The K keywords: one topic gives a link, several a list of titles.
    const std::string index = readFileBytes(site / "keyword-index.html");
    EXPECT_NE(index.find("<li><a href=\"IDH_LISTS.html\">bullets</a></li>"), std::string::npos)
        << index;
    EXPECT_NE(index.find("<li><a href=\"IDH_GLOSSARY__BROWSE_SEQUENCE.html\">browse "
                         "sequence</a></li>"),
              std::string::npos);

    // Every word of the pages is in the search list.
    const std::string words = readFileBytes(site / "site-words.js");
    EXPECT_NE(words.find("\"centred\": ["), std::string::npos);

    // The title (the folder's name: none is stored) on every page.
    for (const fs::path& page : sitePages(site))
        EXPECT_NE(readFileBytes(page).find("class=\"help-title\" href=\"index.html\">SAMPLHLP<"),
                  std::string::npos)
            << page;
}

TEST(CliPublish, EveryPagePassesTidy) {
    if (!commandExists("tidy"))
        GTEST_SKIP() << "tidy is not installed (scripts/deps.sh installs it)";
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(importSample(dir));
    ASSERT_EQ(run(dir, {"publish", "--tags", "BETA", path(dir, "SAMPLHLP.QXN")}).status, 0);
    const std::vector<fs::path> pages = sitePages(dir / "SAMPLHLP.html");
    ASSERT_GE(pages.size(), 14u);
    // The tag lets the topic in that the sample keeps for BETA builds.
    EXPECT_TRUE(fs::is_regular_file(dir / "SAMPLHLP.html" / "IDH_BETA_FEATURES.html"));
    for (const fs::path& page : pages) {
        const fs::path report = dir / "tidy.txt";
        const std::string command =
            "tidy -q -e '" + page.string() + "' > '" + report.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // Status 1: warnings only, 2: errors. Neither is wanted.
        EXPECT_EQ(status, 0) << page << ":\n" << readFileBytes(report);
    }
}

TEST(CliPublish, TitleCopyrightAndTagsComeFromTheStoredOptions) {
    TempDir dir;
    writeFolderWith(dir, kSmall, headerWithTexts("Greek \xc4lphabet", "(c) 2026 \xa9 Us"));
    ASSERT_EQ(run(dir, {"publish", path(dir, "HELP.QXN")}).status, 0);
    const fs::path site = dir / "HELP.html";
    for (const fs::path& page : sitePages(site)) {
        const std::string html = readFileBytes(page);
        EXPECT_NE(html.find(">Greek \xc3\x84lphabet</a>"), std::string::npos) << page;
        EXPECT_NE(html.find("<footer>\n<p>(c) 2026 \xc2\xa9 Us</p>"), std::string::npos) << page;
    }
    EXPECT_NE(readFileBytes(site / "IDH_ALPHA.html").find("<title>Alpha - Greek \xc3\x84lphabet"),
              std::string::npos);
    // Without a contents file the contents page lists every topic.
    const std::string contents = readFileBytes(site / "index.html");
    EXPECT_NE(contents.find("<a href=\"IDH_BETA.html\">Beta</a>"), std::string::npos) << contents;
}

TEST(CliPublish, ASmartPublishRewritesOnlyTheChangedTopicsPage) {
    TempDir dir;
    writeFolderWith(dir, kSmall, headerWithTexts("Greek", ""));
    ASSERT_EQ(run(dir, {"publish", path(dir, "HELP.QXN")}).status, 0);
    const fs::path site = dir / "HELP.html";
    const std::map<std::string, FileIdentity> before = identities(site);
    ASSERT_TRUE(before.count("IDH_ALPHA.html"));

    // The folder saved anew with one text changed (a new file, as a save
    // makes it).
    std::vector<Topic> changed = kSmall;
    changed[2].text = "First letter, changed.\r\n";
    writeFolderWith(dir, changed, headerWithTexts("Greek", ""));
    CliRun r = run(dir, {"publish", path(dir, "HELP.QXN")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::map<std::string, FileIdentity> after = identities(site);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, id] : after) {
        // Alpha's page and the word list hold the changed text.
        const bool rewritten = name == "IDH_ALPHA.html" || name == "site-words.js";
        if (rewritten)
            EXPECT_NE(id, before.at(name)) << name;
        else
            EXPECT_EQ(id, before.at(name)) << name;
    }
    EXPECT_NE(readFileBytes(site / "IDH_ALPHA.html").find("First letter, changed."),
              std::string::npos);
    EXPECT_NE(r.err.find("2 files written"), std::string::npos) << r.err;

    // A page changed by hand since is not what the record says: written anew.
    writeFileBytes(site / "IDH_BETA.html", "edited");
    ASSERT_EQ(run(dir, {"publish", path(dir, "HELP.QXN")}).status, 0);
    EXPECT_NE(readFileBytes(site / "IDH_BETA.html"), "edited");

    // Without the record every file is written.
    const std::map<std::string, FileIdentity> kept = identities(site);
    ASSERT_EQ(run(dir, {"publish", "--no-cache", path(dir, "HELP.QXN")}).status, 0);
    for (const auto& [name, id] : identities(site))
        EXPECT_NE(id, kept.at(name)) << name;
}

TEST(CliPublish, AnOutputThroughALinkOrOntoTheFolderIsRefused) {
    TempDir dir;
    writeFolderWith(dir, kSmall, headerWithTexts("Greek", ""));
    const std::string folderBytesBefore = readFileBytes(dir / "HELP.QXN");

    // A symbolic link standing for the output directory.
    fs::create_directory(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "HELP.html");
    CliRun linked = run(dir, {"publish", path(dir, "HELP.QXN")});
    EXPECT_EQ(linked.status, 1);
    EXPECT_NE(linked.err.find("is a symbolic link"), std::string::npos) << linked.err;
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));

    // The folder file named as the output directory.
    CliRun onFolder = run(dir, {"publish", path(dir, "HELP.QXN"), "-o", path(dir, "HELP.QXN")});
    EXPECT_EQ(onFolder.status, 1);
    EXPECT_NE(onFolder.err.find("is not a directory"), std::string::npos) << onFolder.err;
    EXPECT_EQ(readFileBytes(dir / "HELP.QXN"), folderBytesBefore);

    // A folder file under the name of a page of its own site, published
    // beside itself: the page would replace the folder.
    fs::create_directory(dir / "named");
    fs::copy_file(dir / "HELP.QXN", dir / "named" / "index.html");
    CliRun onItself =
        run(dir, {"publish", path(dir, "named/index.html"), "-o", path(dir, "named")});
    EXPECT_EQ(onItself.status, 1) << onItself.err;
    EXPECT_EQ(readFileBytes(dir / "named" / "index.html"), folderBytesBefore);
    EXPECT_FALSE(fs::exists(dir / "named" / "IDH_ALPHA.html"));

    // A page that is a link to a file elsewhere is replaced, the file left.
    fs::create_directory(dir / "out");
    writeFileBytes(dir / "victim.txt", "keep me");
    fs::create_symlink(dir / "victim.txt", dir / "out" / "IDH_ALPHA.html");
    ASSERT_EQ(run(dir, {"publish", path(dir, "HELP.QXN"), "-o", path(dir, "out")}).status, 0);
    EXPECT_EQ(readFileBytes(dir / "victim.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir / "out" / "IDH_ALPHA.html"));
    EXPECT_NE(readFileBytes(dir / "out" / "IDH_ALPHA.html").find("First letter."),
              std::string::npos);
}

TEST(CliPublish, BitmapsOfTheFolderAreCopiedBesideThePagesAndOthersNamed) {
    TempDir dir;
    writeFileBytes(dir / "outside.bmp", "BM outside");
    writeFolderWith(dir,
                    {{"Contents", "[~BITMAP pic.bmp]\r\n[~BITMAP pics\\deep.bmp]\r\n"
                                  "[~BITMAP gone.bmp]\r\n[~BITMAP " +
                                      (dir / "outside.bmp").string() + "]\r\n"}},
                    headerWithTexts("Pictures", ""));
    writeFileBytes(dir / "pic.bmp", "BM picture bytes");
    fs::create_directory(dir / "pics");
    writeFileBytes(dir / "pics" / "deep.bmp", "BM deep");
    CliRun r = run(dir, {"publish", path(dir, "HELP.QXN"), "-o", path(dir, "site")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each under its base name, where its page looks for it.
    EXPECT_EQ(readFileBytes(dir / "site" / "pic.bmp"), "BM picture bytes");
    EXPECT_EQ(readFileBytes(dir / "site" / "deep.bmp"), "BM deep");
    // A missing file and an absolute path are named, not copied.
    for (const std::string named : {std::string("'gone.bmp' is not a file"),
                                    "'" + (dir / "outside.bmp").string() + "' is not a file"})
        EXPECT_NE(r.err.find(named), std::string::npos) << named << "\n" << r.err;
    EXPECT_FALSE(fs::exists(dir / "site" / "outside.bmp"));
    std::size_t shown = 0;
    for (const SiteLink& l : siteLinks(dir / "site"))
        if (l.url == "pic.bmp" || l.url == "deep.bmp") {
            ++shown;
            EXPECT_EQ(deadLinkReason(dir / "site", l), "") << l.url;
        }
    EXPECT_EQ(shown, 2u);

    // Pages beside the folder: the bitmap there is the one shown, untouched.
    struct stat before {
    }, after{};
    ::lstat((dir / "pic.bmp").c_str(), &before);
    ASSERT_EQ(run(dir, {"publish", path(dir, "HELP.QXN"), "-o", dir.path().string()}).status, 0);
    ::lstat((dir / "pic.bmp").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// A page that cannot be written (a directory stands under its name) fails
// the publishing after the message, and the site stays as it was: no page
// replaced, no new file left beside them.
TEST(CliPublish, APageThatCannotBeWrittenLeavesTheSiteAsItWas) {
    TempDir dir;
    writeFolderWith(dir, kSmall, headerWithTexts("Greek", ""));
    const fs::path out = dir / "out";
    ASSERT_EQ(run(dir, {"publish", path(dir, "HELP.QXN"), "-o", out.string()}).status, 0);
    fs::remove(out / "IDH_BETA.html");
    fs::create_directory(out / "IDH_BETA.html");
    const std::map<std::string, FileIdentity> before = identities(out);

    CliRun failed = run(dir, {"publish", path(dir, "HELP.QXN"), "-o", out.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("Can not write to HTML file"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("IDH_BETA.html"), std::string::npos) << failed.err;
    EXPECT_EQ(identities(out), before);
}
