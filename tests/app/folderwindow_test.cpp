// The folder window on the offscreen platform: a real frame, real folder
// files, questions answered by the scripted messages and prompts.
#include "app/shell/commandactions.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/topicoperations.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"
#include "tempdir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTest>

using namespace topicraft;
using namespace topicraft::testing;
using app::FolderWindow;

namespace {

// Works a folder window through commands, clicks and direct changes to its folder, and checks that
// the core list, the widgets on screen and the command states reported by the frame agree. Saving
// and closing are judged by the files themselves: bytes are read before and after, and scratch
// directories are counted. A test starts the frame, opens or creates a folder, and queues the
// expected messages before the step that raises them. Messages belonging to one step go to a local
// script; a question that comes only when the fixture closes a changed folder goes to m_messages,
// which outlives the test body.
class FolderWindows : public FolderWindowFixture {};

// Titles keep their "&" key markers and the order of the menu bar, so a caller compares both at
// once.
std::vector<std::string> popupTitles(app::TOrganizerFrame& f) {
    std::vector<std::string> out;
    for (QMenu* m : f.currentMenus())
        out.push_back(m->title().toStdString());
    return out;
}

// Asks the frame and not the window, so the answer is the one the menus get for the active child.
bool enabled(app::TOrganizerFrame& f, int id) {
    return f.commandState(id).enabled;
}

// Counts direct entries only, so a subdirectory is one entry whatever it holds. With the error
// code a directory that cannot be opened counts as 0 and throws nothing.
std::size_t filesIn(const std::filesystem::path& dir) {
    std::error_code ec;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir, ec),
                                                  std::filesystem::directory_iterator()));
}

} // namespace

TEST_F(FolderWindows, TheSampleFolderOpensWithItsTopicsCountTitleAndMenu) {
    auto& f = startFrame();
    const auto path = sampleFolder();
    FolderWindow* w = open(path);
    ASSERT_NE(w, nullptr);
    const folder::TopicListModel& rows = w->folder().list();
    // Guards the checks below: with few or no rows, the order and the names would match trivially.
    ASSERT_GT(rows.count(), 3);
    std::vector<std::string> names;
    // Topic texts are ANSI in the core and have to be converted before they can be compared with
    // what the view shows.
    for (int r = 0; r < rows.count(); ++r)
        names.push_back(ansi::toUtf8(rows.at(r)->text()));
    EXPECT_EQ(shownRows(w), names);
    // The comparison ignores case and must be a strict "less than", as is_sorted requires; equal
    // neighbours still count as sorted.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return ansi::compareNoCase(a, b) < 0;
    }));
    EXPECT_EQ(w->countLabel()->text().toStdString(),
              "List of topics: total " + std::to_string(rows.count()) + " topics.");
    EXPECT_EQ(w->windowTitle().toStdString(), path.string());
    // Opening selects the first row. Other tests build on this when they use the selection without
    // setting it.
    EXPECT_EQ(shownSelection(w), std::vector<int>{0});
    EXPECT_EQ(popupTitles(f), (std::vector<std::string>{"&File", "&Edit", "&Search", "&Help-Gen",
                                                        "&Tools", "&Options", "&Window", "&Help"}));
    // Folder windows keep the frame's keys.
    EXPECT_EQ(f.commands().acceleratorTable(), "FRAMEMENU");
    // The same file again: its window comes forward, no second one.
    EXPECT_EQ(open(path), w);
    EXPECT_EQ(folderWindows().size(), 1);
}

