/*
 * Saves small folders built from known bytes and compares the resulting files byte for byte with
 * what folderBytes lays out. The usual course is to open a folder, change it or call setModified,
 * script the expected messages, then call save or saveAs; without a change, save with IfModified
 * writes nothing. Topic texts are ranges in the folder's file, so after a good save they are read
 * again to show that the ranges point into the new file. After a refused one the old bytes must
 * still be there and the folder must remain usable.
 */
#include "core/base/termination.h"
#include "core/folder/folder.h"
#include "core/folder/topicoperations.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Saving lengthens "Alpha" from 3 to 5 bytes, which shifts the topics after it, so a range not
// updated by the save would show up as a wrong text.
const std::vector<TopicBytes> kTopics = {
    {"Alpha", "abc", {}},     // no final line break: stored with CR LF
    {"Beta", "line\r\n", {}}, // already ends in CR LF: unchanged
    {"Delta", "", {}},        // empty stays empty
};

// Mode 0444 takes write permission from the owner too. A rename over such a file would still
// succeed, since it needs rights on the directory only, so the save has to examine the file
// itself.
void makeReadOnly(const fs::path& p) {
    chmod(p.c_str(), 0444);
}

// Looks at the extension alone, so it finds a temporary file whatever stands before .$QX.
bool anyTemporaryFile(const fs::path& dir) {
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".$QX")
            return true;
    return false;
}

class SaveTest : public ::testing::Test {
protected:
    // Sets original anew at each call, so a test that opens the folder several times starts from
    // fresh bytes every time.
    std::unique_ptr<Folder> openTopics(const std::string& name = "f.qxn") {
        original = folderBytes(9049, 17, kTopics, newHeader834());
        auto f = fx.open(original, name);
        EXPECT_TRUE(f);
        return f;
    }
    FolderFixture fx;
    std::string original;
};

} // namespace

TEST_F(SaveTest, WritesTheVersion9049LayoutByteForByte) {
    auto f = openTopics();
    addTopicWithText(*f, "Charlie", "from a working copy");
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    // "Charlie" was added last but is stored in name order, before "Delta". The file still has
    // counter 17: the number is written first and raised afterwards, so the folder then reports
    // 18.
    std::string want = folderBytes(9049, 17,
                                   {{"Alpha", "abc\r\n", {}},
                                    {"Beta", "line\r\n", {}},
                                    {"Charlie", "from a working copy\r\n", {}},
                                    {"Delta", "", {}}},
                                   newHeader834());
    EXPECT_EQ(readFileBytes(f->path()), want);
    EXPECT_EQ(f->saveCounter(), 18);
    EXPECT_FALSE(f->modified());
    // Each content range now lies in the new file, which the folder holds again.
    EXPECT_EQ(topicText(*f, "Alpha"), "abc\r\n");
    EXPECT_EQ(topicText(*f, "Beta"), "line\r\n");
    EXPECT_EQ(topicText(*f, "Delta"), "");
    auto* beta = f->index().find("Beta");
    // A range starts at the offset of the first byte of the text, found here by searching the
    // expected bytes.
    EXPECT_EQ(beta->value().contentStart(), static_cast<std::int64_t>(want.find("line\r\n")));
    auto* delta = f->index().find("Delta");
    // The end is the offset of the last byte, not one past it: "line\r\n" runs from start to start
    // + 5, and an empty text ends one before its start.
    EXPECT_EQ(delta->value().contentEnd(), delta->value().contentStart() - 1);
    EXPECT_EQ(readFileBytes(Folder::backupName(f->path())), original);
}

TEST_F(SaveTest, NamesOfEveryLengthAreWrittenAsTheLayoutSays) {
    // Up to the longest name a topic may have, around the length up to
    // which the writer puts a name out together with its record.
    const std::vector<TopicBytes> topics = {{std::string(1, 'a'), "one\r\n", {}},
                                            {std::string(128, 'b'), "two\r\n", {}},
                                            {std::string(129, 'c'), "", {}},
                                            {std::string(255, 'd'), "four\r\n", {}}};
    // One string serves as input and as expected result. The texts are empty or end in CR LF and
    // the stored counter stays 17, so a correct save gives back the same bytes.
    const std::string bytes = folderBytes(9049, 17, topics, newHeader834());
    auto f = fx.open(bytes, "names.qxn");
    ASSERT_TRUE(f);
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(readFileBytes(f->path()), bytes);
    EXPECT_EQ(topicText(*f, std::string(255, 'd')), "four\r\n");
}

