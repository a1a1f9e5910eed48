/*
 * Checks what closing and saving a folder do to the folder file, its backup, the desktop file and
 * open editors, and when a close is refused. A test builds a folder in the fixture's directory,
 * attaches fakes that count or log calls, runs canClose, saveCommand or makeWorkingCopy and then
 * reads the fakes. The answer to an expected message is queued before the call, since the question
 * is put and answered inside it. Editors are reached through a registry keyed by the topic's
 * working copy name.
 */
#include "core/folder/folder.h"
#include "core/folder/idesktopfile.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/topicoperations.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Counts what the save and close sequences ask of the desktop file.
struct DesktopCalls : IDesktopFile {
    int writes = 0, removes = 0;
    void readHeader(Folder&, FolderHeader&) override {}
    void readTopics(Folder&) override {}
    void write(Folder&) override { ++writes; }
    void remove(Folder&) override { ++removes; }
};

// Host and prompts in one object. An empty saveName plays a cancelled dialog, and an empty rect
// leaves the folder no window rectangle to store.
struct Host : IFolderHost, platform::IPrompts {
    std::optional<fs::path> saveName;
    std::optional<Rect16> rect;
    std::vector<std::string> closed;
    std::vector<platform::SaveFileRequest> asked;
    std::optional<fs::path> saveFileName(const platform::SaveFileRequest& r) override {
        asked.push_back(r);
        return saveName;
    }
    std::optional<Rect16> windowRect() const override { return rect; }
    void folderClosed(const fs::path& p, const std::string&) override {
        closed.push_back(p.string());
    }
};

// storeText is counted and succeeds but leaves modified as it was.
struct Editor : ITopicEditor {
    bool modified = false, refuseClose = false, closed = false;
    int stores = 0;
    bool isModified() const override { return modified; }
    bool storeText() override {
        ++stores;
        return true;
    }
    bool agreeToClose() override { return !refuseClose; }
    void close() override { closed = true; }
};

// A folder with one topic open in an editor.
struct EditedFolder {
    // The order matters: the constructor opens f through fx, and f, declared last, is destroyed
    // while the registry and the editor still exist.
    FolderFixture fx;
    NameRegistry<ITopicEditor> editors;
    Editor editor;
    std::unique_ptr<Folder> f;
    EditedFolder() : f(fx.open(folderBytes(9049, 0, {{"T", "t\r\n", {}}}))) {
        if (!f)
            return;
        f->setEditorRegistry(&editors);
        // The working copy has to exist before the editor can be registered under its name. ASSERT
        // cannot be used in a constructor, so a failure leaves f null, which each test checks
        // first.
        auto* e = f->index().find("T");
        if (!f->makeWorkingCopy(*e, false))
            f.reset();
        else
            editors.add(e->value().workingCopyName(), &editor);
    }
};

} // namespace

TEST(FolderClose, UntitledModifiedFolderAnsweredNoIsDiscardedWithoutFiles) {
    FolderFixture fx;
    auto f = fx.make();
    addTopicWithText(*f, "Note", "x");
    ScriptedMessages sink;
    sink.expect(msg::UntitledNotSaved, platform::ResultNo);
    EXPECT_TRUE(f->canClose());
    EXPECT_EQ(sink.recorded()[0].text, "ZestFolder 'Untitled' has not been saved.  Save?");
    for (auto& e : fs::directory_iterator(fx.dir()))
        EXPECT_EQ(e.path(), fx.scratch());
}

TEST(FolderClose, UntitledAnsweredYesRunsSaveAsAndRefusesWhenStillModified) {
    FolderFixture fx;
    Host host;
    auto f = fx.make();
    f->setHost(&host);
    f->setPrompts(&host);
    addTopicWithText(*f, "Note", "x");
    {
        ScriptedMessages sink;
        sink.expect(msg::UntitledNotSaved, platform::ResultYes); // dialog cancelled: no name
        // No name means no save, so the folder is still modified and stays open despite the Yes.
        EXPECT_FALSE(f->canClose());
    }
    host.saveName = fx.dir() / "kept";
    ScriptedMessages sink;
    sink.expect(msg::UntitledNotSaved, platform::ResultYes);
    EXPECT_TRUE(f->canClose());
    EXPECT_TRUE(fs::exists(fx.dir() / "kept.qxn"));
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].title, "Save a ZestFolder File");
    EXPECT_EQ(host.asked[0].filters.at(0).label, "ZestFolder Files (*.QXN)");
    EXPECT_EQ(host.asked[0].defaultExtension, "QXN");
    EXPECT_TRUE(host.asked[0].initial.empty()); // untitled: no initial name
}