TEST_F(FolderWindows, TitleFollowsTheHeaderTitleThePathOptionAndUntitled) {
    auto& f = startFrame();
    FolderWindow* untitled = newFolder();
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->windowTitle(), "Untitled");
    EXPECT_TRUE(untitled->documentPath().empty());

    const auto path = folderFile("Titles.QXN", {{"A", "a"}});
    FolderWindow* w = open(path);
    ASSERT_NE(w, nullptr);
    // With no title in the header, the full path is shown.
    EXPECT_EQ(w->windowTitle().toStdString(), path.string());
    // A title with a character beyond ASCII: the header holds ANSI bytes.
    w->folder().header().setFixedString(folder::FolderHeader::WindowTitle,
                                        folder::FolderHeader::kWindowTitleSize, "Caf\xE9 notes");
    w->runCommand(cmd::SelectAll); // any command brings the window up to date
    // The single ANSI byte E9 becomes the two UTF-8 bytes C3 A9. In both literals the space ends
    // the hex escape; a letter from a to f in its place would be read as part of the number.
    EXPECT_EQ(w->windowTitle().toStdString(), "Caf\xC3\xA9 notes");
    (void)f;
}

TEST_F(FolderWindows, MenuAndButtonStatesFollowTheListAfterEveryChange) {
    auto& f = startFrame();
    FolderWindow* w = newFolder();
    ASSERT_NE(w, nullptr);
    // The three flags are the expected states in three successive situations. The one called
    // sorted is compared after sorting has been switched off.
    struct Case {
        int id;
        bool empty, one, sorted;
    } cases[] = {
        // id                       empty  one selected (sorted)   sorted off, first row
        {cmd::SaveFolder, true, true, true},      {cmd::ShowListStatus, false, true, true},
        {cmd::SelectAll, false, true, true},      {cmd::EnlargeListFont, false, true, true},
        {cmd::ReduceListFont, false, true, true},
    };
    // Empty and untitled.
    for (const auto& c : cases)
        EXPECT_EQ(enabled(f, c.id), c.empty) << "empty folder, command " << c.id;
    EXPECT_FALSE(w->button(FolderWindow::kTopButton)->isEnabled());
    EXPECT_FALSE(w->button(FolderWindow::kBottomButton)->isEnabled());
    // The help button does not depend on the list, so it stays enabled when there is nothing to
    // move.
    EXPECT_TRUE(w->button(FolderWindow::kMoveHelpButton)->isEnabled());
    // An empty name means no context menu, whether or not the click is on a row.
    EXPECT_TRUE(w->contextMenuFor(true).empty());
    EXPECT_TRUE(w->contextMenuFor(false).empty());

    // Topics added by the core reach the window through the list's notices.
    ASSERT_TRUE(folder::addTopicWithText(w->folder(), "Beta", " "));
    ASSERT_TRUE(folder::addTopicWithText(w->folder(), "Alpha", " "));
    ASSERT_TRUE(folder::addTopicWithText(w->folder(), "Gamma", " "));
    // Added as Beta, Alpha, Gamma; each goes to its sorted place and not to the end.
    EXPECT_EQ(shownRows(w), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(w->countLabel()->text(), "List of topics: total 3 topics.");
    // Selected in the core and not by a click, so the states below show that the window follows
    // the list's own notices.
    w->folder().list().selectOnly(0);
    for (const auto& c : cases)
        EXPECT_EQ(enabled(f, c.id), c.one) << "sorted, first row selected, command " << c.id;
    EXPECT_TRUE(f.commandState(cmd::SortedList).checked);
    EXPECT_EQ(w->contextMenuFor(true), "TOPICPOPUP");
    EXPECT_EQ(w->contextMenuFor(false), "FOLDERPOPUP");

    // User order keeps the rows and the selection, and the check follows.
    f.runCommand(cmd::SortedList);
    EXPECT_FALSE(f.commandState(cmd::SortedList).checked);
    for (const auto& c : cases)
        EXPECT_EQ(enabled(f, c.id), c.sorted) << "user order, first row, command " << c.id;
    // Switching to user order must not lose the selection or move it to another row.
    EXPECT_EQ(shownSelection(w), std::vector<int>{0});
    EXPECT_TRUE(w->folder().modified());

    // A click in the view selects in the core too.
    QListView* list = w->listView();
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the list widget. Index 2 is the last of the three rows.
    const QRect last = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_EQ(w->folder().list().selectedRows(), std::vector<int>{2});
    // The click moves the caret row as well as the selection; both are kept in the core list.
    EXPECT_EQ(w->folder().list().caretRow(), 2);
    // Nothing to close without a question: the scripted sink answers it.
    m_messages.expect(msg::UntitledNotSaved, platform::ResultNo);
}

TEST_F(FolderWindows, ListFontStaysWithinEightAndEighteenPoints) {
    auto& f = startFrame();
    FolderWindow* w = open(folderFile("Font.QXN", {{"A", "a"}}));
    // Queued early, but answered only at the end: a font change counts as a change to the folder,
    // so closing it will ask.
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
    ASSERT_NE(w, nullptr);
    // The range spans ten points, so twelve runs reach the limit from any starting size even at
    // one point a step. The surplus runs must change nothing.
    for (int i = 0; i < 12; ++i)
        f.runCommand(cmd::EnlargeListFont);
    EXPECT_EQ(w->folder().header().listFontSize(), 18);
    // The header holds the size that is saved, the view the size that is drawn; they have to move
    // together.
    EXPECT_EQ(w->listView()->listFontSize(), 18);
    EXPECT_FALSE(enabled(f, cmd::EnlargeListFont));
    for (int i = 0; i < 12; ++i)
        f.runCommand(cmd::ReduceListFont);
    EXPECT_EQ(w->folder().header().listFontSize(), 8);
    EXPECT_FALSE(enabled(f, cmd::ReduceListFont));
    EXPECT_TRUE(enabled(f, cmd::EnlargeListFont));
    // The size is one of the folder's options: it is saved with it.
    EXPECT_TRUE(w->folder().modified());
}

TEST_F(FolderWindows, ListStatusCountsRowsVisibleRowsAndSelection) {
    auto& f = startFrame();
    const auto path = folderFile("Status.QXN", {{"A", "a"}, {"B", "b"}, {"C", "c"}});
    FolderWindow* w = open(path);
    ASSERT_NE(w, nullptr);
    // The window is made tall enough for all three rows, and events are processed so that the
    // layout is done before visible rows are counted.
    w->resize(500, 400);
    QApplication::processEvents();
    f.runCommand(cmd::SelectAll);
    EXPECT_EQ(w->folder().list().selectedRows(), (std::vector<int>{0, 1, 2}));
    // A local script keeps this message apart from any other, so exactly one entry is recorded and
    // index 0 is the status text.
    ScriptedMessages script;
    script.expect(msg::ListStatus);
    f.runCommand(cmd::ShowListStatus);
    ASSERT_EQ(script.recorded().size(), 1u);
    // Visible rows are counted from 1 in the message, while the core counts from 0: rows 0 to 2
    // read "1 to 3".
    EXPECT_EQ(script.recorded()[0].text, "Total topics:\t3\r\nVisible topics:\t1 to 3\r\nSelected "
                                         "topics:\t3\r\nFolder file: " +
                                             path.string());
}

TEST_F(FolderWindows, AFolderDialogsHelpButtonOpensItsHelpTopic) {
    auto& f = startFrame();
    ASSERT_NE(open(folderFile("Helped.QXN", {{"A", "a"}})), nullptr);
    // Set up before the command, because the command does not return while its dialog is open.
    whenModal([](QWidget* dialog) {
        if (auto* help = dialog->findChild<QAbstractButton*>(QStringLiteral("998")))
            help->click();
        else
            ADD_FAILURE() << "no Help button";
        // Outside the else, so the dialog also closes when the button is missing; otherwise the
        // command below would never return.
        dialog->close();
    });
    f.runCommand(cmd::FolderDesktopOptions);
    EXPECT_EQ(f.lastHelpContext(), 309);
}

TEST_F(FolderWindows, MoveButtonHelpShowsItsInformation) {
    startFrame();
    FolderWindow* w = open(folderFile("Help.QXN", {{"A", "a"}}));
    ASSERT_NE(w, nullptr);
    ScriptedMessages script;
    script.expect(msg::MoveButtonsHelp);
    QTest::mouseClick(w->button(FolderWindow::kMoveHelpButton), Qt::LeftButton);
    // The only check here: a click that shows no message leaves the expectation unmet.
    EXPECT_TRUE(script.allMet());
}

TEST_F(FolderWindows, SaveAsWritesTheFileAndTheWindowTakesItsName) {
    auto& f = startFrame();
    FolderWindow* w = newFolder();
    ASSERT_NE(w, nullptr);
    // The added topic makes the folder modified, so that the cleared flag after saving means
    // something.
    ASSERT_TRUE(folder::addTopicWithText(w->folder(), "Kept", "text\r\n"));
    const auto target = m_files / "Saved";
    // The name is given without an extension; the file must appear as Saved.qxn, and window title
    // and document path must carry the completed name.
    m_prompts.answerSave(target);
    f.runCommand(cmd::SaveFolder); // untitled: Save runs Save As
    const auto saved = m_files / "Saved.qxn";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(w->folder().modified());
    EXPECT_EQ(w->windowTitle().toStdString(), saved.string());
    EXPECT_EQ(w->documentPath(), saved);
    // A single title shows that the prompt came up once and was the save prompt.
    EXPECT_EQ(m_prompts.titles, std::vector<std::string>{"Save a ZestFolder File"});
    // Registered under its new name: opening the file finds this window.
    EXPECT_EQ(open(saved), w);
    EXPECT_EQ(folderWindows().size(), 1);
    // And the recent files know it.
    ASSERT_FALSE(f.recentFiles().entries().empty());
    EXPECT_EQ(f.recentFiles().pathOf(0), saved);
}

TEST_F(FolderWindows, SaveAsOverAnotherOpenFolderIsRefusedAndAnExistingFileAsked) {
    auto& f = startFrame();
    const auto other = folderFile("Other.QXN", {{"Theirs", "t"}});
    // Read before anything is opened, as the reference for showing that the refused save left the
    // file untouched.
    const std::string otherBytes = readFileBytes(other);
    FolderWindow* otherWindow = open(other);
    ASSERT_NE(otherWindow, nullptr);
    FolderWindow* w = newFolder();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(folder::addTopicWithText(w->folder(), "Mine", "m"));

    {
        // Each attempt has its own script in its own block, so a message from one attempt cannot
        // meet the expectation of another.
        ScriptedMessages script;
        script.expect(msg::FolderInUse);
        m_prompts.answerSave(other);
        f.runCommand(cmd::SaveFolderAs);
    }
    const auto existing = folderFile("Existing.QXN", {{"Old", "o"}});
    const std::string existingBytes = readFileBytes(existing);
    {
        ScriptedMessages script;
        script.expect(msg::FolderExistsOverwrite, platform::ResultNo);
        m_prompts.answerSave(existing);
        f.runCommand(cmd::SaveFolderAs);
    }
    EXPECT_EQ(readFileBytes(other), otherBytes);
    EXPECT_EQ(readFileBytes(existing), existingBytes);
    // Neither refusal may leave half a change behind: the folder has no name yet and still counts
    // as unsaved.
    EXPECT_TRUE(w->folder().untitled());
    EXPECT_TRUE(w->folder().modified());
    {
        ScriptedMessages script;
        script.expect(msg::FolderExistsOverwrite, platform::ResultYes);
        // Same file as before, so only the answer differs. With Yes the file is replaced and the
        // window takes over its path.
        m_prompts.answerSave(existing);
        f.runCommand(cmd::SaveFolderAs);
    }
    EXPECT_NE(readFileBytes(existing), existingBytes);
    EXPECT_EQ(w->documentPath(), existing);
}

TEST_F(FolderWindows, CanCloseAnswersKeepSaveOrDropTheChanges) {
    auto& f = startFrame();
    const auto path = folderFile("Close.QXN", {{"A", "a"}});
    const std::string before = readFileBytes(path);
    struct Case {
        int answer;
        bool closes;
        bool saved;
    } cases[] = {
        {platform::ResultCancel, false, false},
        {platform::ResultNo, true, false},
        {platform::ResultYes, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The original bytes are put back so that each answer starts from the same file, whatever
        // an earlier pass wrote.
        writeFileBytes(path, before);
        FolderWindow* w = open(path);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(folder::addTopicWithText(w->folder(), "Added", "x"));
        ScriptedMessages script;
        script.expect(msg::FolderChangedSave, c.answer);
        f.runCommand(cmd::CloseFolder);
        settle();
        EXPECT_EQ(folderWindows().size(), c.closes ? 0 : 1);
        EXPECT_EQ(readFileBytes(path) != before, c.saved);
        // After Cancel the window is still open with its added topic. It must be closed here, or
        // the next open() would bring this one forward instead of reading the file.
        if (!c.closes) {
            script.expect(msg::FolderChangedSave, platform::ResultNo);
            f.runCommand(cmd::CloseFolder);
            settle();
            ASSERT_TRUE(folderWindows().isEmpty());
        }
    }
}

TEST_F(FolderWindows, ClosingRemovesEveryWorkingCopyAndTheScratchDirectory) {
    auto& f = startFrame();
    ASSERT_TRUE(f.workDirectory());
    const auto work = *f.workDirectory();
    const std::size_t before = filesIn(work);
    FolderWindow* w = open(folderFile("Scratch.QXN", {{"A", "a"}}));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(folder::addTopicWithText(w->folder(), "B", "b"));
    // A copy of the path, still usable once the window and its folder are gone.
    const auto scratch = w->folder().scratchDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(scratch));
    EXPECT_GE(filesIn(scratch), 1u);
    // One more entry than before: each folder has one scratch directory, and filesIn() does not
    // look inside it.
    EXPECT_EQ(filesIn(work), before + 1);
    ScriptedMessages script;
    // No drops the unsaved topic, so its working copy has to go along with the rest.
    script.expect(msg::FolderChangedSave, platform::ResultNo);
    f.runCommand(cmd::CloseFolder);
    settle();
    EXPECT_FALSE(std::filesystem::exists(scratch));
    EXPECT_EQ(filesIn(work), before);
}

TEST_F(FolderWindows, AFileThatCannotBeReadGivesItsMessageAndNoWindow) {
    auto& f = startFrame();
    const auto broken = file("Broken.QXN", "not a folder at all");
    ScriptedMessages script;
    script.expect(msg::NotAFolderFile);
    // Called directly because the returned false is part of the check, together with the message
    // and the missing window.
    EXPECT_FALSE(f.openDocument({.path = broken.string()}));
    QApplication::processEvents();
    EXPECT_TRUE(folderWindows().isEmpty());
    ASSERT_TRUE(f.workDirectory());
    // Nothing of the attempt is left behind.
    EXPECT_EQ(filesIn(*f.workDirectory()), 0u);
}

TEST_F(FolderWindows, SaveAllSavesEveryChangedFolder) {
    auto& f = startFrame();
    const auto a = folderFile("A.QXN", {{"One", "1"}});
    const auto b = folderFile("B.QXN", {{"Two", "2"}});
    const std::string aBefore = readFileBytes(a), bBefore = readFileBytes(b);
    FolderWindow* wa = open(a);
    FolderWindow* wb = open(b);
    ASSERT_TRUE(wa && wb);
    ASSERT_TRUE(folder::addTopicWithText(wa->folder(), "New A", "a"));
    ASSERT_TRUE(folder::addTopicWithText(wb->folder(), "New B", "b"));
    // Both folders already have files, so no name is asked for and no prompt answer is queued.
    f.runCommand(cmd::SaveAll);
    EXPECT_NE(readFileBytes(a), aBefore);
    EXPECT_NE(readFileBytes(b), bBefore);
    // With the flags cleared, closing the windows later asks nothing, which is why no question is
    // expected at the end.
    EXPECT_FALSE(wa->folder().modified());
    EXPECT_FALSE(wb->folder().modified());
}

TEST_F(FolderWindows, ForcedWordWrapBecomesTheDefaultOfNewFolders) {
    auto& f = startFrame();
    FolderWindow* w = open(folderFile("Wrap.QXN", {{"A", "a"}}));
    ASSERT_NE(w, nullptr);
    // Puts the 16-bit word together from two bytes, low byte first: 1, 0 gives 1, while 0, 1 would
    // give 256. It reads the preferences again on every call, so it sees a change made by the
    // command just run.
    const auto newFolderWraps = [&] {
        const auto& h = f.preferences().newFolderHeader;
        return h[folder::FolderHeader::WordWrapDefault] |
               h[folder::FolderHeader::WordWrapDefault + 1] << 8;
    };
    // No comes first and must give 0, then Yes must give 1, so the second pass shows a real
    // change.
    for (const int answer : {platform::ResultNo, platform::ResultYes}) {
        f.runCommand(cmd::SelectAll);
        m_messages.expect(msg::ForceWordWrap, answer);
        f.runCommand(cmd::WordWrap);
        const int on = answer == platform::ResultYes ? 1 : 0;
        // The answer has to arrive in three places: this folder's header, the header kept in the
        // preferences for new folders, and a folder created afterwards.
        EXPECT_EQ(w->folder().header().word(folder::FolderHeader::WordWrapDefault), on);
        EXPECT_EQ(newFolderWraps(), on);
        FolderWindow* fresh = newFolder();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->folder().header().word(folder::FolderHeader::WordWrapDefault), on);
        fresh->closeApproved();
    }
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
}

