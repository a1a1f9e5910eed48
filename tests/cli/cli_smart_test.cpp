// topicraft-cli build --smart across runs of the program: what the cache in
// $XDG_CACHE_HOME/topicraft lets a later build reuse, when it is stale, and
// that an untrustworthy or damaged cache is passed over with a note.
#include "clirunner.h"
#include "folderbytes.h"
#include "userorderfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

constexpr int kTopics = 12;

std::vector<Topic> helpFolder(int changed = -1, const std::string& keywords = "greek") {
    std::vector<Topic> topics{
        {"~HelpAttributes", "HelpTopic \"Topic 03\" { Keywords = \"" + keywords + "\" }\r\n"},
        {"Contents", "Welcome to [~JUMP Topic 01].\r\n"}};
    for (int i = 1; i <= kTopics; ++i) {
        std::string n = (i < 10 ? "Topic 0" : "Topic ") + std::to_string(i);
        std::string text = "Text of " + n + ", see [~JUMP Topic 02].\r\n\r\nMore text.\r\n";
        if (i == changed)
            text = "Changed text of " + n + ".\r\n";
        topics.push_back({n, text});
    }
    return topics;
}

// The folder file with a folder font (a face of the Windows catalogue), as a
// save of the desktop program replaces it.
void writeHelpFolder(const TempDir& dir, const std::vector<Topic>& topics) {
    writeFolder(dir, topics);
    std::string bytes = readFileBytes(dir / "HELP.QXN");
    // The face name of the header's topic font (LOGFONT at header offset 4).
    constexpr std::size_t kFaceAt = 4 + 4 + 18;
    bytes.replace(kFaceAt, 6, std::string("Arial\0", 6));
    fs::remove(dir / "HELP.QXN");
    writeFileBytes(dir / "HELP.QXN", bytes);
}

struct Build {
    CliRun run;
    std::string rtf;
};

Build build(const TempDir& dir, std::vector<std::string> extra, const fs::path& cache = {}) {
    std::vector<std::string> args{"build", "--just-rtf", (dir / "HELP.QXN").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    CliLaunch launch{args};
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string()};
    if (!cache.empty())
        launch.env.push_back("XDG_CACHE_HOME=" + cache.string());
    Build b{cli(dir, launch), {}};
    EXPECT_EQ(b.run.status, 0) << b.run.err;
    b.rtf = readFileBytes(dir / "HELP.RTF");
    return b;
}

std::string counts(int converted, int reused) {
    return "Smart build: " + std::to_string(converted) + " topics converted, " +
           std::to_string(reused) + " taken from earlier builds.";
}

bool says(const CliRun& r, const std::string& text) {
    return r.err.find(text) != std::string::npos;
}

// The RTF a build without any smart state writes for the folder as it is.
std::string fullRtf(const TempDir& dir) {
    return build(dir, {}).rtf;
}

// Every file under the cache directory, for "nothing was written there".
std::vector<fs::path> filesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    return out;
}

fs::path onlyEntry(const TempDir& dir) {
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(dir / "cache" / "topicraft"))
        entries.push_back(e.path());
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? fs::path() : entries.front();
}

} // namespace

