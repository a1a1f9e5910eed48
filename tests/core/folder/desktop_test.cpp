// The desktop file beside a real folder file: found (an old name renamed),
// applied when the folder opens, written when it closes unsaved, deleted by
// a save, never written through a link; and the whole round of a desktop
// recorded, stored and played back.
#include "core/folder/desktoprestorer.h"
#include "core/folder/tdskfile.h"
#include "desktopbytes.h"
#include "desktopfakes.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// The tab size 8 serves as a tracer: tests give the competing header another value, and the size
// found after opening tells which header was applied.
std::string restoringHeader(std::uint16_t restore = 1) {
    std::string h = newHeader834();
    h.replace(FolderHeader::RestoreDesktop, 2, word(restore));
    h.replace(FolderHeader::TabSize, 2, word(8));
    return h;
}

// Only A can be given a desktop record; B and C start without one, so whatever they hold after
// opening came from elsewhere.
std::string threeTopics(const std::string& header, const std::string& recordOfA = {}) {
    return folderBytes(9049, 0, {{"A", "a\r\n", recordOfA}, {"B", "b\r\n", {}}, {"C", "c\r\n", {}}},
                       header);
}

// A folder opened from the fixture's folder file with a desktop file store.
struct OpenedFolder {
    TDskFile dsk;
    EditorDesk desk;
    // Comes after dsk and desk so that it is destroyed before them; the folder keeps using the
    // desktop file it was given a pointer to.
    std::unique_ptr<Folder> f;
    OpenedFolder(FolderFixture& fx, const fs::path& path) : f(fx.make()) {
        // Must be set before open(), because the desktop file is looked for and applied while the
        // folder opens.
        f->setDesktopFile(&dsk);
        if (!f->open(path)) {
            // A null f is the sign of a failed open, which the tests check before using it.
            f.reset();
            return;
        }
        desk.attach(*f);
    }
    // Closes with `answer` to the save question (none asked when unmodified).
    bool close(int answer = 0) {
        ScriptedMessages sink;
        // An answer of 0 expects no question, so only a real result code is put into the script.
        if (answer)
            sink.expect(msg::FolderChangedSave, answer);
        const bool ok = f->canClose();
        desk.forgetClosed();
        return ok;
    }
};

// Leaves the selection, the icon position and the minimized mark at their defaults.
EditorPlacement at(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    EditorPlacement p;
    p.rect = {x, y, w, h};
    return p;
}

} // namespace

// The folder file records A as open, the desktop file records only B, so each topic shows which of
// the two images was used. The tab size 3 against 8 does the same for the header.
TEST(DesktopFileOnDisk, ItsHeaderAndTopicsReplaceTheFolderFilesOwn) {
    FolderFixture fx;
    std::string folderHeader = restoringHeader();
    const fs::path path =
        fx.write("f.qxn", threeTopics(folderHeader, desktopRecord(1, 1, 1, 1, 0, 0, 0x01)));
    std::string dskHeader = restoringHeader();
    dskHeader.replace(FolderHeader::TabSize, 2, word(3));
    dskHeader.replace(FolderHeader::UserOrder, 2, word(1)); // the folder file's word stands
    writeFileBytes(
        fx.dir() / "f.QDK",
        desktopFile(6050, dskHeader,
                    {desktopBlock(5, 36, true,
                                  {{"B", desktopRecord(10, 20, 30, 40, 2, 3, 0x05, 7, 8)},
                                   {"Gone", desktopRecord(1, 2, 3, 4, 0, 0, 1)}})}));
    OpenedFolder of(fx, path);
    ASSERT_TRUE(of.f);
    const FolderHeader& h = of.f->header();
    EXPECT_EQ(h.word(FolderHeader::TabSize), 3);
    // The desktop file says 1 here and the folder file does not, so this is the one header word
    // checked that must not be taken over.
    EXPECT_FALSE(h.userOrder());
    auto record = [&](const char* n) { return of.f->index().find(n)->value().record(); };
    // A's image from the folder file is replaced: the desktop file has none for it.
    EXPECT_EQ(record("A").desktopFlags(), 0);
    EXPECT_FALSE(record("A").rect().recorded());
    const TopicWindowRecord b = record("B");
    EXPECT_EQ(b.rect(), (Rect16{10, 20, 30, 40}));
    EXPECT_EQ(b.selectionStart(), 2);
    EXPECT_EQ(b.selectionEnd(), 3);
    EXPECT_EQ(b.desktopFlags(), 0x05);
    EXPECT_EQ(b.iconX(), 7);
    EXPECT_EQ(b.iconY(), 8);
    // An entry for a topic the folder lacks is skipped and creates no topic.
    EXPECT_FALSE(of.f->index().find("Gone"));
}