TEST_F(FolderWindows, MoveButtonsReorderAUserOrderedListAndGrayAtItsEnds) {
    auto& f = startFrame();
    // Opened in user order, because in a sorted list the move buttons are gray and the clicks
    // would do nothing.
    FolderWindow* w = open(folderFile("Moves.QXN", {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}},
                                      /*userOrder=*/true));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(f.commandState(cmd::SortedList).checked);
    // Each step starts from the rows the one before it left, so their order matters. Topic A
    // travels from row 0 to 1, then 3, then 2, and back to 0.
    const struct {
        int button;
        std::vector<std::string> rows;
        int selected;
        bool top, bottom; // enabled afterwards: Top/Up, Down/Bottom
    } steps[] = {
        {FolderWindow::kDownButton, {"B", "A", "C", "D"}, 1, true, true},
        {FolderWindow::kBottomButton, {"B", "C", "D", "A"}, 3, true, false},
        {FolderWindow::kUpButton, {"B", "C", "A", "D"}, 2, true, true},
        {FolderWindow::kTopButton, {"A", "B", "C", "D"}, 0, false, true},
    };
    // The first row is selected after opening.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.button);
        QTest::mouseClick(w->button(s.button), Qt::LeftButton);
        EXPECT_EQ(shownRows(w), s.rows);
        // The selection goes with the moved topic, so the next click moves the same one again.
        EXPECT_EQ(shownSelection(w), std::vector<int>{s.selected});
        // The buttons gray in pairs: at row 0 Top and Up are off, at row 3 Down and Bottom are
        // off, and in between all four are on.
        EXPECT_EQ(w->button(FolderWindow::kTopButton)->isEnabled(), s.top);
        EXPECT_EQ(w->button(FolderWindow::kUpButton)->isEnabled(), s.top);
        EXPECT_EQ(w->button(FolderWindow::kDownButton)->isEnabled(), s.bottom);
        EXPECT_EQ(w->button(FolderWindow::kBottomButton)->isEnabled(), s.bottom);
    }
    // Sorted: every move is grayed.
    f.runCommand(cmd::SortedList);
    for (int b : {FolderWindow::kTopButton, FolderWindow::kUpButton, FolderWindow::kDownButton,
                  FolderWindow::kBottomButton})
        EXPECT_FALSE(w->button(b)->isEnabled()) << b;
    // The rows are back in their starting order A, B, C, D, yet the folder still counts as
    // changed, so closing it asks.
    EXPECT_TRUE(w->folder().modified());
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
}
