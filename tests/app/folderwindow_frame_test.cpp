// The frame's ways to a folder window: the command line, Open ZestFolder
// through the prompts, the recent files, New ZestFolder, one window a file,
// Save All, exit, and a folder's desktop coming back with it.
#include "app/editors/topiceditor.h"
#include "app/folder/foldercommandrules.h"
#include "core/base/messageservice.h"
#include "core/folder/topiccopy.h"
#include "core/settings/preferencefile.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTest>

using namespace topicraft;
using namespace topicraft::testing;
using app::FolderWindow;

namespace {

// Runs a real frame by command ids, key presses, scripted prompts and scripted answers, then
// checks which folder windows and topic editors exist and what they hold. A test starts the frame,
// opens folders written to disk for it, and queues the answer to a question before the step that
// raises it, because the question is asked inside that step. After closing or restoring windows,
// settle() runs before they are counted. The command rules test needs no frame: it feeds plain
// facts to folderCommandState. The two tests on exit close the frame themselves and look at what
// is left on disk.
class FolderFrame : public FolderWindowFixture {
protected:
    // The cast is unchecked and holds only because the frame was asked for the TopicEditor kind.
    // The list is built anew on each call, so call again after windows close instead of keeping
    // old pointers.
    QList<app::TopicEditor*> editors() {
        QList<app::TopicEditor*> out;
        for (app::QzMDIChild* c : frame().documentWindows(app::ChildKind::TopicEditor))
            out.append(static_cast<app::TopicEditor*>(c));
        return out;
    }
    // Events are processed before returning so that a command run next already finds this window
    // active.
    void activate(QMdiSubWindow* w) {
        frame().mdiArea()->setActiveSubWindow(w);
        QApplication::processEvents();
    }
};

} // namespace

// The argument is the file path, "::" and the topic name. The document path and the recent entry
// must both come out without that suffix. Intro is row 1 of Alpha, Intro, Zeta.
TEST_F(FolderFrame, ACommandLineFolderOpensWithItsNamedTopic) {
    const auto path = folderFile("Cmd.QXN", {{"Alpha", "a"}, {"Intro", "i"}, {"Zeta", "z"}});
    auto& f = startFrame({QString::fromStdString(path.string() + "::Intro")});
    QApplication::processEvents();
    ASSERT_EQ(folderWindows().size(), 1);
    FolderWindow* w = folderWindows().front();
    EXPECT_EQ(w->documentPath(), path);
    // The named topic is selected and open in its editor.
    EXPECT_EQ(w->folder().list().selectedRows(), std::vector<int>{1});
    ASSERT_EQ(editors().size(), 1);
    EXPECT_EQ(editors().front()->topicName(), "Intro");
    // And the recent files know the folder.
    ASSERT_FALSE(f.recentFiles().entries().empty());
    EXPECT_EQ(f.recentFiles().pathOf(0), path);
}

TEST_F(FolderFrame, OpenFolderAsksThroughThePromptsAndTheRecentListReopens) {
    auto& f = startFrame();
    const auto a = folderFile("A.QXN", {{"One", "1"}});
    const auto b = folderFile("B.QXN", {{"Two", "2"}});
    m_prompts.answerOpen(a);
    f.runCommand(cmd::OpenFolder);
    m_prompts.answerOpen(std::nullopt); // cancelled: nothing opens
    f.runCommand(cmd::OpenFolder);
    m_prompts.answerOpen(b);
    // The third time the shortcut replaces the command id, so the same prompt title proves that
    // Ctrl+O leads to the same command.
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    settle();
    // The cancelled prompt records its title too: three titles, but only two windows.
    EXPECT_EQ(m_prompts.titles, std::vector<std::string>(3, "Open a ZestFolder File"));
    ASSERT_EQ(folderWindows().size(), 2);
    // With every window closed, the recent entry has to open the file again and cannot just bring
    // a window forward.
    f.runCommand(cmd::CloseAllWindows);
    settle();
    ASSERT_TRUE(folderWindows().isEmpty());
    // Most recent first: B is entry 1, A entry 2.
    f.runCommand(cmd::RecentFile2);
    settle();
    ASSERT_EQ(folderWindows().size(), 1);
    EXPECT_EQ(folderWindows().front()->documentPath(), a);
    // Again through the list: the open window comes forward, no second one.
    f.runCommand(cmd::RecentFile1);
    f.runCommand(cmd::RecentFile2);
    settle();
    // One of the two entries names A, which is open, and the other B, which is closed. Whichever
    // runs first, exactly one window is added.
    EXPECT_EQ(folderWindows().size(), 2);
}