TEST(DesktopFileOnDisk, AnOldVersionChangesTheHeaderButNoTopic) {
    FolderFixture fx;
    const std::string recA = desktopRecord(5, 6, 7, 8, 1, 2, 0x01);
    const fs::path path = fx.write("f.qxn", threeTopics(restoringHeader(), recA));
    // The header of this older version is shorter, 746 bytes, and still delivers its tab size of
    // 12.
    std::string old(746, '\0');
    old.replace(FolderHeader::TabSize, 2, word(12));
    writeFileBytes(
        fx.dir() / "f.QDK",
        desktopFile(6047, old, {desktopBlock(50, 32, true, {{"A", std::string(32, '\0')}})}));
    OpenedFolder of(fx, path);
    ASSERT_TRUE(of.f);
    EXPECT_EQ(of.f->header().word(FolderHeader::TabSize), 12);
    // The desktop file's record for A is 32 zero bytes. Had it been applied, the rectangle 5, 6,
    // 7, 8 and the open mark would be gone.
    const TopicWindowRecord a = of.f->index().find("A")->value().record();
    EXPECT_EQ(a.rect(), (Rect16{5, 6, 7, 8}));
    EXPECT_EQ(a.desktopFlags(), 0x01);
}

TEST(DesktopFileOnDisk, UnreadableDesktopFilesLeaveTheFolderFilesImage) {
    // An empty file, an unknown version number, and a known version whose header breaks off after
    // 400 bytes.
    const std::string cases[] = {
        "",
        desktopFile(6051, restoringHeader()),
        desktopFile(6050, restoringHeader().substr(0, 400)),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        FolderFixture fx;
        std::string header = restoringHeader();
        // The unreadable files that carry a header carry tab size 8, so finding 6 afterwards
        // proves that none of it was used.
        header.replace(FolderHeader::TabSize, 2, word(6));
        const fs::path path =
            fx.write("f.qxn", threeTopics(header, desktopRecord(5, 6, 7, 8, 0, 0, 1)));
        writeFileBytes(fx.dir() / "f.QDK", bytes);
        OpenedFolder of(fx, path);
        ASSERT_TRUE(of.f);
        EXPECT_EQ(of.f->header().word(FolderHeader::TabSize), 6);
        EXPECT_EQ(of.f->index().find("A")->value().record().desktopFlags(), 1);
    }
}

