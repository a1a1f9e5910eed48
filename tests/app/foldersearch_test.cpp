// Find, Replace, Find Next and Select Topics Containing Text in folder
// windows: the dialogs on the shared record, the hand-over to topic editors
// and back, the questions, and the cancel window.
#include "app/editors/searchdialog.h"
#include "app/editors/topiceditor.h"
#include "app/search/searchcancelwindow.h"
#include "core/base/messageservice.h"
#include "core/editing/itextbuffer.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"
#include "scriptedmessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

using namespace topicraft;
using namespace topicraft::testing;
using app::FolderWindow;
using app::SearchDialog;

namespace {

// What a test enters in the search dialog. The tests name the fields in their initializers, which
// C++ accepts only in the order of declaration, so keep that order.
struct Answer {
    const char* search;
    bool contents = false;
    // Has no effect where the dialog shows this box disabled.
    bool fromFirst = true;
    // Null means a dialog without replace fields; `all` and `prompt` are then ignored.
    const char* replace = nullptr;
    bool all = false;
    bool prompt = false;
};

// Fills the folder's search dialog that opens next and confirms it; the
// dialog's id goes to `shown`.
void answerFolderDialog(const Answer& a, QString* shown = nullptr,
                        bool* fromFirstHidden = nullptr) {
    // Captured by value, because the callback runs after this function has returned. The pointers
    // are copied as well, so what they point to must live until the command has run.
    whenModal([=](QWidget* w) {
        auto* dialog = static_cast<QDialog*>(w);
        if (shown)
            *shown = dialog->objectName();
        auto check = [dialog](int id) {
            return dialog->findChild<QCheckBox*>(QString::number(id));
        };
        dialog->findChild<QLineEdit*>(QString::number(SearchDialog::kSearchTextId))
            ->setText(QString::fromUtf8(a.search));
        check(SearchDialog::kAlsoContentsId)->setChecked(a.contents);
        QCheckBox* fromFirst = check(SearchDialog::kFromFirstTopicId);
        // Read before anything touches the box. It is true only when the box is hidden, disabled
        // and checked all at once.
        if (fromFirstHidden)
            *fromFirstHidden =
                fromFirst->isHidden() && !fromFirst->isEnabled() && fromFirst->isChecked();
        if (fromFirst->isEnabled())
            fromFirst->setChecked(a.fromFirst);
        if (a.replace) {
            dialog->findChild<QLineEdit*>(QString::number(SearchDialog::kReplaceTextId))
                ->setText(QString::fromUtf8(a.replace));
            check(SearchDialog::kAllOccurrencesId)->setChecked(a.all);
            check(SearchDialog::kPromptId)->setChecked(a.prompt);
        }
        dialog->accept();
    });
}

class FolderSearchWindows : public FolderWindowFixture {
protected:
    // The commands act on the active window, so the tests call this before a command; the events
    // are served so that the change has taken effect by then.
    void activate(QMdiSubWindow* w) {
        frame().mdiArea()->setActiveSubWindow(w);
        QApplication::processEvents();
    }
    // Null when the active window is not a topic editor, which is how the tests notice that no
    // hand-over took place.
    app::TopicEditor* activeEditor() {
        return qobject_cast<app::TopicEditor*>(frame().mdiArea()->activeSubWindow());
    }
    static std::string selectedText(app::TopicEditor* editor) {
        return editor->editor()->textCursor().selectedText().toStdString();
    }
    // F3 in `window`, which shows message `expected` (and nothing else).
    void findNextIn(QMdiSubWindow* window, int expected) {
        activate(window);
        ScriptedMessages script;
        script.expect(expected);
        frame().runCommand(cmd::FindNext);
    }
    void startShown() {
        startFrame();
        frame().resize(1000, 800);
        frame().show();
        QApplication::processEvents();
    }
    void closeEditors() {
        for (app::QzMDIChild* c : frame().documentWindows(app::ChildKind::TopicEditor)) {
            static_cast<app::TopicEditor*>(c)->setModified(false);
            delete c;
        }
        QApplication::processEvents();
    }
};

// The rows are 0 to 3 in this order. "needle" stands only in the texts of rows 1 and 2, once with
// a capital, and in no name, so finding it needs the contents option and a search that ignores
// case.
const std::vector<std::pair<std::string, std::string>> kTopics = {
    {"Alpha", "nothing here\r\n"},
    {"Beta", "one Needle in the text\r\n"},
    {"Delta", "first line\r\nand a needle again\r\n"},
    {"Gamma", "none\r\n"},
};

} // namespace