TEST(FolderClose, TitledFolderQuestionAnswers) {
    struct {
        int answer;
        bool allowed;
        bool saved;
    } cases[] = {{platform::ResultYes, true, true},
                 {platform::ResultNo, true, false},
                 {platform::ResultCancel, false, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.answer);
        FolderFixture fx;
        DesktopCalls desktop;
        Host host;
        std::string bytes = folderBytes(9049, 0, {{"T", "t\r\n", {}}});
        auto f = fx.open(bytes);
        ASSERT_TRUE(f);
        f->setDesktopFile(&desktop);
        f->setHost(&host);
        f->setModified();
        ScriptedMessages sink;
        sink.expect(msg::FolderChangedSave, c.answer);
        EXPECT_EQ(f->canClose(), c.allowed);
        EXPECT_EQ(sink.recorded()[0].text, "ZestFolder 'test.qxn' has changed.  Save?");
        // The backup is the sign that a save ran: there after Yes, missing after No and Cancel.
        EXPECT_EQ(fs::exists(Folder::backupName(f->path())), c.saved);
        EXPECT_EQ(readFileBytes(f->path()), bytes);
        EXPECT_EQ(desktop.removes, c.saved ? 1 : 0);
        EXPECT_EQ(desktop.writes, 0); // no desktop recorded or changed
        EXPECT_EQ(host.closed.size(), c.allowed ? 1u : 0u);
    }
}

TEST(FolderClose, DesktopFileIsWrittenOnNoUnlessOpenedFromAnEarlierFormat) {
    for (int version : {9049, 9048}) {
        SCOPED_TRACE(version);
        FolderFixture fx;
        DesktopCalls desktop;
        ScriptedMessages sink;
        if (version == 9048)
            sink.expect(msg::EarlierVersionFormat, platform::ResultYes);
        auto f = fx.open(folderBytes(version, 0, {{"T", "t\r\n", {}}}));
        ASSERT_TRUE(f);
        f->setDesktopFile(&desktop);
        // Without this mark No leaves the desktop file unwritten, as the zero writes in the test
        // above show. It is set for both versions, so the format decides: one write for 9049, none
        // for 9048.
        f->setDesktopChanged();
        f->setModified();
        sink.expect(msg::FolderChangedSave, platform::ResultNo);
        EXPECT_TRUE(f->canClose());
        EXPECT_EQ(desktop.writes, version == 9049 ? 1 : 0);
    }
}

TEST(FolderClose, RecordingMarksSelectedAndCaretRowsAndStoresTheWindow) {
    FolderFixture fx;
    Host host;
    host.rect = Rect16{5, 6, 700, 500};
    std::string header = newHeader834();
    header.replace(58, 2, word(1)); // restore desktop
    auto f = fx.open(folderBytes(9049, 0, {{"A", "", {}}, {"B", "", {}}, {"C", "", {}}}, header));
    ASSERT_TRUE(f);
    // The rows' marks are there while the image is stored; the recording
    // ends with every topic's desktop reset.
    struct Captured : DesktopCalls {
        std::map<std::string, std::uint16_t> flags;
        Rect16 window;
        void write(Folder& f) override {
            DesktopCalls::write(f);
            window = f.header().rect(FolderHeader::WindowRect);
            f.index().forEach([&](const QzAssociation& e) {
                flags[e.key().text()] = e.value().record().desktopFlags();
            });
        }
    } desktop;
    f->setDesktopFile(&desktop);
    f->setHost(&host);
    // A, B and C are rows 0, 1 and 2. C is selected alone, A is added, and the caret goes to B
    // without selecting it, so each topic ends up with just one flag.
    f->list().selectOnly(2);
    f->list().setSelected(0, true);
    f->list().setCaretRow(1);
    EXPECT_TRUE(f->canClose());
    ASSERT_EQ(desktop.writes, 1);
    EXPECT_EQ(desktop.flags["A"], TopicWindowRecord::SelectedRow);
    EXPECT_EQ(desktop.flags["B"], TopicWindowRecord::CaretRow);
    EXPECT_EQ(desktop.flags["C"], TopicWindowRecord::SelectedRow);
    EXPECT_EQ(desktop.window, *host.rect);
    EXPECT_EQ(f->index().find("A")->value().record().desktopFlags(), 0);
}

