// Recording a desktop while a folder closes: what each editor leaves in its
// topic, which one is the last active, the marker of an application-wide
// desktop, and that a recording always ends with the topics' desktops reset.
#include "core/folder/desktoprecorder.h"
#include "core/folder/idesktopfile.h"
#include "desktopfakes.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// What the folder's records and header held when the image was stored.
struct CapturedDesktop : IDesktopFile {
    // Lets a test tell a single stored image from none or from a repeated one.
    int writes = 0;
    FolderHeader header;
    std::map<std::string, TopicWindowRecord> records;
    void readHeader(Folder&, FolderHeader&) override {}
    void readTopics(Folder&) override {}
    // Takes copies, because the folder resets its topics' desktops when the recording ends;
    // references would show only the state after the reset.
    void write(Folder& f) override {
        ++writes;
        header = f.header();
        f.index().forEach(
            [&](const QzAssociation& e) { records[e.key().text()] = e.value().record(); });
    }
    void remove(Folder&) override {}
};

// Overwrites two bytes at each offset, so the header keeps its length and all its other fields.
std::string header(std::uint16_t restore, std::uint16_t onTop = 0) {
    std::string h = newHeader834();
    h.replace(FolderHeader::RestoreDesktop, 2, word(restore));
    h.replace(FolderHeader::OpenOnTop, 2, word(onTop));
    return h;
}

// Topics A, B, C; A's record holds a rectangle when `storedRect`.
struct Closing {
    FolderFixture fx;
    CapturedDesktop captured;
    EditorDesk desk;
    // Declared last so that it is destroyed first: the folder has been given a pointer to captured
    // and is attached to desk, and both must outlive it.
    std::unique_ptr<Folder> f;
    Closing(std::uint16_t restore, std::uint16_t onTop = 0, bool storedRect = false) {
        std::string recA = newRecord36();
        if (storedRect)
            recA.replace(TopicWindowRecord::WindowRect, 8, word(1) + word(2) + word(3) + word(4));
        f = fx.open(folderBytes(9049, 0, {{"A", "", recA}, {"B", "", {}}, {"C", "", {}}},
                                header(restore, onTop)));
        // A gtest ASSERT cannot be used in a constructor, since it returns a value-less statement
        // from a void function only. A failed open therefore leaves f null, and each test checks
        // it before going on.
        if (!f)
            return;
        f->setDesktopFile(&captured);
        desk.attach(*f);
    }
};

// The selection is 3 to 7 for each placement. The icon position is set only when minimized;
// otherwise it keeps its default, which the recording test expects to read back as -1.
EditorPlacement placement(Rect16 r, bool minimized = false) {
    EditorPlacement p;
    p.rect = r;
    p.minimized = minimized;
    p.selectionStart = 3;
    p.selectionEnd = 7;
    if (minimized) {
        p.iconX = 11;
        p.iconY = 12;
    }
    return p;
}

constexpr std::uint16_t kOpen = TopicWindowRecord::WindowOpen;
constexpr std::uint16_t kKeep = TopicWindowRecord::KeepPlacement;
constexpr std::uint16_t kMin = TopicWindowRecord::Minimized;

} // namespace

