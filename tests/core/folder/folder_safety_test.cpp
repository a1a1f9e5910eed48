// The ways a save could lose a folder, each made real: names that would not
// read back, hostile names and links beside the folder, failing renames and
// links, a second process, cut files, owners, memory, signals.
#include "core/base/fileio.h"
#include "core/base/termination.h"
#include "core/folder/folder.h"
#include "core/folder/folderfile.h"
#include "core/folder/topicoperations.h"
#include "faultinjector.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// The texts already end in CR LF, so a save stores them unchanged. Tests below tell old from new
// by count: 3 topics as opened, 4 once "Delta" has been added.
const std::vector<TopicBytes> kTopics = {
    {"Alpha", "first\r\n", {}},
    {"Beta", "second\r\n", {}},
    {"Gamma", "third\r\n", {}},
};

// Builds the same bytes at every call, so a test can compare a file on disk with the state before
// the save without keeping a copy of its own.
std::string original() {
    return folderBytes(9049, 3, kTopics, newHeader834());
}

// The folder under `path` as a reader finds it: names and texts. Read from
// memory, because the file itself may be locked by the folder under test.
std::vector<std::pair<std::string, std::string>> contentsOf(const fs::path& path) {
    // A second fixture supplies the reading folder, so nothing of the folder under test is
    // touched. The memory source is set as content source as well as parsed, because topicText
    // fetches the texts only after read has returned.
    FolderFixture other;
    auto f = other.make();
    std::vector<std::pair<std::string, std::string>> out;
    const std::string bytes = readFileBytes(path);
    MemoryByteSource source(bytes);
    f->setContentSource(&source);
    // A failed read marks the test as failed and gives an empty list, which the callers' checks on
    // the count then reject too.
    if (!f->read(source)) {
        ADD_FAILURE() << "cannot read " << path;
        return out;
    }
    for (const std::string& name : listedNames(*f))
        out.emplace_back(name, topicText(*f, name));
    return out;
}