TEST(DesktopFileOnDisk, AnOldNameOfAKnownVersionIsRenamed) {
    std::string dskHeader = restoringHeader();
    dskHeader.replace(FolderHeader::TabSize, 2, word(3));
    const std::string known = desktopFile(6049, dskHeader, {desktopBlock(50, 36, true, {})});
    const std::string unknown = desktopFile(6051, dskHeader);
    std::string qdkHeader = restoringHeader();
    qdkHeader.replace(FolderHeader::TabSize, 2, word(5));
    const std::string qdk = desktopFile(6050, qdkHeader);
    struct {
        const char* what;
        std::string dsk;
        std::optional<std::string> qdk;
        // Tells the source of the header: 3 is the old name's file, 5 the new name's, and 8 the
        // folder file itself.
        int tabSize;
        bool dskLeft;
    } cases[] = {
        {"known version: renamed and used", known, std::nullopt, 3, false},
        {"unknown version: left alone", unknown, std::nullopt, 8, true},
        {"a desktop file of the new name wins", known, qdk, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FolderFixture fx;
        const fs::path path = fx.write("f.qxn", threeTopics(restoringHeader()));
        writeFileBytes(fx.dir() / "f.DSK", c.dsk);
        if (c.qdk)
            writeFileBytes(fx.dir() / "f.QDK", *c.qdk);
        OpenedFolder of(fx, path);
        ASSERT_TRUE(of.f);
        EXPECT_EQ(of.f->header().word(FolderHeader::TabSize), c.tabSize);
        EXPECT_EQ(fs::exists(fx.dir() / "f.DSK"), c.dskLeft);
        // The bytes must be the same as before, version 6049 included: the file is renamed, not
        // rewritten in the newer version.
        if (!c.dskLeft)
            EXPECT_EQ(readFileBytes(fx.dir() / "f.QDK"), c.dsk);
    }
}

TEST(DesktopFileOnDisk, WritingReplacesALinkInsteadOfFollowingIt) {
    FolderFixture fx;
    const fs::path path = fx.write("f.qxn", threeTopics(restoringHeader(0)));
    const fs::path victim = fx.dir() / "victim";
    writeFileBytes(victim, "keep me");
    fs::create_symlink(victim, fx.dir() / "f.QDK");
    OpenedFolder of(fx, path);
    ASSERT_TRUE(of.f);
    // Set by hand because write() is called directly here and not through a close; a successful
    // write clears it again.
    of.f->setDesktopChanged();
    of.dsk.write(*of.f);
    EXPECT_EQ(readFileBytes(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(fx.dir() / "f.QDK"));
    // A two-byte version word and the 834-byte header make 836, followed by one block of 1464
    // bytes. A block has room for five entries, so three topics need no second one.
    EXPECT_EQ(fs::file_size(fx.dir() / "f.QDK"), 836u + 1464u);
    EXPECT_FALSE(of.f->desktopChanged());
}

TEST(DesktopFileOnDisk, AFileThatCannotBeWrittenWarnsAndTheFolderStillCloses) {
    FolderFixture fx;
    const fs::path path = fx.write("f.qxn", threeTopics(restoringHeader()));
    OpenedFolder of(fx, path);
    ASSERT_TRUE(of.f);
    // Created only after the folder was opened, so the obstacle is met by the write and not by the
    // search for a desktop file.
    fs::create_directory(fx.dir() / "f.QDK"); // nothing can replace a directory
    ScriptedMessages sink;
    sink.expect(msg::CantWriteDesktop);
    EXPECT_TRUE(of.f->canClose());
    EXPECT_EQ(sink.recorded().at(0).text,
              "Warning: Can not write to desktop file f.QDK.\r\n\r\n*** Please check available "
              "disk space.");
    // The image did not reach the disk, so the change stays marked although the folder was allowed
    // to close.
    EXPECT_TRUE(of.f->desktopChanged());
    EXPECT_TRUE(fs::is_directory(fx.dir() / "f.QDK"));
}

// Without a folder file there is no place for a desktop file beside it. The write does nothing,
// and the change stays marked.
TEST(DesktopFileOnDisk, UntitledFoldersHaveNone) {
    FolderFixture fx;
    TDskFile dsk;
    auto f = fx.make();
    f->setDesktopChanged();
    dsk.write(*f);
    EXPECT_TRUE(f->desktopChanged());
    // The fixture's scratch entry is the only thing allowed in the directory; anything else would
    // be a file written by mistake.
    for (const auto& e : fs::directory_iterator(fx.dir()))
        EXPECT_EQ(e.path(), fx.scratch());
}

TEST(DesktopImage, SavedWithTwoEditorsReopensThemAtTheirPlacesTheLastActiveActive) {
    FolderFixture fx;
    const fs::path path = fx.write("f.qxn", threeTopics(restoringHeader()));
    {
        OpenedFolder of(fx, path);
        ASSERT_TRUE(of.f);
        of.desk.open("A", at(10, 20, 300, 200));
        DesktopFakeEditor* b = of.desk.open("B", at(40, 50, 320, 240));
        b->where.selectionStart = 2;
        b->where.selectionEnd = 4;
        b->active = true;
        of.f->setModified();
        // Yes saves the folder with the image inside, so no separate desktop file is needed and
        // none may remain.
        EXPECT_TRUE(of.close(platform::ResultYes));
        EXPECT_FALSE(fs::exists(fx.dir() / "f.QDK"));
    }
    // The first folder went out of scope with the block above, so everything restored from here on
    // was read from the file.
    OpenedFolder of(fx, path);
    ASSERT_TRUE(of.f);
    EXPECT_EQ(DesktopRestorer::restore(*of.f, {}), 2);
    ASSERT_EQ(of.desk.restored.size(), 2u);
    EXPECT_EQ(of.desk.restored[0].first, "A");
    EXPECT_EQ(of.desk.restored[0].second.rect, (Rect16{10, 20, 300, 200}));
    EXPECT_EQ(of.desk.restored[1].first, "B");
    EXPECT_EQ(of.desk.restored[1].second.rect, (Rect16{40, 50, 320, 240}));
    EXPECT_EQ(of.desk.restored[1].second.selectionEnd, 4);
    EXPECT_FALSE(of.desk.editorFor("A")->activated);
    EXPECT_TRUE(of.desk.editorFor("B")->activated);
    // B was activated as the last active editor, so the folder window must not be brought in front
    // of it.
    EXPECT_EQ(of.desk.fronts, 0);
}

// Runs three sessions on one file: the first saves the window's place in the folder, the second
// moves it without saving, the third must find the moved place and then save.
TEST(DesktopImage, AWindowMovedAndClosedUnsavedGoesToTheDesktopFileUntilTheNextSave) {
    FolderFixture fx;
    const fs::path path = fx.write("f.qxn", threeTopics(restoringHeader()));
    {
        OpenedFolder of(fx, path);
        ASSERT_TRUE(of.f);
        of.desk.open("A", at(10, 20, 300, 200));
        of.f->setModified();
        ASSERT_TRUE(of.close(platform::ResultYes));
    }
    const std::string saved = readFileBytes(path);
    {
        OpenedFolder of(fx, path);
        ASSERT_TRUE(of.f);
        DesktopRestorer::restore(*of.f, {});
        ASSERT_TRUE(of.desk.editorFor("A"));
        of.desk.editorFor("A")->where = at(70, 80, 330, 250); // moved
        // No answer is passed, as moving a window does not modify the folder and closing must not
        // ask.
        ASSERT_TRUE(of.close());
        // The folder file keeps its bytes exactly, so the new place can only be in the desktop
        // file.
        EXPECT_EQ(readFileBytes(path), saved);
        EXPECT_TRUE(fs::exists(fx.dir() / "f.QDK"));
    }
    OpenedFolder of(fx, path);
    ASSERT_TRUE(of.f);
    DesktopRestorer::restore(*of.f, {});
    ASSERT_EQ(of.desk.restored.size(), 1u);
    // Both files now hold a place for A, and the desktop file's 70, 80 wins over the 10, 20 saved
    // in the folder.
    EXPECT_EQ(of.desk.restored[0].second.rect, (Rect16{70, 80, 330, 250}));
    of.f->setModified();
    ASSERT_TRUE(of.f->saveCommand());
    // The save makes the desktop file out of date. If it stayed, it would override the newer image
    // in the folder file at the next opening.
    EXPECT_FALSE(fs::exists(fx.dir() / "f.QDK"));
}

TEST(DesktopImage, SixRecordedTopicsTakeTwoBlocks) {
    FolderFixture fx;
    std::vector<TopicBytes> topics;
    // Seven topics, of which only A to F get a window; G must take no entry in the file.
    for (char c = 'A'; c <= 'G'; ++c)
        topics.push_back({std::string(1, c), "", {}});
    const fs::path path = fx.write("f.qxn", folderBytes(9049, 0, topics, restoringHeader()));
    OpenedFolder of(fx, path);
    ASSERT_TRUE(of.f);
    for (char c = 'A'; c <= 'F'; ++c)
        of.desk.open(std::string(1, c), at(c, 0, 100, 100));
    // Leaves the windows as the only thing to record, so that a row mark cannot add an entry for
    // G.
    of.f->list().clearSelection();
    of.f->list().setCaretRow(-1);
    ASSERT_TRUE(of.close());
    const std::string qdk = readFileBytes(fx.dir() / "f.QDK");
    ASSERT_EQ(qdk.size(), 836u + 2 * 1464u);
    auto wordAt = [&](std::size_t at) {
        // The low byte comes first, so 6050 is stored as 0xA2, 0x17. Without the casts a byte from
        // 0x80 up would turn negative where char is signed and spoil the result.
        return static_cast<int>(static_cast<unsigned char>(qdk[at]) |
                                static_cast<unsigned char>(qdk[at + 1]) << 8);
    };
    EXPECT_EQ(wordAt(0), 6050);
    EXPECT_EQ(wordAt(836), 0);
    // A block starts with two words, the second being its number of used entries: five here and
    // one in the next block, together the six open windows.
    EXPECT_EQ(wordAt(838), 5);
    EXPECT_EQ(wordAt(836 + 1464), 1);
    EXPECT_EQ(wordAt(838 + 1464), 1);
    // The second block starts at 2300 and its first entry four bytes later, beginning with the
    // topic's name. The explicit length 2 keeps the closing zero in the comparison. Each entry
    // takes 292 bytes, so five of them and the two words make 1464.
    EXPECT_EQ(qdk.substr(836 + 1464 + 4, 2), std::string("F\0", 2));
    // The entries after the last one used are zero.
    EXPECT_EQ(qdk.substr(836 + 1464 + 4 + 292), std::string(4 * 292, '\0'));
}