// The value after 32000 is 0, not 32001.
TEST_F(SaveTest, SaveCounterWrapsAfter32000) {
    FolderFixture local;
    auto f = local.open(folderBytes(9049, 32000, {}));
    ASSERT_TRUE(f);
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(f->saveCounter(), 0);
}

TEST_F(SaveTest, UnmodifiedFolderIsNotWritten) {
    auto f = openTopics();
    struct stat before {};
    stat(f->path().c_str(), &before);
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    struct stat after {};
    stat(f->path().c_str(), &after);
    // A real save puts a new file under the name and so changes the inode number. Comparing it
    // also catches a needless save that happens to write the same bytes.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFileBytes(f->path()), original);
    EXPECT_FALSE(fs::exists(Folder::backupName(f->path())));
    EXPECT_EQ(f->saveCounter(), 17);
}

// A backup left by an earlier save would pass for the state just before this one, so it goes too.
// It is removed by name; its content is no folder at all.
TEST_F(SaveTest, NoBackupOptionRemovesTheBackupAlsoAnOldOne) {
    auto f = openTopics();
    writeFileBytes(Folder::backupName(f->path()), "old backup");
    f->header().setNoBackup(true);
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_FALSE(fs::exists(Folder::backupName(f->path())));
    EXPECT_EQ(topicText(*f, "Beta"), "line\r\n");
}

TEST_F(SaveTest, ReadOnlyTargetFailsWithTheTargetUnchanged) {
    auto f = openTopics();
    makeReadOnly(f->path());
    f->setModified();
    ScriptedMessages sink;
    sink.expect(msg::FileReadOnly);
    EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
    // The message gives the bare file name without its directory. The folder stays modified, so a
    // later save still has something to write.
    EXPECT_EQ(sink.recorded()[0].text, "File 'f.qxn' is a read-only file!");
    EXPECT_EQ(readFileBytes(f->path()), original);
    EXPECT_TRUE(f->modified());
    EXPECT_FALSE(anyTemporaryFile(fx.dir()));
}

// The read-only backup stops the save before the target changes. The text is still "abc" without
// CR LF, which shows that the folder goes on reading the old file.
TEST_F(SaveTest, ReadOnlyBackupFailsAndTheFolderStaysUsable) {
    auto f = openTopics();
    writeFileBytes(Folder::backupName(f->path()), "protected");
    makeReadOnly(Folder::backupName(f->path()));
    f->setModified();
    ScriptedMessages sink;
    sink.expect(msg::BackupReadOnly);
    EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(readFileBytes(f->path()), original);
    EXPECT_EQ(readFileBytes(Folder::backupName(f->path())), "protected");
    EXPECT_FALSE(anyTemporaryFile(fx.dir()));
    EXPECT_TRUE(f->file().isOpen());
    EXPECT_EQ(topicText(*f, "Alpha"), "abc");
}

TEST_F(SaveTest, FailedRenameRestoresThePreviousFile) {
    // A target without extension saves to "<name>.qxn"; a directory standing
    // there makes the last rename fail.
    auto f = openTopics("noext");
    // A file cannot be renamed onto a directory, so the failure comes at the last step, when the
    // new file is already complete and has to be removed again.
    fs::create_directories(fx.dir() / "noext.qxn" / "occupied");
    f->setModified();
    ScriptedMessages sink;
    sink.expect(msg::CantRenameTemp);
    EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(readFileBytes(fx.dir() / "noext"), original);
    EXPECT_FALSE(anyTemporaryFile(fx.dir()));
    EXPECT_EQ(topicText(*f, "Beta"), "line\r\n");
}

// A plain save, not only Save As, can change path(). The backup is named after the new path but
// holds the bytes of the file that was opened.
TEST_F(SaveTest, TargetWithoutExtensionBecomesQxn) {
    auto f = openTopics("plain");
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(f->path(), fx.dir() / "plain.qxn");
    EXPECT_EQ(readFileBytes(fx.dir() / "plain.QBK"), original);
    EXPECT_EQ(topicText(*f, "Alpha"), "abc\r\n");
}