// True when a child process can open and lock the folder file: another
// instance of the program would then read it under our hands.
bool anotherProcessCanOpen(const fs::path& path) {
    // The child leaves through _exit, so neither the test framework's shutdown nor the fixture's
    // destructors run a second time in the copied process. Its exit status carries the answer: 0
    // for opened, 1 for refused.
    pid_t pid = fork();
    if (pid == 0) {
        FolderFile file;
        _exit(file.open(path) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS means something only after a normal exit, hence the order. A child ended by a
    // signal counts as unable to open.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Bare file names, sorted because a directory is listed in no fixed order. Comparing the whole
// list with one expected name also catches leftovers whose names the test could not foresee. An
// entry called "scratch" is ignored.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "scratch")
            out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// A host that gives a test a foothold in the middle of a save: windowRect is called while saving,
// and can throw or raise a signal there. Closed folders are recorded as pairs of path and title.
struct TitleHost : IFolderHost {
    std::vector<std::pair<std::string, std::string>> closed;
    bool throwInWindowRect = false;
    int signalInWindowRect = 0;
    std::optional<Rect16> windowRect() const override {
        if (throwInWindowRect)
            throw std::bad_alloc();
        // raise returns only after an installed handler has run, so the request is already pending
        // when the save goes on. Zero is no signal number and means that nothing is raised.
        if (signalInWindowRect)
            std::raise(signalInWindowRect);
        return std::nullopt;
    }
    void folderClosed(const fs::path& p, const std::string& title) override {
        closed.emplace_back(p.string(), title);
    }
};

// The framework builds a new object for each test, so every test has a fixture of its own. Folders
// are locals of the test body and therefore go away before fx does.
class SafetyTest : public ::testing::Test {
protected:
    std::unique_ptr<Folder> openOriginal(const std::string& name = "f.qxn") {
        auto f = fx.open(original(), name);
        // ASSERT_TRUE would not compile here, as it returns without a value; a failed open is
        // noted and the null pointer handed on.
        EXPECT_TRUE(f);
        return f;
    }
    FolderFixture fx;
};

} // namespace

TEST_F(SafetyTest, NameThatWouldNotReadBackIsNeverWritten) {
    // A name of blanks reads as an empty name (the first row); written with
    // length 0 it would end the file there and lose every topic after it.
    auto f = fx.open(folderBytes(
        9049, 3, {{"A", "a\r\n", {}}, {"   ", "b\r\n", {}}, {"Z", "z\r\n", {}}}, newHeader834()));
    ASSERT_TRUE(f);
    const std::string before = readFileBytes(f->path());
    f->setModified();
    ScriptedMessages sink;
    sink.expect(msg::UnstorableTopicName);
    EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
    // A blank name cannot point the user to the topic, so the message gives its row. The space
    // after the digit keeps row 10 or 11 from matching.
    EXPECT_NE(sink.recorded().at(0).text.find("row 1 "), std::string::npos)
        << sink.recorded().at(0).text;
    // The refusal has to come before any file changes: the folder has its old bytes, and neither a
    // backup nor a temporary file stands beside it.
    EXPECT_EQ(readFileBytes(f->path()), before);
    EXPECT_EQ(filesIn(fx.dir()), std::vector<fs::path>{"test.qxn"});

    // The core refuses to make such names in the first place.
    sink.expect(msg::InvalidTopicName).expect(msg::InvalidTopicName);
    // Only the two additions have a message scripted; the renames just return false. The cases
    // cover a name of blanks, an empty one, a leading blank, and 256 characters, one more than the
    // longest name of 255.
    EXPECT_EQ(addTopicWithText(*f, " \t ", "x"), nullptr);
    EXPECT_EQ(addTopicWithText(*f, "", "x"), nullptr);
    EXPECT_FALSE(f->index().renameTopic("A", ""));
    EXPECT_FALSE(f->index().renameTopic("A", " A"));
    EXPECT_FALSE(f->index().renameTopic("A", std::string(256, 'n')));
    EXPECT_TRUE(f->index().find("A"));
}

// Were the temporary name always the folder's name with .$QX as extension, it would here be the
// folder itself, and creating it would wipe the data still to be read. The result must be 4 topics
// under the name and the 3 old ones in the backup.
TEST_F(SafetyTest, FolderNamedLikeItsTemporaryFileIsSavedNotDestroyed) {
    auto f = openOriginal("odd.$QX");
    ASSERT_TRUE(addTopicWithText(*f, "Delta", "new\r\n"));
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(contentsOf(fx.dir() / "odd.$QX").size(), 4u);
    EXPECT_EQ(readFileBytes(fx.dir() / "odd.QBK"), original());
}

TEST_F(SafetyTest, StaleTemporaryNameIsNeitherFollowedNorTruncated) {
    auto f = openOriginal();
    // Left by a crashed save, or placed by a neighbour: a link to a file of
    // someone else's, and in another run a plain file of another save.
    writeFileBytes(fx.dir() / "victim", "not a folder");
    fs::create_symlink(fx.dir() / "victim", fx.dir() / "f.$QX");
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    // Writing through the link would change the victim. Renaming the link into place would be as
    // bad: f.qxn would then be a link to a file that is no folder, which the two symlink checks
    // rule out.
    EXPECT_EQ(readFileBytes(fx.dir() / "victim"), "not a folder");
    EXPECT_TRUE(fs::is_symlink(fx.dir() / "f.$QX"));
    EXPECT_FALSE(fs::is_symlink(fx.dir() / "f.qxn"));
    EXPECT_EQ(contentsOf(fx.dir() / "f.qxn").size(), 3u);

    // The second run has a plain file under the same name. Opening it for writing would empty it
    // while its owner may still be using it, so the save has to choose another name.
    fs::remove(fx.dir() / "f.$QX");
    writeFileBytes(fx.dir() / "f.$QX", "another save writing");
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(readFileBytes(fx.dir() / "f.$QX"), "another save writing");
}

TEST_F(SafetyTest, SaveThroughASymbolicLinkSavesTheFileItNames) {
    fs::create_directory(fx.dir() / "real");
    writeFileBytes(fx.dir() / "real" / "data.qxn", original());
    // A relative link target is resolved from the directory of the link, so this works wherever
    // the test is started.
    fs::create_symlink("real/data.qxn", fx.dir() / "link.qxn");
    auto f = fx.make();
    ASSERT_TRUE(f->open(fx.dir() / "link.qxn"));
    ASSERT_TRUE(addTopicWithText(*f, "Delta", "new\r\n"));
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    // A rename onto link.qxn would put a plain file in place of the link and leave data.qxn with
    // the old topics. The save therefore works beside the real file, where the backup lands too,
    // while path() goes on giving the name the user opened.
    EXPECT_TRUE(fs::is_symlink(fx.dir() / "link.qxn"));
    EXPECT_EQ(contentsOf(fx.dir() / "real" / "data.qxn").size(), 4u);
    EXPECT_EQ(readFileBytes(fx.dir() / "real" / "data.QBK"), original());
    EXPECT_EQ(topicText(*f, "Delta"), "new\r\n");
    EXPECT_EQ(f->path(), fx.dir() / "link.qxn");
}

TEST_F(SafetyTest, TheNameHoldsAFileAtTheMomentOfTheRenameAndEverythingIsSynced) {
    auto f = openOriginal();
    const fs::path target = f->path();
    bool checked = false;
    std::vector<fileio::Op> beforeRename;
    // The hook runs before each file operation: 0 lets it go ahead, an errno value makes it fail.
    // For a rename the path is the new name, so comparing it with target picks out the step that
    // replaces the folder.
    ScriptedFaults watch([&](fileio::Op op, const fs::path& p) {
        if (op == fileio::Op::Rename && p == target) {
            // The backup is made without taking the name away.
            EXPECT_EQ(readFileBytes(target), original());
            EXPECT_EQ(readFileBytes(Folder::backupName(target)), original());
            // Another instance cannot get in while the files change.
            EXPECT_FALSE(anotherProcessCanOpen(target));
            checked = true;
        }
        return 0;
    });
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    // Without this flag the expectations inside the hook would pass unnoticed if no rename to the
    // target ever came. It also ensures that the search below finds a rename.
    ASSERT_TRUE(checked);
    // The new file, and the directory before and after the rename.
    const auto& ops = watch.seen();
    auto rename = std::find(ops.begin(), ops.end(), fileio::Op::Rename);
    // A rename can reach the disk before the data of the renamed file, and a power failure in
    // between would leave a name with an incomplete file. So at least two syncs must precede the
    // first rename and one must follow it.
    EXPECT_GE(std::count(ops.begin(), rename, fileio::Op::Sync), 2);
    EXPECT_GE(std::count(rename, ops.end(), fileio::Op::Sync), 1);
    // The new file is locked as the folder's own file.
    EXPECT_FALSE(anotherProcessCanOpen(target));
    EXPECT_EQ(contentsOf(Folder::backupName(target)).size(), 3u);
}

// With no backup to fall back on, the old file has to stay under its name until the rename
// replaces it in one step; deleting it first would leave a moment with no folder there.
TEST_F(SafetyTest, NoBackupOptionNeverLeavesTheNameEmpty) {
    auto f = openOriginal();
    f->header().setNoBackup(true);
    const fs::path target = f->path();
    ScriptedFaults watch([&](fileio::Op op, const fs::path& p) {
        if (op == fileio::Op::Rename && p == target) {
            EXPECT_EQ(readFileBytes(target), original());
        }
        return 0;
    });
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_FALSE(fs::exists(Folder::backupName(target)));
    EXPECT_EQ(contentsOf(target).size(), 3u);
}

// Each case gets a fresh directory, lets one operation fail, and then saves again without the
// fault. EACCES on the link is a real failure, not a sign that links are unsupported, so no copy
// is tried in its place.
TEST_F(SafetyTest, FailingRenameOrBackupLeavesTheTargetAndKeepsTheFolderUsable) {
    struct Case {
        fileio::Op op;
        int error;
        int message;
    } cases[] = {
        {fileio::Op::Rename, EIO, msg::CantRenameTemp},
        {fileio::Op::Link, EACCES, msg::CantCreateFile},
    };
    for (const Case& c : cases) {
        FolderFixture local;
        auto f = local.open(original());
        ASSERT_TRUE(f);
        ASSERT_TRUE(addTopicWithText(*f, "Delta", "kept\r\n"));
        ScriptedMessages sink;
        sink.expect(c.message);
        {
            // The faults last as long as this object, so the closing brace is what lets the second
            // save succeed.
            ScriptedFaults faults(
                [&](fileio::Op op, const fs::path&) { return op == c.op ? c.error : 0; });
            EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
        }
        // The message blames the file that failed.
        const std::string& text = sink.recorded().at(0).text;
        EXPECT_NE(text.find(c.op == fileio::Op::Link ? "test.QBK" : ".$QX"), std::string::npos)
            << text;
        EXPECT_EQ(readFileBytes(f->path()), original());
        // The backup comes before the rename. When the rename fails, the folder and its backup may
        // both exist, 2 files; when the backup itself fails, only the folder is left. The
        // temporary file is gone in both cases.
        EXPECT_EQ(filesIn(local.dir()).size(),
                  c.op == fileio::Op::Rename ? 2u : 1u); // a backup link at most
        // If the failed save had cleared this flag, the next call with IfModified would report
        // success without writing, and "Delta" would be lost.
        EXPECT_TRUE(f->modified());
        ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
        EXPECT_EQ(contentsOf(f->path()).size(), 4u);
        EXPECT_EQ(topicText(*f, "Alpha"), "first\r\n");
    }
}

TEST_F(SafetyTest, AFailureWritingBackEarlyFailsTheSaveAndLeavesTheOldFile) {
    // Large enough that the save hands pieces of the new file to the disk
    // before its sync: the second of them fails.
    std::vector<TopicBytes> topics;
    // Each line has 80 bytes with its CR LF, so a text has 300 * 80 = 24000 bytes and the 200
    // topics together about 4.8 million. Numbering from 1000 gives all names the same length.
    const std::string line(78, 'w');
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += line + "\r\n";
    for (int i = 0; i < 200; ++i)
        topics.push_back({"Topic " + std::to_string(1000 + i), text, {}});
    const std::string large = folderBytes(9049, 3, topics, newHeader834());
    // A file of two chunks or less might never reach the second writeback, and the fault would not
    // fire.
    ASSERT_GT(large.size(), 2 * fileio::kWritebackChunk);
    auto f = fx.open(large);
    ASSERT_TRUE(f);
    ScriptedMessages sink;
    sink.expect(msg::CantWriteFile);
    int writebacks = 0;
    {
        // The counter moves on writebacks alone, because && stops before it for other operations.
        // The count of exactly 2 checked later shows that the save gave up at the failure instead
        // of handing over more pieces.
        ScriptedFaults faults([&](fileio::Op op, const fs::path&) {
            return op == fileio::Op::Writeback && ++writebacks == 2 ? EIO : 0;
        });
        f->setModified();
        EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
    }
    EXPECT_EQ(writebacks, 2);
    EXPECT_EQ(readFileBytes(f->path()), large);
    EXPECT_EQ(filesIn(fx.dir()), std::vector<fs::path>{"test.qxn"});
    EXPECT_TRUE(f->modified());
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(contentsOf(f->path()).size(), topics.size());
    EXPECT_EQ(readFileBytes(Folder::backupName(f->path())), large);
}

// EPERM is what Linux reports where a file system has no hard links. The save then copies the old
// file, and the backup must equal it in full.
TEST_F(SafetyTest, WithoutHardLinksTheBackupIsACompleteCopy) {
    auto f = openOriginal();
    ScriptedFaults noLinks(
        [](fileio::Op op, const fs::path&) { return op == fileio::Op::Link ? EPERM : 0; });
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(readFileBytes(Folder::backupName(f->path())), original());
    EXPECT_EQ(contentsOf(f->path()).size(), 3u);
}

TEST_F(SafetyTest, FailedSaveAsKeepsEveryEditForTheNextSave) {
    // A duplicate repaired at reading ("dup" next to "Dup"), a topic removed
    // and one renamed: the names of the old file no longer match the index.
    ScriptedMessages sink;
    sink.expect(msg::DuplicateRenamed, platform::ResultYes);
    auto f = fx.open(folderBytes(9049, 1,
                                 {{"Dup", "upper\r\n", {}},
                                  {"dup", "lower\r\n", {}},
                                  {"Gone", "x\r\n", {}},
                                  {"Old", "renamed text\r\n", {}}},
                                 newHeader834()));
    ASSERT_TRUE(f);
    // The repaired name is taken from the list because the folder chooses it. Rows count from 0:
    // "Dup", the repaired name, "Gone", "Old", which makes "Gone" row 2. It is removed from list
    // and index alike, so that the two still agree.
    const std::string repaired = listedNames(*f).at(1);
    f->list().removeRow(2);
    f->index().removeTopic("Gone");
    ASSERT_TRUE(f->index().renameTopic("Old", "New"));
    f->setModified();

    // The directory does not exist, so the new file cannot even be created. The texts must still
    // be found afterwards through their ranges in the old file, though two topics now have names
    // that file does not contain.
    sink.expect(msg::CantCreateFile);
    EXPECT_FALSE(f->saveAs(fx.dir() / "missing" / "dir" / "copy.qxn"));
    EXPECT_TRUE(f->modified());
    EXPECT_FALSE(f->untitled());
    EXPECT_EQ(topicText(*f, "Dup"), "upper\r\n");
    EXPECT_EQ(topicText(*f, repaired), "lower\r\n");
    EXPECT_EQ(topicText(*f, "New"), "renamed text\r\n");

    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    auto saved = contentsOf(f->path());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0], (std::pair<std::string, std::string>{"Dup", "upper\r\n"}));
    EXPECT_EQ(saved[1], (std::pair<std::string, std::string>{repaired, "lower\r\n"}));
    EXPECT_EQ(saved[2], (std::pair<std::string, std::string>{"New", "renamed text\r\n"}));
}

