/*
 * Checks how TextFile reads and writes the editor's files on a real temporary directory. Reading
 * enforces the editor's size limit and empties the caller's string on failure. Writing keeps the
 * previous version under the same name with .BAK, puts the new text in place by a rename, and
 * refuses when the file or its backup is read-only. Faults are injected per file operation to show
 * that a save that fails at any of the tested steps leaves the old content readable.
 */
#include "core/editing/edittext.h"
#include "core/editing/textfile.h"
#include "faultinjector.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace topicraft::editing {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::ScriptedMessages;
using testing::TempDir;
using testing::writeFileBytes;

TEST(TextFileTest, OpensBelowTheLimitAndRefusesTheLimit) {
    TempDir dir;
    writeFileBytes(dir / "fits.txt", std::string(EditText::kTextLimit - 1, 'a'));
    writeFileBytes(dir / "big.txt", std::string(EditText::kTextLimit, 'a'));
    std::string text;
    EXPECT_TRUE(TextFile::read(dir / "fits.txt", text, true));
    EXPECT_EQ(text.size(), EditText::kTextLimit - 1);

    ScriptedMessages script;
    script.expect(msg::FileTooLarge);
    EXPECT_FALSE(TextFile::read(dir / "big.txt", text, true));
    // The string still held the text of fits.txt, so a refused read has to clear it.
    EXPECT_TRUE(text.empty());
    EXPECT_NE(script.recorded()[0].text.find("\"big.txt\" is too large"), std::string::npos);
}

TEST(TextFileTest, CtrlZEndsAnEditorsTextOnly) {
    TempDir dir;
    // The literal is split because \x1a would otherwise take the "af" of "after" as further hex
    // digits. The length is 6 + 1 + 5 = 12.
    writeFileBytes(dir / "z.txt", std::string("before\x1a"
                                              "after",
                                              12));
    std::string text;
    ASSERT_TRUE(TextFile::read(dir / "z.txt", text, true));
    EXPECT_EQ(text, "before");
    ASSERT_TRUE(TextFile::read(dir / "z.txt", text, false));
    EXPECT_EQ(text.size(), 12u);
}

TEST(TextFileTest, UnreadableFilesGiveMessage26) {
    TempDir dir;
    // A folder exists but cannot be read as text; it must give the same message as a name that
    // does not exist.
    fs::create_directory(dir / "folder.txt");
    for (const char* name : {"missing.txt", "folder.txt"}) {
        ScriptedMessages script;
        script.expect(msg::CantOpenFile);
        std::string text = "stale";
        EXPECT_FALSE(TextFile::read(dir / name, text, true));
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(script.recorded()[0].text, std::string("Can not open Text file: ") + name);
    }
}

TEST(TextFileTest, TwoSavesLeaveThePreviousVersionInBak) {
    TempDir dir;
    const fs::path file = dir / "notes.txt";
    ASSERT_TRUE(TextFile::write(file, "first"));
    EXPECT_FALSE(fs::exists(dir / "notes.BAK")) << "nothing to back up yet";
    ASSERT_TRUE(TextFile::write(file, "second"));
    ASSERT_TRUE(TextFile::write(file, "third"));
    EXPECT_EQ(readFileBytes(file), "third");
    EXPECT_EQ(readFileBytes(dir / "notes.BAK"), "second");
    // The old file becomes the backup by a hard link, and the new text arrives as a separate file.
    // Writing into the linked file instead would change the backup along with it.
    EXPECT_EQ(fs::hard_link_count(file), 1u) << "the new file is not the backup's inode";
}

TEST(TextFileTest, BackupIsACopyWhereLinksAreRefused) {
    TempDir dir;
    const fs::path file = dir / "notes.txt";
    writeFileBytes(file, "old");
    // The function returns the errno to fail with, or 0 to let the operation run. With links
    // refused by EXDEV the backup has to be made by copying.
    testing::ScriptedFaults faults(
        [](fileio::Op op, const fs::path&) { return op == fileio::Op::Link ? EXDEV : 0; });
    ASSERT_TRUE(TextFile::write(file, "new"));
    EXPECT_EQ(readFileBytes(dir / "notes.BAK"), "old");
}

TEST(TextFileTest, ReadOnlyFilesAndBackupsAreRefused) {
    TempDir dir;
    const fs::path file = dir / "notes.txt";
    writeFileBytes(file, "old");
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    {
        ScriptedMessages script;
        // A rename needs write permission on the folder, not on the file it replaces, so the
        // read-only state must be checked for explicitly.
        script.expect(msg::FileReadOnly);
        EXPECT_FALSE(TextFile::write(file, "new"));
    }
    // Writing is allowed again so that the second save gets as far as the backup's own check.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    writeFileBytes(dir / "notes.BAK", "kept");
    fs::permissions(dir / "notes.BAK", fs::perms::owner_write, fs::perm_options::remove);
    ScriptedMessages script;
    script.expect(msg::BackupReadOnly);
    EXPECT_FALSE(TextFile::write(file, "new"));
    EXPECT_EQ(readFileBytes(file), "old");
    EXPECT_EQ(readFileBytes(dir / "notes.BAK"), "kept");
}

TEST(TextFileTest, AFailedWriteLeavesFileAndBackupAlone) {
    TempDir dir;
    const fs::path file = dir / "notes.txt";
    writeFileBytes(file, "old");
    writeFileBytes(dir / "notes.BAK", "older");
    // Each round fails at a later step: writing the new bytes, flushing them to disk, then
    // renaming. The old content must still be there each time.
    for (fileio::Op failing : {fileio::Op::Write, fileio::Op::Sync, fileio::Op::Rename}) {
        testing::ScriptedFaults faults(
            [&](fileio::Op op, const fs::path&) { return op == failing ? ENOSPC : 0; });
        ScriptedMessages script;
        script.expect(msg::UnableToWriteFile);
        EXPECT_FALSE(TextFile::write(file, "new"));
        EXPECT_EQ(readFileBytes(file), "old");
    }
    // The two entries are notes.txt and notes.BAK.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "no temporary file left behind";
}

TEST(TextFileTest, SavingThroughALinkReplacesTheFileItNames) {
    TempDir dir;
    fs::create_directory(dir / "real");
    writeFileBytes(dir / "real" / "page.htm", "old");
    fs::create_symlink(dir / "real" / "page.htm", dir / "link.htm");
    ASSERT_TRUE(TextFile::write(dir / "link.htm", "new"));
    // Renaming onto the link's own name would turn it into a plain file. The link is followed
    // first, so the backup also lands beside the real file.
    EXPECT_TRUE(fs::is_symlink(dir / "link.htm"));
    EXPECT_EQ(readFileBytes(dir / "real" / "page.htm"), "new");
    EXPECT_EQ(readFileBytes(dir / "real" / "page.BAK"), "old");
}

TEST(TextFileTest, AFileNamedLikeItsBackupIsSavedWithoutOne) {
    TempDir dir;
    // The backup's name would be the file's own name, so there is nowhere to keep the old version
    // and the save goes ahead without it.
    const fs::path file = dir / "old.BAK";
    writeFileBytes(file, "one");
    ASSERT_TRUE(TextFile::write(file, "two"));
    EXPECT_EQ(readFileBytes(file), "two");
}

} // namespace
} // namespace topicraft::editing