TEST_F(SaveTest, WriteFailingPartWayLeavesTheOriginalAndNoTemporaryFile) {
    std::vector<TopicBytes> big;
    // Twenty texts of 30002 bytes make about 600000 bytes, twice the limit set below, so the write
    // fails near the middle of the file.
    for (int i = 0; i < 20; ++i)
        big.push_back({"Topic " + std::to_string(i), std::string(30000, 'a' + i) + "\r\n", {}});
    std::string bytes = folderBytes(9049, 1, big);
    auto f = fx.open(bytes);
    ASSERT_TRUE(f);
    f->setModified();

    // The size limit applies to a whole process, and a lowered hard limit cannot be raised again
    // without privileges, so the save runs in a child.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Test failures noted in the child would not reach the parent, so the child only remembers
        // the number of the last message shown and returns it as its exit status. A status holds
        // eight bits, enough for numbers up to 255; 200 stands for a save that wrongly succeeded.
        struct Recorder : platform::IMessageSink {
            int id = 0;
            int showBox(BoxKind, int i, std::string_view, std::string_view) override {
                id = i;
                return platform::ResultOk;
            }
        } recorder;
        messages().setSink(&recorder);
        // What the programs install at start: a write past the limit then
        // fails like a full disk instead of killing the process.
        installTerminationHandlers();
        struct rlimit lim {
            300000, 300000
        };
        setrlimit(RLIMIT_FSIZE, &lim);
        bool saved = f->save(Folder::SaveMode::IfModified);
        _exit(saved ? 200 : recorder.id);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Fails if the child was killed, as the default action of the signal for exceeding the limit
    // would do.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), msg::CantWriteFile);
    EXPECT_EQ(readFileBytes(f->path()), bytes);
    EXPECT_FALSE(anyTemporaryFile(fx.dir()));
    EXPECT_FALSE(fs::exists(Folder::backupName(f->path())));
}