TEST_F(FolderSearchWindows, AWalkHandsOverToEditorsAndComesBackWithF3) {
    startShown();
    FolderWindow* w = open(folderFile("Walk.QXN", kTopics));
    ASSERT_NE(w, nullptr);
    activate(w);
    QString id;
    // Prepared before the command, which opens the dialog and needs it answered to go on.
    answerFolderDialog({.search = "needle", .contents = true}, &id);
    frame().runCommand(cmd::Find); // Ctrl+F
    EXPECT_EQ(id.toStdString(), "1000");
    // Row 0 has no hit and is passed over; the hit in row 1 opens that topic's editor and makes it
    // the active window.
    app::TopicEditor* beta = activeEditor();
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->topicName(), "Beta");
    EXPECT_EQ(selectedText(beta), "Needle");
    EXPECT_EQ(shownSelection(w), std::vector<int>{1});

    // F3 in the editor: back to the folder, which goes on with the next row.
    frame().runCommand(cmd::FindNext);
    app::TopicEditor* delta = activeEditor();
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->topicName(), "Delta");
    EXPECT_EQ(selectedText(delta), "needle");
    // "first line" is 10 characters, the line break counts as 2 and "and a " as 6, so the hit
    // starts at 18.
    EXPECT_EQ(delta->buffer().selectionStart(), 18u);
    EXPECT_EQ(shownSelection(w), std::vector<int>{2});

    // The last F3 reaches the end of the folder.
    {
        ScriptedMessages script;
        script.expect(msg::SearchReachedEnd);
        frame().runCommand(cmd::FindNext);
    }
    // At the end the folder window is active again, and its selection rests on the last row
    // although that topic has no hit.
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), w);
    EXPECT_EQ(shownSelection(w), std::vector<int>{3});
    EXPECT_FALSE(w->folderSearchRunning());
    // The editor searches its own text again.
    findNextIn(delta, msg::TextNotFound);
    // The only "needle" of this text is already selected, so nothing follows it, and the editor
    // stays active instead of handing back to the folder.
    EXPECT_EQ(activeEditor(), delta);
    closeEditors();
}

TEST_F(FolderSearchWindows, F3InTheFolderAfterAHandOverGoesOnBelowIt) {
    startShown();
    FolderWindow* w = open(folderFile("Again.QXN", kTopics));
    ASSERT_NE(w, nullptr);
    activate(w);
    answerFolderDialog({.search = "needle", .contents = true});
    frame().runCommand(cmd::Find);
    app::TopicEditor* beta = activeEditor();
    ASSERT_NE(beta, nullptr);
    // Back in the folder window by hand, F3 there: the next topic's text.
    activate(w);
    frame().runCommand(cmd::FindNext);
    app::TopicEditor* delta = activeEditor();
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->topicName(), "Delta");
    // While the walk is under way, F3 in any editor of the folder goes on
    // with it, here to its end.
    findNextIn(beta, msg::SearchReachedEnd);
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), w);
    // Beta's editor has let go of its hit: its F3 searches its own text.
    findNextIn(beta, msg::TextNotFound);
    EXPECT_EQ(activeEditor(), beta);
    closeEditors();
}

TEST_F(FolderSearchWindows, AWalkThatEndsInTheFolderLeavesTheEditorItsOwnF3) {
    startShown();
    // The hit is in the last row, so the next step of the walk already reaches the end.
    FolderWindow* w = open(folderFile("Once.QXN", {{"Alpha", "x"}, {"Beta", "a needle"}}));
    ASSERT_NE(w, nullptr);
    activate(w);
    answerFolderDialog({.search = "needle", .contents = true});
    frame().runCommand(cmd::Find);
    app::TopicEditor* beta = activeEditor();
    ASSERT_NE(beta, nullptr);
    // This time the walk ends from the folder window, not from the editor. The editor must notice
    // that too, or its F3 below would go back to the folder.
    findNextIn(w, msg::SearchReachedEnd);
    findNextIn(beta, msg::TextNotFound);
    closeEditors();
}