TEST(CliSmartCache, ALaterRunReusesWhatAnEarlierOneBuiltAndConvertsOnlyWhatChanged) {
    TempDir dir;
    writeHelpFolder(dir, helpFolder());
    const std::string before = fullRtf(dir);

    const Build first = build(dir, {"--smart"});
    EXPECT_TRUE(says(first.run, counts(kTopics + 1, 0))) << first.run.err;
    EXPECT_EQ(first.rtf, before);
    // The cache is private, and so is the folder's entry in it.
    for (const fs::path& d : {dir / "cache" / "topicraft", onlyEntry(dir)}) {
        struct stat st {};
        ASSERT_EQ(::lstat(d.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
    }

    // A second process, the RTF file rewritten by someone since: every topic
    // is linked from the cache.
    writeFileBytes(dir / "HELP.RTF", "changed by hand");
    const Build again = build(dir, {"--smart"});
    EXPECT_TRUE(says(again.run, counts(0, kTopics + 1))) << again.run.err;
    EXPECT_EQ(again.rtf, before);

    // Nothing changed at all: the RTF file stays as it is.
    const Build unchanged = build(dir, {"--smart"});
    EXPECT_TRUE(says(unchanged.run, counts(0, 0))) << unchanged.run.err;
    EXPECT_EQ(unchanged.rtf, before);

    // The folder saved anew (another file) with one topic changed.
    writeHelpFolder(dir, helpFolder(7));
    const std::string changed = fullRtf(dir);
    ASSERT_NE(changed, before);
    const Build one = build(dir, {"--smart"});
    EXPECT_TRUE(says(one.run, counts(1, kTopics))) << one.run.err;
    EXPECT_EQ(one.rtf, changed);
}

TEST(CliSmartCache, RtfThatNoTopicUsesAnyMoreIsDroppedInTime) {
    TempDir dir;
    writeHelpFolder(dir, helpFolder());
    build(dir, {"--smart"});
    const auto dataSize = [&dir] {
        std::uintmax_t size = 0;
        for (const auto& e : fs::directory_iterator(onlyEntry(dir)))
            if (e.path().filename().string().rfind("R-", 0) == 0)
                size += fs::file_size(e.path());
        return size;
    };
    const std::uintmax_t first = dataSize();
    // Each build adds the RTF of the topics changed (the one changed now and
    // the one changed back): the superseded RTF stays behind until it is as
    // much as what is used, never beyond.
    for (int i = 1; i <= 2 * kTopics; ++i) {
        writeHelpFolder(dir, helpFolder(1 + i % kTopics));
        const int converted = i == 1 ? 1 : 2;
        const Build b = build(dir, {"--smart"});
        EXPECT_TRUE(says(b.run, counts(converted, kTopics + 1 - converted))) << b.run.err;
        EXPECT_LE(dataSize(), 2 * first + 200) << "after build " << i;
    }
    EXPECT_EQ(build(dir, {"--smart"}).rtf, fullRtf(dir));
}

TEST(CliSmartCache, WhatTheAnalysisReadsMakesEveryTopicStale) {
    struct Case {
        const char* what;
        std::vector<std::string> flags;
        std::vector<Topic> folder;
    } cases[] = {
        {"a tag list", {"--tags", "PRINT"}, helpFolder()},
        {"browse buttons removed", {"--no-browse"}, helpFolder()},
        {"the folder's font", {"--folder-font"}, helpFolder()},
        {"the include file", {"--inc"}, helpFolder()},
        {"a special topic's text", {}, helpFolder(-1, "latin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeHelpFolder(dir, helpFolder());
        build(dir, {"--smart"});
        writeHelpFolder(dir, c.folder);
        std::vector<std::string> flags = c.flags;
        const std::string full = build(dir, flags).rtf;
        flags.push_back("--smart");
        const Build stale = build(dir, flags);
        EXPECT_TRUE(says(stale.run, counts(kTopics + 1, 0))) << stale.run.err;
        EXPECT_EQ(stale.rtf, full);
        // And what it left is reused in turn.
        writeFileBytes(dir / "HELP.RTF", "");
        EXPECT_TRUE(says(build(dir, flags).run, counts(0, kTopics + 1)));
    }
}

TEST(CliSmartCache, ACacheThatIsNotPrivatelyOursIsLeftAloneWithANote) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& cache, const fs::path& elsewhere);
        const char* reason;
    } cases[] = {
        {"a symbolic link",
         [](const fs::path& cache, const fs::path& elsewhere) {
             fs::create_directories(elsewhere);
             fs::permissions(elsewhere, fs::perms::owner_all);
             fs::create_directories(cache);
             fs::create_directory_symlink(elsewhere, cache / "topicraft");
         },
         "it is a symbolic link"},
        {"open to everyone",
         [](const fs::path& cache, const fs::path&) {
             fs::create_directories(cache / "topicraft");
             fs::permissions(cache / "topicraft", fs::perms::all);
         },
         "other users may read or change it"},
        {"another user's",
         [](const fs::path& cache, const fs::path&) {
             fs::create_directories(cache / "topicraft");
             fs::permissions(cache / "topicraft", fs::perms::owner_all);
             ASSERT_EQ(::chown((cache / "topicraft").c_str(), ::geteuid() + 1, ::getegid()), 0);
         },
         "it belongs to another user"},
        {"no directory",
         [](const fs::path& cache, const fs::path&) {
             fs::create_directories(cache);
             writeFileBytes(cache / "topicraft", "");
         },
         "it is not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's" && ::geteuid() != 0)
            continue; // only root can give a directory away
        TempDir dir;
        writeHelpFolder(dir, helpFolder());
        const std::string full = fullRtf(dir);
        const fs::path cache = dir / "cache", elsewhere = dir / "elsewhere";
        c.make(cache, elsewhere);
        const auto before = filesUnder(cache);
        for (int run = 0; run < 2; ++run) {
            const Build b = build(dir, {"--smart"});
            EXPECT_TRUE(says(b.run, "Note: the smart build cache " +
                                        (cache / "topicraft").string() + " is not used (" +
                                        c.reason + ")"))
                << b.run.err;
            EXPECT_TRUE(says(b.run, counts(kTopics + 1, 0))) << b.run.err;
            EXPECT_EQ(b.rtf, full);
        }
        EXPECT_EQ(filesUnder(cache), before);
        EXPECT_TRUE(filesUnder(elsewhere).empty());
    }
}

TEST(CliSmartCache, DamagedFilesAreNotTrustedAndTheOutputIsAFullBuilds) {
    struct Case {
        const char* what;
        const char* prefix; // the file of the entry to damage
        bool noted;         // damage the build can tell before it starts
        int converted;
    } cases[] = {
        {"the index cut short", "MANIFEST", true, kTopics + 1},
        // The same bytes, but through a link: nothing in the entry is read
        // through one.
        {"the index a link", "MANIFEST", true, kTopics + 1},
        {"the analysis altered", "A-", true, kTopics + 1},
        // A topic's RTF is checked as it is linked: the damaged one is
        // converted again in its place.
        {"the topic RTF altered", "R-", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeHelpFolder(dir, helpFolder());
        build(dir, {"--smart"});
        const std::string full = fullRtf(dir);
        for (const auto& e : fs::directory_iterator(onlyEntry(dir))) {
            const std::string name = e.path().filename().string();
            if (name.rfind(c.prefix, 0) != 0)
                continue;
            std::string bytes = readFileBytes(e.path());
            if (std::string(c.what) == "the index a link") {
                writeFileBytes(dir / "elsewhere", bytes);
                fs::remove(e.path());
                fs::create_symlink(dir / "elsewhere", e.path());
                continue;
            }
            if (name == "MANIFEST")
                bytes.resize(bytes.size() - 1);
            else
                bytes[bytes.size() / 2] ^= 0x20;
            writeFileBytes(e.path(), bytes);
        }
        const Build b = build(dir, {"--smart"});
        EXPECT_EQ(says(b.run, "its files are damaged"), c.noted) << b.run.err;
        EXPECT_TRUE(says(b.run, counts(c.converted, kTopics + 1 - c.converted))) << b.run.err;
        EXPECT_EQ(b.rtf, full);
        // What the build made in place of the damage is whole again.
        writeFileBytes(dir / "HELP.RTF", "");
        const Build next = build(dir, {"--smart"});
        EXPECT_FALSE(says(next.run, "damaged")) << next.run.err;
        EXPECT_TRUE(says(next.run, counts(0, kTopics + 1))) << next.run.err;
        EXPECT_EQ(next.rtf, full);
    }
}

TEST(CliSmartCache, NoCacheNeitherReadsNorWritesIt) {
    TempDir dir;
    writeHelpFolder(dir, helpFolder());
    const Build bypassed = build(dir, {"--smart", "--no-cache"});
    EXPECT_TRUE(says(bypassed.run, counts(kTopics + 1, 0))) << bypassed.run.err;
    EXPECT_TRUE(filesUnder(dir / "cache").empty());

    build(dir, {"--smart"});
    const auto kept = filesUnder(dir / "cache");
    ASSERT_FALSE(kept.empty());
    writeFileBytes(dir / "HELP.RTF", "");
    const Build again = build(dir, {"--smart", "--no-cache"});
    EXPECT_TRUE(says(again.run, counts(kTopics + 1, 0))) << again.run.err;
    EXPECT_EQ(filesUnder(dir / "cache"), kept);
}

namespace {

ino_t inodeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_ino;
}

// What full builds write for the folder with topic 7 changed and as it was;
// the folder is left as it was.
struct FullRtfs {
    std::string changed, before;
};
FullRtfs fullRtfsOfBothVersions(const TempDir& dir) {
    FullRtfs r;
    writeHelpFolder(dir, helpFolder(7));
    r.changed = fullRtf(dir);
    writeHelpFolder(dir, helpFolder());
    r.before = fullRtf(dir);
    return r;
}

} // namespace

// The RTF file a smart build replaces stays in the cache under a second
// name, and the next smart build writes its RTF into that file (here a
// shorter one than it held) instead of freeing one file and filling another.
TEST(CliSmartCache, TheRtfABuildReplacesIsWrittenOverByTheNextOne) {
    TempDir dir;
    const auto [changed, before] = fullRtfsOfBothVersions(dir);
    ASSERT_LT(changed.size(), before.size());

    const Build first = build(dir, {"--smart"});
    EXPECT_EQ(first.rtf, before);
    const fs::path kept = onlyEntry(dir) / "KEPT.RTF";
    ASSERT_TRUE(fs::is_regular_file(kept));
    EXPECT_EQ(readFileBytes(kept), before); // what the full build wrote
    const ino_t firstRtf = inodeOf(dir / "HELP.RTF");
    const ino_t keptBefore = inodeOf(kept);

    writeHelpFolder(dir, helpFolder(7));
    const Build second = build(dir, {"--smart"});
    EXPECT_TRUE(says(second.run, counts(1, kTopics))) << second.run.err;
    EXPECT_EQ(second.rtf, changed);
    EXPECT_EQ(inodeOf(dir / "HELP.RTF"), keptBefore);
    EXPECT_EQ(inodeOf(kept), firstRtf);
    EXPECT_EQ(readFileBytes(kept), before);

    // A build without the cache leaves the kept file alone.
    writeHelpFolder(dir, helpFolder());
    const Build bypassed = build(dir, {"--smart", "--no-cache"});
    EXPECT_EQ(bypassed.rtf, before);
    EXPECT_EQ(inodeOf(kept), firstRtf);
    EXPECT_EQ(readFileBytes(kept), before);
}

// What stands under the kept name is written over only when it is a file
// of ours that nothing else names: not a file with a second name elsewhere
// (the output itself, when a build ended between keeping and replacing
// it), nor what a symbolic link there points at.
TEST(CliSmartCache, AKeptRtfNamedElsewhereOrALinkThereIsNeverWrittenOver) {
    TempDir dir;
    const auto [changed, before] = fullRtfsOfBothVersions(dir);
    build(dir, {"--smart"});
    const fs::path kept = onlyEntry(dir) / "KEPT.RTF";
    ASSERT_TRUE(fs::is_regular_file(kept));

    const fs::path elsewhere = dir / "ELSEWHERE.RTF";
    fs::create_hard_link(kept, elsewhere);
    const std::string held = readFileBytes(elsewhere);
    writeHelpFolder(dir, helpFolder(7));
    const Build linked = build(dir, {"--smart"});
    EXPECT_TRUE(says(linked.run, counts(1, kTopics))) << linked.run.err;
    EXPECT_EQ(linked.rtf, changed);
    EXPECT_EQ(readFileBytes(elsewhere), held);

    const fs::path victim = dir / "VICTIM.TXT";
    writeFileBytes(victim, "not the cache's");
    fs::remove(kept);
    fs::create_symlink(victim, kept);
    writeHelpFolder(dir, helpFolder());
    const Build pointed = build(dir, {"--smart"});
    EXPECT_TRUE(says(pointed.run, counts(1, kTopics))) << pointed.run.err;
    EXPECT_EQ(pointed.rtf, before);
    EXPECT_EQ(readFileBytes(victim), "not the cache's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept)));
}

// A just-RTF build ends the program as soon as its files stand and the
// cache is stored, without taking the folder's tables apart: its scratch
// directory (SMARTINF.SYM among what it held) still goes, and the next run
// finds the cache complete.
TEST(CliSmartCache, AJustRtfBuildEndsWithItsScratchDirectoryGoneAndTheCacheStored) {
    TempDir dir;
    writeHelpFolder(dir, helpFolder());
    const fs::path tmp = dir / "tmp";
    fs::create_directory(tmp);
    const auto run = [&dir, &tmp] {
        CliLaunch launch{{"build", "--just-rtf", "--smart", (dir / "HELP.QXN").string()}};
        launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string(), "TMPDIR=" + tmp.string()};
        return cli(dir, launch);
    };
    const CliRun first = run();
    EXPECT_EQ(first.status, 0) << first.err;
    const fs::path work = tmp / ("ZESTTEMP-" + std::to_string(::getuid()));
    ASSERT_TRUE(fs::exists(work));
    EXPECT_TRUE(fs::is_empty(work)) << "a scratch directory is left";

    writeFileBytes(dir / "HELP.RTF", "changed by hand");
    const CliRun again = run();
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(says(again, counts(0, kTopics + 1))) << again.err;
    EXPECT_TRUE(fs::is_empty(work)) << "a scratch directory is left";
}