TEST_F(SafetyTest, PathsAreTheSameFileOnlyWhenTheyNameTheSameFile) {
    writeFileBytes(fx.dir() / "notes.qxn", folderBytes(9049, 9, {{"Other", "o\r\n", {}}}));
    auto f = openOriginal("Notes.qxn");
    NameRegistry<Folder> open;
    f->setFolderRegistry(&open);
    // The folder was opened before it knew the registry, so it is entered by hand. The lookups
    // then cover the exact path, a spelling that differs only in case, and the same file reached
    // through ".".
    open.add(f->path().string(), f.get());
    EXPECT_EQ(f->findOpenFolder(fx.dir() / "Notes.qxn"), f.get());
    EXPECT_EQ(f->findOpenFolder(fx.dir() / "notes.qxn"), nullptr);
    EXPECT_EQ(f->findOpenFolder(fx.dir() / "." / "Notes.qxn"), f.get());

    // notes.qxn is another file: Save As asks before replacing it, and
    // writes it, not the folder's own file.
    ScriptedMessages sink;
    sink.expect(msg::FolderExistsOverwrite, platform::ResultYes);
    ASSERT_TRUE(f->saveAs(fx.dir() / "notes.qxn"));
    EXPECT_EQ(readFileBytes(fx.dir() / "Notes.qxn"), original());
    EXPECT_EQ(contentsOf(fx.dir() / "notes.qxn").size(), 3u);
    EXPECT_EQ(f->path(), fx.dir() / "notes.qxn");
    // The registry entry has to move with the folder; a stale one would make the old file look
    // open.
    EXPECT_EQ(open.find((fx.dir() / "notes.qxn").string()), f.get());
    EXPECT_EQ(open.find((fx.dir() / "Notes.qxn").string()), nullptr);
}