TEST_F(FolderFrame, TopicsCopiedAndMovedBetweenTwoFolderWindowsWithTheReplaceQuestion) {
    startFrame();
    FolderWindow* source =
        open(folderFile("Src.QXN", {{"First", "1"}, {"Second", "2"}, {"Third", "3"}}));
    FolderWindow* target = open(folderFile("Dst.QXN", {{"Second", "old"}}));
    ASSERT_TRUE(source && target);
    source->folder().list().clearSelection();
    for (int r = 0; r < 3; ++r)
        source->folder().list().setSelected(r, true);
    // A move; No for the name the target has already, Yes to delete the
    // copied ones from the source.
    ScriptedMessages script;
    // First and Third go over without a question; only Second exists in the target. After No it is
    // not copied, so Yes to the deletion takes First and Third from the source and leaves Second
    // there.
    script.expect(msg::ReplaceTopicInFolder, platform::ResultNo);
    script.expect(msg::DeleteMovedTopics, platform::ResultYes);
    folder::copyDroppedTopics(target->folder(), source->folder(), {.move = true});
    EXPECT_EQ(shownRows(target), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(shownRows(source), std::vector<std::string>{"Second"});
    // The label has no singular form, so one row reads "1 topics".
    EXPECT_EQ(source->countLabel()->text(), "List of topics: total 1 topics.");
    EXPECT_EQ(target->countLabel()->text(), "List of topics: total 3 topics.");
    // The move changed both folders and both windows are still open when the test body ends, so
    // each will ask once. These go to the fixture's sink because the local script is gone by then.
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
}

TEST_F(FolderFrame, ASavedDesktopComesBackWithTheFolder) {
    auto& f = startFrame();
    const auto path =
        folderFile("Desk.QXN", {{"Alpha", "a"}, {"Beta", "b"}, {"Gamma", "c"}, {"Delta", "d"}});
    FolderWindow* w = open(path);
    ASSERT_NE(w, nullptr);
    // Both header words are set by hand, and setModified() follows so that closing asks to save.
    // The Yes to that question is what writes the options and the desktop to the file.
    w->folder().header().setWord(folder::FolderHeader::RestoreDesktop, 1);
    w->folder().header().setWord(folder::FolderHeader::OpenAtLastPosition, 1);
    w->folder().setModified();
    // The list is sorted, so its rows are Alpha, Beta, Delta, Gamma. Rows 0 and 3 are therefore
    // Alpha and Gamma, although Gamma is third in the file.
    w->folder().list().clearSelection();
    w->folder().list().setSelected(0, true);
    w->folder().list().setSelected(3, true);
    f.runCommand(cmd::OpenSelectedTopics);
    ASSERT_EQ(editors().size(), 2);
    app::TopicEditor* first = editors()[0];
    first->setGeometry(10, 20, 300, 200);
    activate(first);
    // The name is copied because the editors do not survive the close; afterwards it is the only
    // way to find the matching one.
    const std::string active = first->topicName();
    // Close ZestFolder from the active editor, which hands it to its folder;
    // Yes saves the folder with its desktop.
    {
        ScriptedMessages script;
        script.expect(msg::FolderChangedSave, platform::ResultYes);
        f.runCommand(cmd::CloseFolder);
    }
    settle();
    ASSERT_TRUE(folderWindows().isEmpty());
    // The editors must be gone as well, otherwise those counted after reopening could be left over
    // from before.
    ASSERT_TRUE(editors().isEmpty());

    FolderWindow* again = open(path);
    ASSERT_NE(again, nullptr);
    settle();
    ASSERT_EQ(editors().size(), 2);
    std::vector<std::string> names;
    for (auto* e : editors())
        names.push_back(e->topicName());
    // The order in which editors come back is not part of what is checked, so the names are sorted
    // first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Gamma"}));
    app::TopicEditor* restored = nullptr;
    for (auto* e : editors())
        if (e->topicName() == active)
            restored = e;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->geometry(), QRect(10, 20, 300, 200));
    // The editor must end up in front, not the folder window that open() has just returned.
    EXPECT_EQ(f.activeChild(), restored);
}