TEST(FolderClose, EditorsAreAskedAndARefusalKeepsTheFolderOpen) {
    EditedFolder ef;
    ASSERT_TRUE(ef.f);
    auto& f = ef.f;
    Editor& editor = ef.editor;
    // The editor is unmodified, so its refusal alone stops the close; the same folder then closes
    // at the second try.
    editor.refuseClose = true;
    EXPECT_FALSE(f->canClose());
    editor.refuseClose = false;
    EXPECT_TRUE(f->canClose());
    EXPECT_TRUE(editor.closed);
}

TEST(FolderClose, SaveCommandStoresModifiedEditorsFirst) {
    EditedFolder ef;
    ASSERT_TRUE(ef.f);
    auto& f = ef.f;
    Editor& editor = ef.editor;
    EXPECT_TRUE(f->saveCommand());
    EXPECT_EQ(editor.stores, 0);
    EXPECT_EQ(f->saveCounter(), 0); // nothing modified: nothing written
    // The test does not mark the folder itself; a modified editor is enough to make the command
    // write, which takes the counter from 0 to 1.
    editor.modified = true;
    EXPECT_TRUE(f->saveCommand());
    EXPECT_EQ(editor.stores, 1);
    EXPECT_EQ(f->saveCounter(), 1);
}

TEST(FolderClose, ClosingIsRefusedDuringSetUpAndLongOperations) {
    FolderFixture fx;
    auto f = fx.make();
    f->setSetUp(false);
    EXPECT_FALSE(f->canClose());
    // A forced close overrides the unfinished set-up. canClose does not destroy the folder, so it
    // can be asked again below.
    f->setForcedClose(true);
    EXPECT_TRUE(f->canClose());
    f->setForcedClose(false);
    f->setSetUp(true);
    // The busy state belongs to messages(), not to the folder, so it must be switched off again.
    // The check between is an EXPECT, which lets that happen even when it fails.
    messages().longOperationOn("busy");
    EXPECT_FALSE(f->canClose());
    messages().longOperationOff();
    EXPECT_TRUE(f->canClose());
}

TEST(FolderClose, MakeWorkingCopyAsksAnOpenEditorToStoreAndCloseWhenTold) {
    EditedFolder ef;
    ASSERT_TRUE(ef.f);
    auto* e = ef.f->index().find("T");
    // The text is stored although the editor is not modified, unlike in saveCommand. With true as
    // second argument the editor must close too, and its refusal fails the call.
    EXPECT_TRUE(ef.f->makeWorkingCopy(*e, false));
    EXPECT_EQ(ef.editor.stores, 1);
    EXPECT_FALSE(ef.editor.closed);
    ef.editor.refuseClose = true;
    EXPECT_FALSE(ef.f->makeWorkingCopy(*e, true));
    ef.editor.refuseClose = false;
    EXPECT_TRUE(ef.f->makeWorkingCopy(*e, true));
    EXPECT_TRUE(ef.editor.closed);
}

TEST(FolderClose, WorkingCopyThatCannotBeCreatedIsReported) {
    FolderFixture fx;
    // The scratch directory does not exist, so no working copy can be made. The topic must leave
    // no trace: no row, no index entry, no modified mark.
    folder::Folder f(fx.dir() / "no-such-scratch");
    ScriptedMessages sink;
    sink.expect(msg::CantCreateTempFile);
    EXPECT_FALSE(addTopicWithText(f, "Lost", "text"));
    EXPECT_EQ(f.list().count(), 0);
    EXPECT_FALSE(f.index().find("Lost"));
    EXPECT_FALSE(f.modified());
}