// Checks the image twice: as it was when stored, through the captured copies, and in the folder
// after closing, when the recording has been undone.
TEST(DesktopRecording, EachEditorLeavesItsWindowInItsTopic) {
    struct {
        const char* what;
        bool storedRect;
        std::uint16_t onTop;
        bool minimized;
        // The whole flag word expected in the image, compared exactly and not by single bits.
        std::uint16_t flags;
    } cases[] = {
        {"placed by the program", false, 0, false, kOpen},
        {"a place of its own is kept", true, 0, false, kOpen | kKeep},
        {"windows on top of each other keep none", true, 1, false, kOpen},
        {"minimized", false, 0, true, kOpen | kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Closing cl(1, c.onTop, c.storedRect);
        ASSERT_TRUE(cl.f);
        // Row marks share the flag word with the window bits. Without a selection and a caret row,
        // the word holds only what the editor left there.
        cl.f->list().clearSelection();
        cl.f->list().setCaretRow(-1);
        cl.desk.open("A", placement({50, 60, 400, 300}, c.minimized));
        EXPECT_TRUE(cl.f->canClose());
        ASSERT_EQ(cl.captured.writes, 1);
        const TopicWindowRecord& a = cl.captured.records.at("A");
        EXPECT_EQ(a.desktopFlags(), c.flags);
        EXPECT_EQ(a.rect(), (Rect16{50, 60, 400, 300}));
        EXPECT_EQ(a.selectionStart(), 3);
        EXPECT_EQ(a.selectionEnd(), 7);
        EXPECT_EQ(a.iconX(), c.minimized ? 11 : -1);
        // B has no editor and its row is neither selected nor the caret row, so nothing may be
        // recorded for it.
        EXPECT_EQ(cl.captured.records.at("B").desktopFlags(), 0);
        // Afterwards a rectangle stored only for the image is gone again.
        const TopicWindowRecord& after = cl.f->index().find("A")->value().record();
        EXPECT_EQ(after.desktopFlags(), 0);
        // Only a rectangle marked with KeepPlacement outlives the recording. The case with windows
        // on top of each other starts with a stored rectangle too, but is recorded without that
        // flag and so ends without one.
        EXPECT_EQ(after.rect().recorded(), (c.flags & kKeep) != 0);
    }
}

TEST(DesktopRecording, AnEditorWithoutAPlaceKeepsTheTopicsRectangle) {
    // Starts with the rectangle 1, 2, 3, 4 in A's record; an editor that reports no place of its
    // own must not overwrite it.
    Closing cl(1, 0, true);
    ASSERT_TRUE(cl.f);
    cl.desk.open("A"); // gives the neutral placement
    EXPECT_TRUE(cl.f->canClose());
    EXPECT_EQ(cl.captured.records.at("A").rect(), (Rect16{1, 2, 3, 4}));
}

TEST(DesktopRecording, TheActiveEditorIsTheLastActiveTopic) {
    struct {
        const char* what;
        // Names of the editors that claim to be active while the folder closes. With two of them,
        // A wins because it was opened first and is closed first.
        std::vector<std::string> active;
        std::string last;
    } cases[] = {
        {"none active", {}, ""},
        {"one active", {"B"}, "B"},
        {"the first one closed wins", {"A", "B"}, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Closing cl(1);
        ASSERT_TRUE(cl.f);
        // A last active topic of an earlier recording does not survive this one.
        cl.f->header().setFixedString(FolderHeader::LastActiveTopic,
                                      FolderHeader::kLastActiveTopicSize, "C");
        // Both editors are opened in every case and the mark is set to true or false explicitly,
        // so "none active" still has two editors to close.
        for (const char* n : {"A", "B"})
            cl.desk.open(n)->active =
                std::find(c.active.begin(), c.active.end(), n) != c.active.end();
        EXPECT_TRUE(cl.f->canClose());
        EXPECT_EQ(cl.captured.header.fixedString(FolderHeader::LastActiveTopic,
                                                 FolderHeader::kLastActiveTopicSize),
                  c.last);
    }
}

// With the restore word at 0, an application that keeps desktops gets an image marked 99, and the
// folder's own word returns to 0 afterwards. A word of 1 is stored as it is and not replaced by
// the marker.
TEST(DesktopRecording, WhenAndWithWhichRestoreWord) {
    struct {
        const char* what;
        std::uint16_t restore;
        bool applicationKeeps;
        int writes;
        // Looked at only when an image was written; in the first case it has no meaning.
        std::uint16_t storedWord;
        std::uint16_t wordAfter;
    } cases[] = {
        {"no restore, no application desktop: nothing recorded", 0, false, 0, 0, 0},
        {"restore on", 1, false, 1, 1, 1},
        {"the application keeps desktops: marked 99", 0, true, 1, 99, 0},
        {"restore on and the application keeps desktops", 1, true, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct KeepingHost : EditorDesk {
            bool keeps = false;
            bool recordAllDesktops() const override { return keeps; }
        };
        FolderFixture fx;
        CapturedDesktop captured;
        KeepingHost host;
        host.keeps = c.applicationKeeps;
        auto f = fx.open(folderBytes(9049, 0, {{"A", "", {}}}, header(c.restore)));
        ASSERT_TRUE(f);
        f->setDesktopFile(&captured);
        host.attach(*f);
        host.open("A", placement({1, 1, 100, 100}));
        EXPECT_TRUE(f->canClose());
        EXPECT_EQ(captured.writes, c.writes);
        if (c.writes) {
            EXPECT_EQ(captured.header.restoreDesktop(), c.storedWord);
            // Masked, because the list's selection and caret are not cleared here and may add row
            // marks to the same word.
            EXPECT_EQ(captured.records.at("A").desktopFlags() & kOpen, kOpen);
        }
        EXPECT_EQ(f->header().restoreDesktop(), c.wordAfter);
        EXPECT_FALSE(f->recording());
    }
}

// Closing can fail at two points: an editor refuses, or the user cancels the save question after
// the editors have agreed. Both must undo what has been recorded so far.
TEST(DesktopRecording, ARefusedCloseEndsTheRecording) {
    for (bool refusedByEditor : {true, false}) {
        SCOPED_TRACE(refusedByEditor);
        struct KeepingHost : EditorDesk {
            // Together with a restore word of 0 this makes the recording use the marker 99, so the
            // test can see that a refused close puts the word back to 0.
            bool recordAllDesktops() const override { return true; }
        };
        FolderFixture fx;
        CapturedDesktop captured;
        KeepingHost host;
        auto f = fx.open(folderBytes(9049, 0, {{"A", "", {}}, {"B", "", {}}}, header(0)));
        ASSERT_TRUE(f);
        f->setDesktopFile(&captured);
        host.attach(*f);
        host.open("A", placement({1, 1, 100, 100}));
        // A is opened before B, so a refusal by B comes when A may already have left its window in
        // its topic; the checks below look at A for that reason.
        host.open("B", placement({2, 2, 100, 100}))->refuse = refusedByEditor;
        ScriptedMessages sink;
        if (!refusedByEditor) {
            // An unmodified folder would close without a question, so there would be nothing to
            // cancel.
            f->setModified();
            sink.expect(msg::FolderChangedSave, platform::ResultCancel);
        }
        EXPECT_FALSE(f->canClose());
        EXPECT_FALSE(f->recording());
        EXPECT_EQ(f->header().restoreDesktop(), 0);
        EXPECT_EQ(f->index().find("A")->value().record().desktopFlags(), 0);
        EXPECT_FALSE(f->index().find("A")->value().record().rect().recorded());
        EXPECT_EQ(captured.writes, 0);
    }
}

TEST(DesktopRecording, ForASaveTheImageGoesIntoTheFolderFile) {
    // Preparing a folder for distribution records the desktop, saves, and
    // ends the recording: the file holds the image, the folder no longer.
    Closing cl(1);
    ASSERT_TRUE(cl.f);
    cl.desk.open("B", placement({5, 6, 200, 100}))->active = true;
    cl.f->setModified();
    ASSERT_TRUE(DesktopRecorder::closeAndRecord(*cl.f, false));
    // Has to come between closeAndRecord and stop: before the first there is no image yet, and
    // after the second the records are cleared again.
    ASSERT_TRUE(cl.f->save(Folder::SaveMode::Always));
    DesktopRecorder::stop(*cl.f);
    EXPECT_EQ(cl.f->index().find("B")->value().record().desktopFlags(), 0);
    // Copied while the folder still exists, since the next step destroys it.
    const fs::path path = cl.f->path();
    cl.f.reset();
    // A second fixture opens the file afresh, so the values below can come only from the bytes on
    // disk. The first fixture stays in scope until the end of the test.
    FolderFixture other;
    auto reopened = other.make();
    ASSERT_TRUE(reopened->open(path));
    const TopicWindowRecord& b = reopened->index().find("B")->value().record();
    EXPECT_EQ(b.desktopFlags() & kOpen, kOpen);
    EXPECT_EQ(b.rect(), (Rect16{5, 6, 200, 100}));
    EXPECT_EQ(reopened->header().fixedString(FolderHeader::LastActiveTopic,
                                             FolderHeader::kLastActiveTopicSize),
              "B");
}