TEST(FolderCommandRules, StatesFollowTopicsSelectionOrderAndFont) {
    using app::FolderCommandFacts;
    // Facts not named keep their defaults. For example, one never sets sorted, yet SortedList is
    // checked for it further down.
    FolderCommandFacts empty;
    FolderCommandFacts one{.topics = 3, .selected = 1, .firstRowSelected = true};
    FolderCommandFacts two{.topics = 3, .selected = 2, .lastRowSelected = true, .sorted = false};
    FolderCommandFacts middle{.topics = 3, .selected = 1, .sorted = false, .untitled = false};
    // Differs from middle in a single fact, so the two ResetTopicSizes rows show that
    // openAtLastPosition alone decides.
    FolderCommandFacts placed = middle;
    placed.openAtLastPosition = true;
    // 18 and 8 are the ends of the font range: at 18 only Enlarge is off, at 8 only Reduce.
    FolderCommandFacts big = one;
    big.listFontSize = 18;
    FolderCommandFacts small = one;
    small.listFontSize = 8;
    // The table keeps references to the facts, so the objects above must outlive it and must not
    // be changed before the loop.
    struct {
        int id;
        const FolderCommandFacts& facts;
        bool enabled;
    } cases[] = {
        {cmd::AddTopic, empty, true},
        {cmd::SaveFolder, empty, true},
        {cmd::PrepareDistributable, empty, false},
        {cmd::PrepareDistributable, middle, true},
        {cmd::ShowListStatus, empty, false},
        {cmd::Find, empty, false},
        {cmd::CreateHelp, one, true},
        {cmd::DeleteTopic, empty, false},
        {cmd::DeleteTopic, two, true},
        {cmd::RenameTopic, one, true},
        {cmd::RenameTopic, two, false},
        {cmd::LocateHelpTopic, two, false},
        {cmd::ResetTopicSizes, middle, false},
        {cmd::ResetTopicSizes, placed, true},
        {cmd::EnlargeListFont, empty, false},
        {cmd::EnlargeListFont, big, false},
        {cmd::EnlargeListFont, small, true},
        {cmd::ReduceListFont, small, false},
        {cmd::ReduceListFont, big, true},
        // Sorted: no move at all; user order: not past the ends.
        {cmd::MoveTopicsDown, one, false},
        {cmd::MoveTopicsUp, two, true},
        {cmd::MoveTopicsToTop, two, true},
        {cmd::MoveTopicsDown, two, false},
        {cmd::MoveTopicsToBottom, two, false},
        {cmd::MoveTopicsUp, middle, true},
        {cmd::MoveTopicsToBottom, middle, true},
    };
    for (const auto& c : cases) {
        const auto state = app::folderCommandState(c.id, c.facts);
        // An empty result means the command is not a folder window's. It has to be ruled out
        // before enabled is read.
        ASSERT_TRUE(state) << c.id;
        EXPECT_EQ(state->enabled, c.enabled) << "command " << c.id;
    }
    EXPECT_TRUE(app::folderCommandState(cmd::SortedList, one)->checked);
    EXPECT_FALSE(app::folderCommandState(cmd::SortedList, two)->checked);
    // Not a folder window's command: the frame decides.
    EXPECT_FALSE(app::folderCommandState(cmd::Exit, one));
}

TEST_F(FolderFrame, AtExitTheWorkDirectoryGoesWithTheFoldersScratchDirectories) {
    auto& f = startFrame();
    ASSERT_TRUE(f.workDirectory());
    // Copied, because the frame that owns the value is closed before the path is tested.
    const auto work = *f.workDirectory();
    ASSERT_NE(open(folderFile("One.QXN", {{"A", "a"}})), nullptr);
    ASSERT_NE(open(folderFile("Two.QXN", {{"B", "b"}})), nullptr);
    EXPECT_TRUE(std::filesystem::exists(work));
    ASSERT_TRUE(closeFrame());
    EXPECT_FALSE(std::filesystem::exists(work));
}

TEST_F(FolderFrame, TheDesktopListOfTheLastRunReopensItsFoldersAtStart) {
    const auto a = folderFile("Last.QXN", {{"A", "a"}});
    const auto b = folderFile("Run.QXN", {{"B", "b"}});
    settings::Preferences prefs;
    // Saved to disk before the first start, since the frame has to find the option there when it
    // loads its preferences.
    prefs.general.restoreDesktop = true;
    ASSERT_TRUE(settings::PreferenceFile::save(configDir() / "TOPICRFT.PRF", prefs));
    {
        // Neither folder is changed, so closing the frame raises no question and none is expected.
        startFrame();
        ASSERT_NE(open(a), nullptr);
        ASSERT_NE(open(b), nullptr);
        ASSERT_TRUE(closeFrame());
    }
    // Written at exit with both folders, the active one last opened.
    prefs = settings::PreferenceFile::load(configDir() / "TOPICRFT.PRF");
    ASSERT_EQ(prefs.desktop.size(), 2u);
    // Started without arguments, so the windows found now can only come from the stored desktop
    // list.
    auto& f = startFrame();
    std::vector<std::filesystem::path> paths;
    for (FolderWindow* w : folderWindows())
        paths.push_back(w->documentPath());
    // Last.QXN sorts before Run.QXN in the same directory, which makes {a, b} the sorted order.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::filesystem::path>{a, b}));
    ASSERT_NE(f.activeChild(), nullptr);
    EXPECT_EQ(f.activeChild()->documentPath(), b);
}