// The stored length promises more bytes than the file still has. Accepting the rest would shorten
// the topic silently, and the next save would make the loss permanent, so opening fails with a
// message.
TEST_F(SafetyTest, TextCutByTheEndOfTheFileIsCorruption) {
    std::string bytes = original();
    bytes.resize(bytes.size() - 3); // inside Gamma's text
    ScriptedMessages sink;
    sink.expect(msg::FolderCorrupted);
    EXPECT_FALSE(fx.open(bytes));
}

TEST_F(SafetyTest, SaveKeepsOwnerAndGroupOfTheFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    auto f = openOriginal();
    // A save puts a newly created file in place, which would belong to the saving user, here root.
    // The numbers need no accounts behind them; they only have to differ from root's.
    ASSERT_EQ(chown(f->path().c_str(), 4242, 4343), 0);
    ASSERT_EQ(chmod(f->path().c_str(), 0600), 0);
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    struct stat st {};
    ASSERT_EQ(stat(f->path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Both variants break off inside windowRect. The exception must not leave save, and the signal
// must not end the program: each becomes a message and a false result.
TEST_F(SafetyTest, OutOfMemoryOrASignalDuringASaveLeavesNothingBehind) {
    for (int variant = 0; variant < 2; ++variant) {
        FolderFixture local;
        auto f = local.open(original());
        ASSERT_TRUE(f);
        TitleHost host;
        f->setHost(&host);
        ScriptedMessages sink;
        if (variant == 0) {
            host.throwInWindowRect = true;
            sink.expect(msg::MemoryShortage);
        } else {
            // The handlers have to be in place before the save, since the default action of
            // SIGTERM would end the whole test program.
            installTerminationHandlers();
            host.signalInWindowRect = SIGTERM;
            sink.expect(msg::OperationCanceled);
        }
        f->setModified();
        EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
        // A request stays pending until cleared, and would cancel the second save of this round as
        // well.
        clearTerminationRequest();
        EXPECT_EQ(readFileBytes(f->path()), original());
        EXPECT_EQ(filesIn(local.dir()), std::vector<fs::path>{"test.qxn"});
        EXPECT_TRUE(f->modified());
        host.throwInWindowRect = false;
        host.signalInWindowRect = 0;
        ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    }
    // Signal handlers belong to the process, not to the test, so the defaults are put back for the
    // tests that run later.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

// The user types "c", which does not exist, but the file written would be "c.qxn", which does. The
// question must be about the final name. After the answer no, the one topic "Other" is still
// there, not the 3 of this folder.
TEST_F(SafetyTest, SaveAsWithShortNamesChecksTheFinalName) {
    writeFileBytes(fx.dir() / "c.qxn", folderBytes(9049, 9, {{"Other", "o\r\n", {}}}));
    auto f = openOriginal();
    f->setLongFileNames(false);
    ScriptedMessages sink;
    sink.expect(msg::FolderExistsOverwrite, platform::ResultNo);
    EXPECT_FALSE(f->saveAs(fx.dir() / "c"));
    EXPECT_EQ(contentsOf(fx.dir() / "c.qxn").size(), 1u);
}

// Save As clears the window title, as the last check shows, so the host must be given the title
// held before that, together with the old path, and exactly once.
TEST_F(SafetyTest, SaveAsTellsTheShellTheTitleTheOldPathHad) {
    auto f = openOriginal();
    TitleHost host;
    f->setHost(&host);
    f->header().setFixedString(FolderHeader::WindowTitle, FolderHeader::kWindowTitleSize,
                               "My Help");
    const std::string oldPath = f->path().string();
    ASSERT_TRUE(f->saveAs(fx.dir() / "second.qxn"));
    ASSERT_EQ(host.closed.size(), 1u);
    EXPECT_EQ(host.closed[0], (std::pair<std::string, std::string>{oldPath, "My Help"}));
    EXPECT_EQ(f->header().title(), "");
}

TEST_F(SafetyTest, SaveAsOverAFolderAnotherProcessHoldsIsRefused) {
    writeFileBytes(fx.dir() / "held.qxn", folderBytes(9049, 9, {{"Other", "o\r\n", {}}}));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child opens the file and then sleeps in pause, which keeps its lock until it is killed.
    // Forking before openOriginal keeps it from inheriting that folder.
    pid_t holder = fork();
    if (holder == 0) {
        FolderFile file;
        bool opened = file.open(fx.dir() / "held.qxn");
        char c = opened ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried to open the file, so the test needs no waiting time. The
    // letter tells a held lock from a failed open.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    auto f = openOriginal();
    ScriptedMessages sink;
    // The user agrees to overwrite, yet the lock of the other process has the last word.
    sink.expect(msg::FolderExistsOverwrite, platform::ResultYes).expect(msg::FolderInUse);
    EXPECT_FALSE(f->saveAs(fx.dir() / "held.qxn"));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(contentsOf(fx.dir() / "held.qxn").size(), 1u);
}

TEST_F(SafetyTest, ATerminationRequestStopsALongRead) {
    std::vector<TopicBytes> many;
    for (int i = 0; i < 100; ++i)
        many.push_back({"Topic " + std::to_string(i), "x\r\n", {}});
    writeFileBytes(fx.dir() / "many.qxn", folderBytes(9049, 1, many));
    auto f = fx.make();
    ScriptedMessages sink;
    sink.expect(msg::OperationCanceled);
    // The request is made before the open rather than by a timed signal, so the outcome does not
    // depend on how fast the read is. It is cleared at the end, or later tests would be cancelled
    // too.
    requestTermination(SIGTERM);
    EXPECT_FALSE(f->open(fx.dir() / "many.qxn"));
    clearTerminationRequest();
}
