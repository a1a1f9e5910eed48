// The output directory of a site: files renamed into place complete, left
// alone when unchanged, never written through a link; and the record of the
// last publishing that tells what is unchanged.
#include "core/base/fileio.h"
#include "core/base/messageids.h"
#include "core/publish/publishmanifest.h"
#include "core/publish/siteoutput.h"
#include "faultinjector.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace topicraft::publish {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::ScriptedFaults;
using testing::ScriptedMessages;
using testing::TempDir;
using testing::writeFileBytes;

// Uses lstat, so a link gives its own inode and not that of its target; a path that is not there
// gives 0. The tests compare inodes because a file renamed into place brings a new one, while a
// file left alone keeps its own even if its bytes are the same.
ino_t inodeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// One publishing of `files` into `dir` after `previous`; its record.
PublishManifest publishOnce(const fs::path& dir,
                            const std::vector<std::pair<std::string, std::string>>& files,
                            std::optional<PublishManifest> previous,
                            std::size_t* written = nullptr) {
    // The previous record goes in after open and before the first put, so it is known when the
    // files arrive. The count and the new record are taken after commit. The checks are EXPECT, so
    // a failure is reported and the calling test goes on.
    SiteOutput out;
    EXPECT_TRUE(out.open(dir));
    out.setPrevious(std::move(previous));
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(out.put(name, bytes)) << name;
    EXPECT_TRUE(out.commit());
    if (written)
        *written = out.written();
    return out.manifest();
}

TEST(PublishManifest, RoundTripAndDamage) {
    PublishManifest m;
    // The numbers include a negative one, a zero and 1700000000000000000, which does not fit in 32
    // bits, so an encoding that loses the sign or the upper half would fail the comparison.
    m.outputIdentity = "2049:131";
    m.files = {{"A.html", helpgen::Digest::of("a"), 12, 300, -5},
               {"index.html", helpgen::Digest::of("b"), 13, 0, 1700000000000000000}};
    const std::string bytes = encodePublishManifest(m);
    ASSERT_EQ(decodePublishManifest(bytes), m);
    EXPECT_EQ(decodePublishManifest(encodePublishManifest(PublishManifest{})), PublishManifest{});

    struct Case {
        std::string name;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"one byte changed",
         [&] {
             std::string b = bytes;
             // Byte 30 lies behind the 20 bytes that the last case swaps for another format line,
             // so this flips one bit in the record proper and not in its heading.
             b[30] ^= 1;
             return b;
         }()},
        {"a byte more", bytes + "x"},
        {"another format", "TOPICRAFT PUBLISH 2\n" + bytes.substr(20)},
    };
    for (const Case& c : damaged)
        EXPECT_FALSE(decodePublishManifest(c.bytes)) << c.name;
}

TEST(SiteOutput, UnchangedFilesStayAndChangedOnesAreReplaced) {
    ScriptedMessages sink;
    TempDir dir;
    const fs::path site = dir / "site";
    std::size_t written = 0;
    const PublishManifest first =
        publishOnce(site, {{"A.html", "alpha"}, {"B.html", "beta"}}, std::nullopt, &written);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(readFileBytes(site / "A.html"), "alpha");
    // Taken between the two publishings: A.html has to keep its inode, and B.html, whose bytes
    // change, has to get another.
    const ino_t a = inodeOf(site / "A.html"), b = inodeOf(site / "B.html");

    const PublishManifest second =
        publishOnce(site, {{"A.html", "alpha"}, {"B.html", "beta 2"}}, first, &written);
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(inodeOf(site / "A.html"), a);
    EXPECT_NE(inodeOf(site / "B.html"), b);
    EXPECT_EQ(readFileBytes(site / "B.html"), "beta 2");

    // A record of another directory says nothing about this one.
    PublishManifest elsewhere = second;
    elsewhere.outputIdentity = "0:0";
    // The bytes match what is on disk, yet both files are written again, since a record with a
    // foreign identity counts as no record.
    publishOnce(site, {{"A.html", "alpha"}, {"B.html", "beta 2"}}, elsewhere, &written);
    EXPECT_EQ(written, 2u);

    // No temporary file is left beside the pages.
    for (const fs::directory_entry& e : fs::directory_iterator(site))
        EXPECT_TRUE(e.path().filename() == "A.html" || e.path().filename() == "B.html") << e.path();
}