TEST_F(FolderSearchWindows, ReplaceIsRefusedInSortedPresentation) {
    startShown();
    // Without a third argument the folder opens with its topics sorted; the tests that replace
    // pass true and see the rows in the order given.
    FolderWindow* w = open(folderFile("Sorted.QXN", kTopics));
    ASSERT_NE(w, nullptr);
    activate(w);
    ScriptedMessages script;
    // No dialog: the refusal comes first.
    script.expect(msg::ReplaceNotSorted);
    frame().runCommand(cmd::Replace);
    EXPECT_EQ(script.recorded().at(0).text,
              "A replace operation is not allowed on the sorted list of topics.\r\n\r\nTo use the "
              "replace operation, please uncheck the menu item 'Edit-Sorted list of topics'.");
    EXPECT_EQ(shownRows(w), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
}

TEST_F(FolderSearchWindows, FindNextInAnotherFolderAfterASilentReplaceOpensReplace) {
    startShown();
    FolderWindow* first =
        open(folderFile("First.QXN", {{"Old one", "a"}, {"Other", "b"}, {"Old two", "c"}}, true));
    FolderWindow* second = open(folderFile("Second.QXN", {{"Old three", "d"}}, true));
    ASSERT_TRUE(first && second);
    activate(first);
    {
        ScriptedMessages script;
        script.expect(msg::SearchReachedEnd);
        // With `all` set and no prompt the replace runs without questions, so the end message is
        // the only one expected. Contents are off: only names change.
        answerFolderDialog({.search = "old", .replace = "New", .all = true});
        frame().runCommand(cmd::Replace);
    }
    EXPECT_EQ(shownRows(first), (std::vector<std::string>{"New one", "Other", "New two"}));
    EXPECT_TRUE(first->folder().modified());

    activate(second);
    QString id;
    // F3 in a folder that did not do the replace must ask again, and with the Replace dialog,
    // whose id is 1001; the Find dialog has 1000. Rejecting it must leave this folder as it was.
    whenModal([&](QWidget* dialog) {
        id = dialog->objectName();
        static_cast<QDialog*>(dialog)->reject();
    });
    frame().runCommand(cmd::FindNext); // F3
    EXPECT_EQ(id.toStdString(), "1001");
    EXPECT_EQ(shownRows(second), std::vector<std::string>{"Old three"});
    EXPECT_FALSE(second->folder().modified());

    // In the folder that replaced, F3 goes on without asking.
    activate(first);
    ScriptedMessages script;
    script.expect(msg::SearchReachedEnd);
    frame().runCommand(cmd::FindNext);
    first->folder().setModified(false);
}

TEST_F(FolderSearchWindows, ReplacedNamesAskAndReachTheirEditors) {
    startShown();
    FolderWindow* w = open(
        folderFile("Names.QXN", {{"Old page", "a"}, {"New page", "b"}, {"Old index", "c"}}, true));
    ASSERT_NE(w, nullptr);
    activate(w);
    // The editor is opened before the replace, so that there is a window the new name has to
    // reach. The folder is then made active again, as the command acts on the active window.
    w->openNamedTopic("Old index");
    app::TopicEditor* editor = activeEditor();
    ASSERT_NE(editor, nullptr);
    activate(w);
    ScriptedMessages script;
    // Row 0 is confirmed, but "New page" already exists in row 1, so the second message warns and
    // Yes goes on. Row 2 is then confirmed and renamed, and the walk reaches the end.
    script.expect(msg::ReplaceOccurrence, platform::ResultYes)
        .expect(msg::ReplacedNameExists, platform::ResultYes)
        .expect(msg::ReplaceOccurrence, platform::ResultYes)
        .expect(msg::SearchReachedEnd);
    answerFolderDialog({.search = "OLD", .replace = "New", .all = true, .prompt = true});
    frame().runCommand(cmd::Replace);
    EXPECT_EQ(script.recorded().at(1).text,
              "Warning: Skipping replace for this topic name as the replaced name 'New page' is "
              "already present! Do you want to continue?");
    // Row 0 keeps its old name because of the clash.
    EXPECT_EQ(shownRows(w), (std::vector<std::string>{"Old page", "New page", "New index"}));
    EXPECT_EQ(editor->topicName(), "New index");
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("New index")));
    closeEditors();
    w->folder().setModified(false);
}