TEST_F(SaveTest, UnreadableTopicTextFailsTheSaveInsteadOfLosingIt) {
    // Ranges from the start of Beta's text "line\r\n".
    struct Case {
        const char* name;
        std::int64_t from, to;
    } cases[] = {
        {"past the end of the file", 5000, 5009},
        // "ine\r\n" ends as a stored text does, but no length word of five
        // stands before it.
        {"inside another text", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round writes f.qxn again. The folder of the round before is destroyed at the end of
        // the loop body and no longer holds the file.
        auto f = openTopics();
        TopicValue& beta = f->index().find("Beta")->value();
        // Both ends are offsets in the file, counted from the old start: 1 and 5 select the five
        // bytes from "i" to the line feed. Storing them as they are would replace the topic's text
        // with a fragment.
        beta.setContentRange(beta.contentStart() + c.from, beta.contentStart() + c.to);
        f->setModified();
        ScriptedMessages sink;
        sink.expect(msg::UnexpectedReadError);
        EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
        EXPECT_EQ(readFileBytes(f->path()), original);
        EXPECT_FALSE(anyTemporaryFile(fx.dir()));
    }
}

TEST_F(SaveTest, ContentTooLargeForTheFormatIsRefused) {
    auto f = openTopics();
    // Adding the topic succeeds; its size is checked at the save, where the added line break
    // counts.
    addTopicWithText(*f, "Huge", std::string(40766, 'h')); // 40768 with the CR LF
    ScriptedMessages sink;
    sink.expect(msg::TopicTooLarge);
    EXPECT_FALSE(f->save(Folder::SaveMode::IfModified));
    EXPECT_EQ(readFileBytes(f->path()), original);
}

TEST_F(SaveTest, SaveAsAppendsExtensionClearsTitlesAndStartsCounting) {
    auto f = openTopics();
    f->header().setFixedString(FolderHeader::PrintTitle, FolderHeader::kPrintTitleSize, "Printed");
    f->header().setFixedString(FolderHeader::WindowTitle, FolderHeader::kWindowTitleSize, "Window");
    f->header().setSmartBuild(true);
    fs::path old = f->path();
    ASSERT_TRUE(f->saveAs(fx.dir() / "copy"));
    EXPECT_EQ(f->path(), fx.dir() / "copy.qxn");
    EXPECT_FALSE(f->untitled());
    // Save As writes counter 0 and then raises it, as a plain save does.
    EXPECT_EQ(f->saveCounter(), 1);
    // Reads the file rather than the header object, so clearing the values in memory alone would
    // not be enough.
    std::string written = readFileBytes(fx.dir() / "copy.qxn");
    EXPECT_EQ(written[4 + 88], '\0');
    EXPECT_EQ(written[4 + 369], '\0');
    EXPECT_EQ(written[4 + 367] & 4, 0);
    EXPECT_EQ(readFileBytes(old), original);
    // The folder now holds the new file and reads its texts from there.
    EXPECT_EQ(f->file().path(), fx.dir() / "copy.qxn");
    EXPECT_EQ(topicText(*f, "Alpha"), "abc\r\n");
    auto other = fx.make();
    EXPECT_TRUE(other->open(old)); // the old file is no longer held
}

TEST_F(SaveTest, SaveAsOverAnotherOpenFolderIsRefused) {
    NameRegistry<Folder> open;
    auto f = openTopics();
    f->setFolderRegistry(&open);
    auto other = fx.make();
    // The registry is set before the open, because opening is what enters the folder in it. The
    // refusal then comes without asking about overwriting first.
    other->setFolderRegistry(&open);
    fs::path otherPath = fx.write("other.qxn", folderBytes(9049, 0, {}));
    ASSERT_TRUE(other->open(otherPath));
    ScriptedMessages sink;
    sink.expect(msg::FolderInUse);
    EXPECT_FALSE(f->saveAs(otherPath));
    EXPECT_EQ(readFileBytes(otherPath), folderBytes(9049, 0, {}));
    EXPECT_EQ(f->path(), fx.dir() / "f.qxn");
}

TEST_F(SaveTest, SaveAsOverAnExistingFileAsksFirst) {
    auto f = openTopics();
    fs::path target = fx.write("exists.qxn", "keep me");
    {
        ScriptedMessages sink;
        sink.expect(msg::FolderExistsOverwrite, platform::ResultNo);
        EXPECT_FALSE(f->saveAs(target));
        EXPECT_EQ(sink.recorded()[0].caption, "Save a ZestFolder File");
        EXPECT_EQ(readFileBytes(target), "keep me");
    }
    ScriptedMessages sink;
    sink.expect(msg::FolderExistsOverwrite, platform::ResultYes);
    ASSERT_TRUE(f->saveAs(target));
    EXPECT_EQ(readFileBytes(fx.dir() / "exists.QBK"), "keep me");
    EXPECT_EQ(topicText(*f, "Beta"), "line\r\n");
}

TEST_F(SaveTest, FailedSaveAsRestoresHeaderAndKeepsTexts) {
    auto f = openTopics();
    f->header().setFixedString(FolderHeader::PrintTitle, FolderHeader::kPrintTitleSize, "Printed");
    fs::path target = fx.write("locked.qxn", "x");
    makeReadOnly(target);
    ScriptedMessages sink;
    // The file is refused after the user has agreed to replace it. Save As clears the titles for
    // the new file, so a failure has to put them back, and "abc" must still come from the old
    // file.
    sink.expect(msg::FolderExistsOverwrite, platform::ResultYes).expect(msg::FileReadOnly);
    EXPECT_FALSE(f->saveAs(target));
    EXPECT_EQ(f->header().printTitle(), "Printed");
    EXPECT_EQ(f->path(), fx.dir() / "f.qxn");
    EXPECT_EQ(topicText(*f, "Alpha"), "abc");
}

TEST_F(SaveTest, UntitledFolderBecomesTitledBySaveAs) {
    NameRegistry<Folder> open;
    auto f = fx.make();
    f->setFolderRegistry(&open);
    EXPECT_TRUE(f->untitled());
    EXPECT_EQ(f->displayName(), "Untitled");
    addTopicWithText(*f, "Only", "text");
    ASSERT_TRUE(f->saveAs(fx.dir() / "new.QXN"));
    EXPECT_EQ(f->path(), fx.dir() / "new.QXN");
    EXPECT_EQ(open.find((fx.dir() / "new.QXN").string()), f.get());
    // Linux names are case-sensitive: another spelling is another file.
    EXPECT_EQ(open.find((fx.dir() / "NEW.qxn").string()), nullptr);
    // The extension is accepted in capitals and no second one is added. A folder that never had a
    // file starts with counter 0, which is what the file holds.
    EXPECT_EQ(readFileBytes(fx.dir() / "new.QXN"),
              folderBytes(9049, 0, {{"Only", "text\r\n", {}}}, newHeader834()));
    EXPECT_EQ(f->saveCounter(), 1);
}

TEST_F(SaveTest, SavedFileKeepsTheAccessRightsOfTheOldOne) {
    auto f = openTopics();
    chmod(f->path().c_str(), 0600);
    f->setModified();
    ASSERT_TRUE(f->save(Folder::SaveMode::IfModified));
    struct stat st {};
    ASSERT_EQ(stat(f->path().c_str(), &st), 0);
    // A new file gets its rights from the process defaults, often readable by others, so the 0600
    // of the old file has to be carried over.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