TEST(SiteOutput, ANewFileLeftByAKilledPublishingIsPassedOver) {
    ScriptedMessages sink;
    TempDir dir;
    fs::create_directories(dir / "site");
    writeFileBytes(dir / "site" / ".A.html.new", "half a page");
    // The link's target does not exist, so writing through the link would create it; the last
    // check of this test looks for exactly that.
    fs::create_symlink(dir / "elsewhere", dir / "site" / ".B.html.new");
    publishOnce(dir / "site", {{"A.html", "alpha"}, {"B.html", "beta"}}, std::nullopt);
    EXPECT_EQ(readFileBytes(dir / "site" / "A.html"), "alpha");
    EXPECT_EQ(readFileBytes(dir / "site" / "B.html"), "beta");
    EXPECT_EQ(readFileBytes(dir / "site" / ".A.html.new"), "half a page");
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST(SiteOutput, APageNoLongerPublishedGoesOnlyWhileItIsOurs) {
    ScriptedMessages sink;
    TempDir dir;
    const fs::path site = dir / "site";
    const PublishManifest first =
        publishOnce(site, {{"A.html", "a"}, {"OLD.html", "old"}, {"MINE.html", "m"}}, std::nullopt);
    // OLD.html still matches the first record and is removed when the next publishing omits it.
    // MINE.html no longer matches, so it stays although it is omitted as well.
    writeFileBytes(site / "MINE.html", "the author's own now");
    publishOnce(site, {{"A.html", "a"}}, first);
    EXPECT_FALSE(fs::exists(site / "OLD.html"));
    EXPECT_EQ(readFileBytes(site / "MINE.html"), "the author's own now");
}

TEST(SiteOutput, LinksAreRefusedOrReplacedNeverFollowed) {
    TempDir dir;
    fs::create_directory(dir / "real");
    // The link leads to a real directory, so only a check of the link itself can refuse it;
    // following it would find nothing wrong.
    fs::create_directory_symlink(dir / "real", dir / "link");
    {
        ScriptedMessages sink;
        sink.expect(msg::PublishOutputIsLink);
        SiteOutput out;
        EXPECT_FALSE(out.open(dir / "link"));
    }
    {
        writeFileBytes(dir / "plain", "x");
        ScriptedMessages sink;
        sink.expect(msg::PublishOutputNotDirectory);
        SiteOutput out;
        EXPECT_FALSE(out.open(dir / "plain"));
    }
    ScriptedMessages sink;
    writeFileBytes(dir / "victim", "keep");
    // Here the link stands under a page's own name inside the output directory. The rename
    // replaces the link and not its target, so the victim keeps its text and A.html becomes a
    // plain file.
    fs::create_symlink(dir / "victim", dir / "real" / "A.html");
    publishOnce(dir / "real", {{"A.html", "page"}}, std::nullopt);
    EXPECT_EQ(readFileBytes(dir / "victim"), "keep");
    EXPECT_FALSE(fs::is_symlink(dir / "real" / "A.html"));
    EXPECT_EQ(readFileBytes(dir / "real" / "A.html"), "page");
}

TEST(SiteOutput, AFailedFileLeavesTheOldSiteAsItWas) {
    TempDir dir;
    const fs::path site = dir / "site";
    publishOnce(site, {{"A.html", "old a"}}, std::nullopt);
    // A directory under a page's name cannot be replaced by the page.
    fs::create_directory(site / "B.html");
    ScriptedMessages sink;
    sink.expect(msg::CantWriteFile);
    {
        SiteOutput out;
        ASSERT_TRUE(out.open(site));
        EXPECT_TRUE(out.put("A.html", "new a"));
        // A.html was accepted before this failure, but without a commit it must not reach its
        // final name. The block ends the output's life before the directory is looked at, so
        // whatever its destructor cleans up is gone by then.
        EXPECT_FALSE(out.put("B.html", "b"));
    }
    EXPECT_EQ(readFileBytes(site / "A.html"), "old a");
    std::size_t files = 0;
    for ([[maybe_unused]] const fs::directory_entry& e : fs::directory_iterator(site))
        ++files;
    EXPECT_EQ(files, 2u); // A.html and the directory: the new file is gone
}

// Enough pages for the renames to run on several threads: a rename that
// fails half-way leaves every page whole, old or new, the failed one old,
// no new file behind, and the count of the pages replaced.
TEST(SiteOutput, ARenameFailingHalfWayLeavesEveryPageWhole) {
    TempDir dir;
    const fs::path site = dir / "site";
    constexpr int kPages = 600;
    auto pages = [](const char* version) {
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 0; i < kPages; ++i)
            files.emplace_back("P" + std::to_string(i) + ".html",
                               std::string(version) + " page " + std::to_string(i));
        return files;
    };
    std::size_t written = 0;
    publishOnce(site, pages("old"), std::nullopt, &written);
    EXPECT_EQ(written, std::size_t(kPages));
    const fs::path failing = site / "P300.html";
    // Only the rename that concerns P300.html gets an error; 0 lets every other operation through.
    // The injector is set up after the first publishing, so the old pages are written undisturbed.
    ScriptedFaults faults([&](fileio::Op op, const fs::path& p) {
        return op == fileio::Op::Rename && p == failing ? EIO : 0;
    });
    ScriptedMessages sink;
    sink.expect(msg::CantWriteFile);
    SiteOutput out;
    ASSERT_TRUE(out.open(site));
    for (const auto& [name, bytes] : pages("new"))
        ASSERT_TRUE(out.put(name, bytes));
    EXPECT_FALSE(out.commit());
    // How many pages were replaced before the failure took effect depends on the threads, so the
    // test counts them itself. Each page must equal its complete new or its complete old text; a
    // mixture or a cut page matches neither.
    std::size_t replaced = 0, files = 0;
    for (int i = 0; i < kPages; ++i) {
        const std::string bytes = readFileBytes(site / ("P" + std::to_string(i) + ".html"));
        const std::string tail = " page " + std::to_string(i);
        if (bytes == "new" + tail)
            ++replaced;
        else
            EXPECT_EQ(bytes, "old" + tail);
    }
    EXPECT_EQ(readFileBytes(failing), "old page 300");
    // The count has to be right after a failed commit too, and it must agree with what is on disk.
    EXPECT_EQ(out.written(), replaced);
    EXPECT_LT(replaced, std::size_t(kPages));
    for ([[maybe_unused]] const fs::directory_entry& e : fs::directory_iterator(site))
        ++files;
    EXPECT_EQ(files, std::size_t(kPages)); // no new file left behind
}

} // namespace
} // namespace topicraft::publish