TEST_F(FolderSearchWindows, SelectTopicsContainingSelectsTheRightRows) {
    startShown();
    FolderWindow* w = open(folderFile("Select.QXN", kTopics));
    ASSERT_NE(w, nullptr);
    activate(w);
    // "ta" is in the names Beta and Delta, and "e" is in every text. "alpha" is in no text, so the
    // last case shows that names still count when contents are searched. It also follows a case
    // that selected all rows, so an old selection must not remain.
    struct {
        Answer answer;
        std::vector<int> rows;
    } cases[] = {
        {{.search = "ta"}, {1, 2}},
        {{.search = "needle", .contents = true}, {1, 2}},
        {{.search = "e", .contents = true}, {0, 1, 2, 3}},
        {{.search = "alpha", .contents = true}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.search);
        QString id;
        bool fromFirstHidden = false;
        answerFolderDialog(c.answer, &id, &fromFirstHidden);
        frame().runCommand(cmd::SelectTopicsContaining); // F8
        EXPECT_EQ(id.toStdString(), "1000");
        EXPECT_TRUE(fromFirstHidden);
        EXPECT_EQ(shownSelection(w), c.rows);
    }
    // Hits in the contents only select rows here; unlike Find, this command opens no editor.
    EXPECT_TRUE(frame().documentWindows(app::ChildKind::TopicEditor).isEmpty());
}

TEST_F(FolderSearchWindows, TheCancelWindowAndEscapeStopTheWalk) {
    startShown();
    FolderWindow* w = open(folderFile("Stop.QXN", {{"Old a", "x"}, {"Old b", "y"}}, true));
    ASSERT_NE(w, nullptr);
    activate(w);
    // The first look at Escape presses Cancel in the window a silent
    // replace-all shows: nothing is renamed, and nothing said.
    struct PressCancel : ScriptedMessages {
        FolderWindow* window = nullptr;
        bool seen = false;
        // Called while the search is running. The cancel window may not be up at the first calls,
        // so those return without using up the one click that `seen` allows.
        void processPending() override {
            auto* cancel = window->findChild<app::SearchCancelWindow*>();
            if (seen || !cancel || !cancel->isVisible())
                return;
            seen = true;
            cancel->findChild<QPushButton*>(QStringLiteral("2"))->click();
        }
    } script;
    script.window = w;
    // The script expects no message, so the end message of a finished walk must not come after a
    // cancel.
    answerFolderDialog({.search = "old", .replace = "New", .all = true});
    frame().runCommand(cmd::Replace);
    EXPECT_TRUE(script.seen);
    EXPECT_EQ(shownRows(w), (std::vector<std::string>{"Old a", "Old b"}));
    // The window is hidden but not destroyed, so it can still be found here.
    EXPECT_FALSE(w->findChild<app::SearchCancelWindow*>()->isVisible());
    EXPECT_FALSE(messages().longOperation());

    // Escape during Select Topics Containing keeps the rows found so far.
    struct PressEscape : ScriptedMessages {
        QWidget* frame = nullptr;
        int calls = 0;
        void processPending() override {
            // Both names match. At the second call row 0 has been found and row 1 has not, so
            // stopping there leaves just row 0 selected; a full run would give 0 and 1.
            if (++calls == 2)
                QTest::keyClick(frame, Qt::Key_Escape);
        }
    } escape;
    escape.frame = &frame();
    answerFolderDialog({.search = "old"});
    frame().runCommand(cmd::SelectTopicsContaining);
    EXPECT_EQ(shownSelection(w), std::vector<int>{0});
}
