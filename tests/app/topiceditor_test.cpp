// The topic editor through its real widgets in a started frame, on a folder
// made by the test in a temporary directory: where editors open, activation
// of an open one, the text's way into the working copy and back, the storage
// limit, the close questions, Discard Changes, the browse commands, the
// smart-build marks and the first click after activation.
#include "app/editors/itopiceditorowner.h"
#include "app/editors/topiceditor.h"
#include "app/editors/topiceditoropener.h"
#include "appfixture.h"
#include "core/editing/edittext.h"
#include "core/editing/itextbuffer.h"
#include "core/folder/desktoprecorder.h"
#include "core/folder/folder.h"
#include "core/folder/folderoptions.h"
#include "core/folder/topicoperations.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/settings/logfont.h"
#include "core/settings/preferencefile.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTest>

namespace topicraft::testing {
namespace {

using folder::FolderHeader;
using folder::Rect16;

// The folder window as far as a topic editor sees it: a real folder with its
// editor table, and a record of what the editors asked of the window.
class FolderStandIn : public app::ITopicEditorOwner {
public:
    // Members are initialised in the order they are declared, so the temporary directory exists
    // before the comma expression makes "scratch" inside it, and the path is ready before the
    // folder and the smart-build state take it.
    FolderStandIn()
        : m_scratch((std::filesystem::create_directory(m_dir / "scratch"), m_dir / "scratch")),
          m_folder(std::make_unique<folder::Folder>(m_scratch)), m_smart(m_scratch) {
        // From here the folder reaches open editors through this table. It is the same table that
        // topicEditors() hands to the editors, so both sides see one set of entries.
        m_folder->setEditorRegistry(&m_editors);
    }
    // The table is unhooked in the destructor body, while folder and table both still exist; the
    // members are destroyed only afterwards.
    ~FolderStandIn() override { m_folder->setEditorRegistry(nullptr); }

    folder::Folder& folder() override { return *m_folder; }
    folder::NameRegistry<folder::ITopicEditor>& topicEditors() override { return m_editors; }
    // Nothing is carried out here. The id is noted with a copy of the selected rows at that
    // moment, because a test changes the selection again before the next command.
    void runFolderCommand(int id) override {
        commands.push_back(id);
        selectedWhenRun.push_back(m_folder->list().selectedRows());
    }
    void activateFolderWindow() override { ++activations; }
    // The name is stored rather than the topic, so the record stays readable whatever happens to
    // the topic later.
    void topicRowChanged(const folder::QzAssociation& topic) override {
        repainted.push_back(topic.name());
    }
    helpgen::SmartBuildState* smartBuild() override { return &m_smart; }
    bool folderSearchRunning() const override { return searchRunning; }

    // The text is given as the stored bytes, with CR LF line breaks. The reference returned is to
    // the folder's own topic, so a test can hold it and see later changes to name and record.
    folder::QzAssociation& add(std::string_view name, std::string_view text) {
        folder::QzAssociation* topic = folder::addTopicWithText(*m_folder, name, text);
        EXPECT_TRUE(topic) << name;
        return *topic;
    }
    // The result of find() is dereferenced unchecked, so the name must belong to a topic already
    // added.
    folder::QzAssociation& topic(std::string_view name) { return *m_folder->index().find(name); }
    // This reads the file on disk, not the editor. Text typed but not yet saved does not show
    // here, which is what lets the tests tell the two apart.
    std::string workingCopy(std::string_view name) {
        return readFileBytes(topic(name).value().workingCopyName());
    }
    helpgen::SmartBuildState& smart() { return m_smart; }

    std::vector<int> commands;
    // Runs parallel to commands: entry i holds the selection as it was when commands[i] arrived.
    // Clear both together, or the indexes no longer match.
    std::vector<std::vector<int>> selectedWhenRun;
    std::vector<std::string> repainted;
    int activations = 0;
    bool searchRunning = false;

private:
    // The order of these members matters. The directory comes first because the others are built
    // on it, and the table comes before the folder so that it is destroyed after it.
    TempDir m_dir;
    std::filesystem::path m_scratch;
    folder::NameRegistry<folder::ITopicEditor> m_editors;
    std::unique_ptr<folder::Folder> m_folder;
    helpgen::SmartBuildState m_smart;
};

class TopicEditorTest : public AppFixture {
protected:
    // The editors go before the folder they edit; the frame closes later.
    ~TopicEditorTest() override {
        // A test that never called start() has no frame to ask for its windows.
        if (!m_started)
            return;
        // Deleting a widget sends it no close event, so text left unsaved by a failed test raises
        // no question here.
        for (app::QzMDIChild* child : frame().documentWindows(app::ChildKind::TopicEditor))
            delete child;
    }
    // A test that needs its own preferences must write them before calling this. The fixed size
    // leaves room for the rectangles used below, the widest arrangement being two editors that
    // together reach x = 920.
    void start() {
        startFrame();
        m_started = true;
        frame().resize(1000, 800);
        frame().show();
        // Runs the events that showing the frame has queued, so that editors open in a window that
        // is already laid out.
        QApplication::processEvents();
    }
    // Built anew for each call, so nothing passes from one opening to the next except through the
    // owner, its folder header and the frame.
    app::TopicEditorOpener opener() {
        return app::TopicEditorOpener(m_owner, frame(), *frame().mdiArea());
    }
    app::TopicEditor* open(std::string_view name) { return opener().open(m_owner.topic(name)); }
    // Gives null when no window is active or when the active one is not a topic editor, so tests
    // assert the result before using it.
    app::TopicEditor* active() {
        return dynamic_cast<app::TopicEditor*>(frame().mdiArea()->activeSubWindow());
    }
    // This is the text in its stored form, ANSI bytes with CR LF, and not what the Qt control
    // reports through toPlainText().
    static std::string text(app::TopicEditor* e) { return e->buffer().text(); }
    static QRect qrect(const Rect16& r) { return QRect(r.x, r.y, r.width, r.height); }
    // Sets both words at once, so no mode is left over from an earlier case: 0,0 cascades, 1,0
    // uses the topic's stored rectangle and 0,1 opens over the previous topic window.
    void setOpenMode(std::uint16_t lastPosition, std::uint16_t onTop) {
        FolderHeader& h = m_owner.folder().header();
        h.setWord(FolderHeader::OpenAtLastPosition, lastPosition);
        h.setWord(FolderHeader::OpenOnTop, onTop);
    }
    // Goes in through the frame, as a menu choice does, so the test also covers the way from the
    // frame to the active editor.
    void run(int id) { frame().runCommand(id); }

    FolderStandIn m_owner;
    bool m_started = false;
};

// Each mode opens two editors and moves the first one in between. Where the second appears shows
// which rectangle was used: a fresh cascade position, its own stored one, or the place the first
// was moved to.
TEST_F(TopicEditorTest, OpenModesPlaceNewEditors) {
    start();
    const QRect moved(40, 30, 320, 220);
    const QRect storedForB(300, 200, 350, 250);
    enum class Where { Cascade, StoredRect, OverFirst };
    struct {
        const char* mode;
        std::uint16_t lastPosition, onTop;
        Where second;
        // Tells whether moving an open editor also updates the header's previous rectangle. Only
        // the on-top mode expects it, since that is the rectangle the next editor is to cover.
        bool previousFollowsMoves;
    } cases[] = {
        {"normal cascaded", 0, 0, Where::Cascade, false},
        {"last customized position", 1, 0, Where::StoredRect, false},
        {"on top of previous", 0, 1, Where::OverFirst, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The counter rises only with the second name, giving A0 and B0, then A1 and B1. Topics of
        // earlier cases stay in the folder, so names must not repeat.
        const std::string a = "A" + std::to_string(n), b = "B" + std::to_string(n++);
        m_owner.add(a, "first");
        m_owner.add(b, "second");
        // The second topic gets a stored rectangle in every mode, so the cascade and on-top cases
        // also prove that it is ignored there.
        folder::TopicWindowRecord& recordB = m_owner.topic(b).value().record();
        recordB.setRect({static_cast<std::int16_t>(storedForB.x()),
                         static_cast<std::int16_t>(storedForB.y()),
                         static_cast<std::int16_t>(storedForB.width()),
                         static_cast<std::int16_t>(storedForB.height())});
        FolderHeader& h = m_owner.folder().header();
        // Without this reset the rectangle left by the previous case would stay recorded, and the
        // check that the first window fills an empty one would mean nothing.
        h.setRect(FolderHeader::PreviousTopicRect, Rect16::notRecorded());
        setOpenMode(c.lastPosition, c.onTop);
        // Cleared before the opening, so that the flag found set below must come from it.
        m_owner.folder().setDesktopChanged(false);

        app::TopicEditor* first = open(a);
        ASSERT_TRUE(first);
        const QRect cascaded = first->geometry();
        // The first window fills the empty previous rectangle in every mode.
        EXPECT_EQ(qrect(h.rect(FolderHeader::PreviousTopicRect)), cascaded);
        EXPECT_TRUE(m_owner.folder().desktopChanged());
        first->setGeometry(moved);
        // No events are processed in between: the move has to reach the topic's record at once, in
        // every mode.
        EXPECT_EQ(qrect(m_owner.topic(a).value().record().rect()), moved);
        EXPECT_EQ(qrect(h.rect(FolderHeader::PreviousTopicRect)),
                  c.previousFollowsMoves ? moved : cascaded);

        app::TopicEditor* second = open(b);
        ASSERT_TRUE(second);
        ASSERT_NE(second, first);
        switch (c.second) {
        case Where::Cascade:
            // The two inequalities rule out the other modes' answers; the next two checks ask for
            // a window of the same size as the first, at another corner.
            EXPECT_NE(second->geometry(), moved);
            EXPECT_NE(second->geometry(), storedForB);
            EXPECT_EQ(second->geometry().size(), cascaded.size());
            EXPECT_NE(second->geometry().topLeft(), cascaded.topLeft());
            break;
        case Where::StoredRect:
            EXPECT_EQ(second->geometry(), storedForB);
            break;
        case Where::OverFirst:
            // The second editor lands on the moved rectangle, not on the one the first was opened
            // with, because the header followed the move.
            EXPECT_EQ(second->geometry(), moved);
            break;
        }
        EXPECT_EQ(active(), second);
        first->close();
        second->close();
        // Lets the closed windows finish going away before the next case opens its own.
        QApplication::processEvents();
    }
}

TEST_F(TopicEditorTest, OpeningAnOpenTopicActivatesItsEditorAndRestoresIt) {
    start();
    m_owner.add("Alpha", "a");
    m_owner.add("Beta", "b");
    app::TopicEditor* alpha = open("Alpha");
    app::TopicEditor* beta = open("Beta");
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(active(), beta);
    EXPECT_EQ(m_owner.topicEditors().count(), 2u);
    // Minimized and no longer wanted in front, Alpha now needs both steps from the second open():
    // restoring and activating.
    alpha->showMinimized();
    EXPECT_EQ(open("Alpha"), alpha);
    EXPECT_FALSE(alpha->isMinimized());
    EXPECT_EQ(active(), alpha);
    // Still two windows, so the repeated open() found the editor in the table instead of making
    // another.
    EXPECT_EQ(frame().documentWindows(app::ChildKind::TopicEditor).size(), 2);
    // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced,
    // whether or not the text has changed.
    EXPECT_EQ(alpha->windowTitle().toStdString(), "Alpha[*]");
    EXPECT_EQ(alpha->objectName().toStdString(), "ZestTopic");
    EXPECT_EQ(alpha->menuName(), "ORGEDITMENU");
    // Closing leaves the table and repaints the row (its icon is no longer open).
    m_owner.repainted.clear();
    // The cast picks QWidget::close(), whose bool tells whether the window accepted the close.
    EXPECT_TRUE(static_cast<QWidget*>(alpha)->close());
    // Checked without processing events: the editor must leave the table during the close itself,
    // not when its window is destroyed.
    EXPECT_EQ(m_owner.topicEditors().count(), 1u);
    EXPECT_EQ(m_owner.repainted, std::vector<std::string>{"Alpha"});
}

// Follows text both ways: keys into the control, F2 into the file, and the file into a new editor.
// The folder's modified flag is cleared first so that only the save can set it.
TEST_F(TopicEditorTest, TypedTextGoesIntoTheWorkingCopyAndComesBack) {
    start();
    m_owner.add("Notes", "line one\r\n");
    app::TopicEditor* editor = open("Notes");
    ASSERT_TRUE(editor);
    EXPECT_EQ(text(editor), "line one\r\n");
    EXPECT_FALSE(editor->modified());
    m_owner.folder().setModified(false);
    editor->editor()->setFocus();
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->editor(), "caf");
    // Typed as a keyboard with the letter delivers it (QTest types ASCII only).
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\u00e9"));
    QApplication::sendEvent(editor->editor(), &press);
    QTest::keyClick(editor->editor(), Qt::Key_Return);
    QTest::keyClicks(editor->editor(), "end");
    EXPECT_TRUE(editor->modified());
    // Typing alone leaves the file as it was; only the save writes it.
    EXPECT_EQ(m_owner.workingCopy("Notes"), "line one\r\n");
    QTest::keyClick(editor->editor(), Qt::Key_F2);
    EXPECT_FALSE(editor->modified());
    EXPECT_TRUE(m_owner.folder().modified());
    // The control's characters become ANSI bytes with CR LF on the way out.
    EXPECT_EQ(m_owner.workingCopy("Notes"), "line one\r\ncaf\xe9\r\nend");

    editor->close();
    QApplication::processEvents();
    editor = open("Notes");
    ASSERT_TRUE(editor);
    // The buffer holds one byte, E9, for the accented letter and CR LF for each break. The
    // control's own text, compared next, has a bare LF, and its letter takes two bytes as UTF-8.
    EXPECT_EQ(text(editor), "line one\r\ncaf\xe9\r\nend");
    EXPECT_EQ(editor->editor()->toPlainText().toStdString(), "line one\ncaf\u00e9\nend");
    EXPECT_FALSE(editor->modified());

    // A character the topic could not hold is refused at the save, which
    // keeps the text modified and the working copy as it was.
    editor->editor()->insertPlainText(QString::fromUtf8("\u0101"));
    {
        // Boxes are expected only while this object lives, so the block is kept as small as the
        // one save it covers.
        ScriptedMessages script;
        script.expect(msg::NoAnsiForm);
        EXPECT_FALSE(editor->saveTopic());
    }
    EXPECT_TRUE(editor->modified());
    EXPECT_EQ(m_owner.workingCopy("Notes"), "line one\r\ncaf\xe9\r\nend");
    // The refused character is still in the text. Clearing the flag gives it up, so no save is
    // asked for later.
    editor->setModified(false);
}

// Starts one byte below the limit: 40765 plus "a" makes 40766 and is accepted, then "b" and Return
// are each refused with a box of their own.
TEST_F(TopicEditorTest, TopicsHoldUpTo40766BytesWhateverTheControlLimit) {
    start();
    m_owner.add("Long", std::string(40765, 'x'));
    // Long enough to be past the control's own limit and still well below the topic limit, so one
    // more character must go in without a box.
    m_owner.add("Past", std::string(33000, 'y'));
    app::TopicEditor* editor = open("Long");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->buffer().length(), 40765u);
    editor->editor()->setFocus();
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->editor(), "a");
    EXPECT_EQ(editor->buffer().length(), 40766u);
    {
        ScriptedMessages script;
        script.expect(msg::TextTooLarge);
        QTest::keyClicks(editor->editor(), "b");
        script.expect(msg::TextTooLarge);
        QTest::keyClick(editor->editor(), Qt::Key_Return);
    }
    // Both refused keys left the text as it was, and the save below writes the full 40766 bytes.
    EXPECT_EQ(editor->buffer().length(), 40766u);
    ASSERT_TRUE(editor->saveTopic());
    EXPECT_EQ(m_owner.workingCopy("Long"), std::string(40765, 'x') + "a");

    // Beyond the edit control's own limit typing still goes in.
    app::TopicEditor* past = open("Past");
    ASSERT_TRUE(past);
    past->editor()->setFocus();
    past->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(past->editor(), "z");
    EXPECT_EQ(past->buffer().length(), 33001u);
    past->setModified(false);
}

// Runs the three answers in turn. Yes writes "changed" and closes, No closes and leaves "saved" on
// disk, Cancel leaves both the window and the file as they were.
TEST_F(TopicEditorTest, CloseAsksToSaveAChangedTopic) {
    start();
    struct {
        int answer;
        bool closes;
        const char* workingCopy;
    } cases[] = {
        {platform::ResultYes, true, "changed"},
        {platform::ResultNo, true, "saved"},
        {platform::ResultCancel, false, "saved"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string name = "T" + std::to_string(n++);
        m_owner.add(name, "saved");
        app::TopicEditor* editor = open(name);
        ASSERT_TRUE(editor);
        // With everything selected the insertion replaces the text, so the saved result is exactly
        // "changed" and not a mixture.
        editor->editor()->selectAll();
        editor->editor()->insertPlainText("changed");
        {
            ScriptedMessages script;
            script.expect(msg::TopicChangedSave, c.answer);
            EXPECT_EQ(static_cast<QWidget*>(editor)->close(), c.closes);
            // One box and no more: the close must not ask a second time on its way through.
            ASSERT_EQ(script.recorded().size(), 1u);
            EXPECT_EQ(script.recorded()[0].caption, "Topic Changed");
            EXPECT_EQ(script.recorded()[0].text, "Topic \"" + name + "\" has changed.  Save?");
        }
        if (c.closes) {
            // Until the window is gone, asking again asks nobody.
            EXPECT_TRUE(editor->canClose());
            EXPECT_FALSE(editor->hasUnsavedChanges());
        }
        QApplication::processEvents();
        EXPECT_EQ(m_owner.workingCopy(name), c.workingCopy);
        // The entry leaves the table only when the close went through; after Cancel the editor is
        // still registered.
        EXPECT_EQ(m_owner.topicEditors().count(), c.closes ? 0u : 1u);
        if (!c.closes) {
            // After Cancel the editor is open with changed text. The flag is cleared so that this
            // tidying close does not ask again outside the script.
            editor->setModified(false);
            editor->close();
            QApplication::processEvents();
        }
    }
}

TEST_F(TopicEditorTest, WithoutSaveConfirmationAChangedTopicIsSavedAtClose) {
    settings::Preferences prefs;
    prefs.general.noConfirmSaveTopics = true;
    // The file must be on disk before start(), so that the frame comes up with the preference
    // already set.
    ASSERT_TRUE(settings::PreferenceFile::save(configDir() / "TOPICRFT.PRF", prefs));
    start();
    m_owner.add("Quiet", "old");
    app::TopicEditor* editor = open("Quiet");
    ASSERT_TRUE(editor);
    editor->editor()->selectAll();
    editor->editor()->insertPlainText("new");
    // No question: the strict sink fails the test on any box.
    EXPECT_TRUE(static_cast<QWidget*>(editor)->close());
    EXPECT_EQ(m_owner.workingCopy("Quiet"), "new");
}

// Only Two is changed, so only Two is asked about. Its Cancel must also keep One, which had
// nothing to save.
TEST_F(TopicEditorTest, CloseAllTopicsClosesNoneWhenOneIsCancelled) {
    start();
    m_owner.add("One", "1");
    m_owner.add("Two", "2");
    app::TopicEditor* one = open("One");
    app::TopicEditor* two = open("Two");
    ASSERT_TRUE(one && two);
    two->editor()->insertPlainText("x");
    {
        ScriptedMessages script;
        script.expect(msg::TopicChangedSave, platform::ResultCancel);
        run(cmd::CloseAllTopics); // F10
    }
    QApplication::processEvents();
    // Both windows remain: the answers are settled before any editor is closed.
    EXPECT_EQ(frame().documentWindows(app::ChildKind::TopicEditor).size(), 2);
    {
        ScriptedMessages script;
        script.expect(msg::TopicChangedSave, platform::ResultYes);
        run(cmd::CloseAllTopics);
    }
    QApplication::processEvents();
    EXPECT_TRUE(frame().documentWindows(app::ChildKind::TopicEditor).isEmpty());
    // The caret of a newly opened editor stands at 0, so the "x" went in front of the "2".
    EXPECT_EQ(m_owner.workingCopy("Two"), "x2");
    // The folder's own close reaches the editors through the same table.
    EXPECT_EQ(m_owner.topicEditors().count(), 0u);
}

TEST_F(TopicEditorTest, TheFolderClosesAnEditorThroughItsTable) {
    start();
    folder::QzAssociation& topic = m_owner.add("Doomed", "keep");
    app::TopicEditor* editor = open("Doomed");
    ASSERT_TRUE(editor);
    editor->editor()->insertPlainText("new ");
    // As an operation that needs the text does: store, agree, close. The
    // text is stored first, so there is nothing left to ask about.
    ASSERT_TRUE(m_owner.folder().makeWorkingCopy(topic, true));
    EXPECT_EQ(m_owner.workingCopy("Doomed"), "new keep");
    EXPECT_EQ(m_owner.topicEditors().count(), 0u);
    // The editor object still exists at this point, but it has already let go of its topic; its
    // window goes when events are processed below.
    EXPECT_EQ(editor->topic(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(frame().documentWindows(app::ChildKind::TopicEditor).isEmpty());
}

// Saves once and then types more, so the text of the last save differs from the text at opening.
// Discard must return to "two three", dropping " four" but keeping " three".
TEST_F(TopicEditorTest, DiscardChangesGoesBackToTheLastSave) {
    start();
    m_owner.add("Draft", "one\r\ntwo");
    app::TopicEditor* editor = open("Draft");
    ASSERT_TRUE(editor);
    editor->editor()->moveCursor(QTextCursor::End);
    editor->editor()->insertPlainText(" three");
    ASSERT_TRUE(editor->saveTopic());
    editor->editor()->insertPlainText(" four");
    ASSERT_TRUE(editor->modified());
    run(cmd::DiscardChanges);
    EXPECT_EQ(text(editor), "one\r\ntwo three");
    EXPECT_FALSE(editor->modified());
    // The text is loaded afresh, so the caret is back at the start instead of after the last typed
    // word.
    EXPECT_EQ(editor->buffer().caret(), 0u);
    EXPECT_EQ(m_owner.workingCopy("Draft"), "one\r\ntwo three");

    // A lone carriage return at the end goes; a whole line break stays.
    struct {
        const char* saved;
        const char* shown;
    } cases[] = {{"end\r", "end"}, {"end\r\n", "end\r\n"}, {"", ""}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "Ending " + std::to_string(n++);
        m_owner.add(name, c.saved);
        app::TopicEditor* ending = open(name);
        ASSERT_TRUE(ending);
        // Makes the text differ first, so that Discard has something to undo.
        ending->editor()->insertPlainText("typed");
        run(cmd::DiscardChanges);
        EXPECT_EQ(text(ending), c.shown);
        EXPECT_FALSE(ending->modified());
    }
}

// The topics take rows 0, 1 and 2 and the test begins in the middle, so it can run off both ends.
// A neighbour without an editor gets one; a neighbour already open is only activated.
TEST_F(TopicEditorTest, NextAndPreviousFollowTheListRows) {
    start();
    m_owner.add("Apple", "a");
    m_owner.add("Banana", "b");
    m_owner.add("Cherry", "c");
    app::TopicEditor* banana = open("Banana");
    ASSERT_TRUE(banana);
    run(cmd::NextTopic); // Alt+Down
    app::TopicEditor* cherry = active();
    ASSERT_TRUE(cherry);
    EXPECT_EQ(cherry->topicName(), "Cherry");
    // The last row has no next one.
    EXPECT_FALSE(frame().commandState(cmd::NextTopic).enabled);
    // Sent straight to the editor, past the disabled state in the frame, to show that the command
    // itself also does nothing on the last row.
    cherry->runCommand(cmd::NextTopic);
    EXPECT_EQ(frame().documentWindows(app::ChildKind::TopicEditor).size(), 2);
    EXPECT_TRUE(frame().commandState(cmd::PreviousTopic).enabled);
    run(cmd::PreviousTopic);
    // Banana was open already, so the same editor comes forward and the window count stays at two
    // until Apple is opened.
    EXPECT_EQ(active(), banana);
    run(cmd::PreviousTopic);
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->topicName(), "Apple");
    EXPECT_FALSE(frame().commandState(cmd::PreviousTopic).enabled);
    EXPECT_EQ(frame().documentWindows(app::ChildKind::TopicEditor).size(), 3);
}

// An editor passes folder commands on to the folder window. Those about a topic must first make
// the editor's own topic the only selected row; the others must leave the user's selection alone.
TEST_F(TopicEditorTest, FolderCommandsGoToTheFolderWindowWithTheTopicSelected) {
    start();
    m_owner.add("First", "1");
    m_owner.add("Second", "2");
    m_owner.add("Third", "3");
    folder::TopicListModel& list = m_owner.folder().list();
    app::TopicEditor* editor = open("Second");
    ASSERT_TRUE(editor);
    struct {
        int id;
        bool onThisTopic;
    } cases[] = {
        {cmd::DeleteTopic, true},       {cmd::RenameTopic, true},     {cmd::CopyTopicName, true},
        {cmd::CopyJumpStatement, true}, {cmd::LocateHelpTopic, true}, {cmd::SaveFolder, false},
        {cmd::AddTopic, false},         {cmd::CreateHelp, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        list.clearSelection();
        // Rows 0 and 2 are selected and the editor's row 1 is not, so the two expected outcomes,
        // {1} and {0, 2}, share no row.
        list.setSelected(0, true);
        list.setSelected(2, true);
        m_owner.commands.clear();
        m_owner.selectedWhenRun.clear();
        run(c.id);
        // Exactly one command may arrive, with the same id; this also makes reading entry 0 of the
        // parallel list valid.
        ASSERT_EQ(m_owner.commands, std::vector<int>{c.id});
        const std::vector<int> expected =
            c.onThisTopic ? std::vector<int>{1} : std::vector<int>{0, 2};
        EXPECT_EQ(m_owner.selectedWhenRun[0], expected);
    }
    list.clearSelection();
    run(cmd::LocateSelfInParent); // Shift+F2
    EXPECT_EQ(list.selectedRows(), std::vector<int>{1});
    run(cmd::GoToParentFolder); // Shift+F4
    // The counter runs from the start of the test and is never reset, so 2 covers everything so
    // far, and FindNext below adds the third.
    EXPECT_EQ(m_owner.activations, 2);
    // While the folder searches all its topics, F3 continues that search.
    m_owner.commands.clear();
    m_owner.searchRunning = true;
    run(cmd::FindNext);
    EXPECT_EQ(m_owner.commands, std::vector<int>{cmd::FindNext});
    EXPECT_EQ(m_owner.activations, 3);
}

// Saving an ordinary topic drops only that topic's stored RTF. Saving ~HelpAttributes ends the
// whole analysis and drops the RTF of every topic stored here.
TEST_F(TopicEditorTest, SavingMarksTheSmartBuild) {
    start();
    m_owner.add("Ordinary", "o");
    m_owner.add("Other", "p");
    m_owner.add("~HelpAttributes", "[~HelpTopic]");
    helpgen::SmartBuildState& smart = m_owner.smart();
    struct {
        const char* saved;
        bool analysisStays;
    } cases[] = {{"Ordinary", true}, {"~HelpAttributes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // The first case leaves "Ordinary" without its RTF, so the valid mark and both entries are
        // set again for each case.
        smart.markValid();
        ASSERT_TRUE(smart.storeTopicRtf("Ordinary", "{o}"));
        ASSERT_TRUE(smart.storeTopicRtf("Other", "{p}"));
        app::TopicEditor* editor = open(c.saved);
        ASSERT_TRUE(editor);
        editor->editor()->insertPlainText("x");
        run(cmd::SaveFile);
        EXPECT_EQ(smart.valid(), c.analysisStays);
        // Gone in both cases: in the first because this topic was saved, in the second although
        // another one was.
        EXPECT_FALSE(smart.hasTopicRtf("Ordinary"));
        // Only a special topic's text reaches other topics' RTF.
        EXPECT_EQ(smart.hasTopicRtf("Other"), c.analysisStays);
        editor->close();
        QApplication::processEvents();
    }
}

// Nothing is typed here. The save must still go through for a name beginning with a tilde and be
// skipped for an ordinary name.
TEST_F(TopicEditorTest, SaveTopicWritesASpecialTopicEvenUnchanged) {
    start();
    struct {
        const char* topic;
        // The row "~plain tilde" shows that the leading tilde is enough; the name need not be a
        // known special one.
        bool written;
    } cases[] = {{"~RtfMacros", true}, {"~plain tilde", true}, {"Ordinary", false}};
    helpgen::SmartBuildState& smart = m_owner.smart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        m_owner.add(c.topic, "text");
        app::TopicEditor* editor = open(c.topic);
        ASSERT_TRUE(editor);
        // The flag, the valid mark and the RTF are set after the editor has opened, so whatever
        // changes next comes from the save command.
        m_owner.folder().setModified(false);
        smart.markValid();
        ASSERT_TRUE(smart.storeTopicRtf(c.topic, "{rtf}"));
        run(cmd::SaveFile); // F2
        EXPECT_EQ(m_owner.folder().modified(), c.written);
        EXPECT_EQ(smart.hasTopicRtf(c.topic), !c.written);
        EXPECT_FALSE(editor->modified());
        editor->close();
        QApplication::processEvents();
    }
}

TEST_F(TopicEditorTest, WordWrapIsKeptForTheTopicAndAsTheFolderDefault) {
    start();
    m_owner.add("Wrapped", "text");
    app::TopicEditor* editor = open("Wrapped");
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->wordWrap());
    m_owner.folder().setModified(false);
    run(cmd::WordWrap);
    EXPECT_TRUE(editor->wordWrap());
    EXPECT_TRUE(m_owner.topic("Wrapped").value().record().wordWrap());
    // The command changes the folder default as well as the topic. The editor's setWordWrap(),
    // called directly, changes the topic only, as a later test checks.
    EXPECT_EQ(m_owner.folder().header().word(FolderHeader::WordWrapDefault), 1);
    EXPECT_TRUE(m_owner.folder().modified());
    run(cmd::AutoIndent);
    EXPECT_TRUE(m_owner.topic("Wrapped").value().record().autoIndent());
    editor->close();
    QApplication::processEvents();
    // A new editor has only the topic's record to go by, so finding both settings on again shows
    // that they were stored there.
    editor = open("Wrapped");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->wordWrap());
    EXPECT_TRUE(editor->autoIndent());
}

TEST_F(TopicEditorTest, MovesWriteTheRectangleAndSelectionIntoTheTopic) {
    start();
    m_owner.add("Placed", "0123456789");
    app::TopicEditor* editor = open("Placed");
    ASSERT_TRUE(editor);
    // Selecting alone is not what is tested; the move that follows has to carry the selection into
    // the record along with the rectangle.
    editor->editText().select(3, 7);
    m_owner.repainted.clear();
    editor->setGeometry(50, 60, 400, 300);
    // A reference into the topic, not a copy, so the checks after minimizing read the record as it
    // is then.
    const folder::TopicWindowRecord& record = m_owner.topic("Placed").value().record();
    EXPECT_EQ(qrect(record.rect()), QRect(50, 60, 400, 300));
    EXPECT_EQ(record.selectionStart(), 3);
    EXPECT_EQ(record.selectionEnd(), 7);
    EXPECT_FALSE(m_owner.repainted.empty());
    // Minimized, the record keeps the normal rectangle.
    editor->showMinimized();
    EXPECT_EQ(qrect(record.rect()), QRect(50, 60, 400, 300));
    // placement() must also give the normal rectangle and report the minimized state separately;
    // the window's geometry while minimized would be useless for restoring it.
    EXPECT_EQ(qrect(editor->placement().rect), QRect(50, 60, 400, 300));
    EXPECT_TRUE(editor->placement().minimized);
    editor->showNormal();
    editor->close();
    QApplication::processEvents();
    // The stored selection comes back with the next editor.
    editor = open("Placed");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->buffer().selectionStart(), 3u);
    EXPECT_EQ(editor->buffer().selectionEnd(), 7u);
}

// Asks for one topic more than the frame allows. The opening must stop with a single box and still
// return and activate the last editor it made.
TEST_F(TopicEditorTest, OpenSelectedTopicsStopsAtTheWindowLimit) {
    start();
    std::vector<std::string> names;
    for (int i = 0; i < app::TOrganizerFrame::kWindowLimit + 1; ++i) {
        // Counting from 100 keeps the numbers at one width, so the names sort as text in the same
        // order as they were made.
        names.push_back("Topic " + std::to_string(100 + i));
        m_owner.add(names.back(), "t");
    }
    ScriptedMessages script;
    script.expect(msg::TooManyWindows);
    app::TopicEditor* last = opener().openTopics(names);
    ASSERT_TRUE(last);
    // With limit + 1 names, the last that fits has index limit - 1, which is size() - 2.
    EXPECT_EQ(last->topicName(), names[names.size() - 2]);
    EXPECT_EQ(active(), last);
    EXPECT_EQ(frame().documentWindows(app::ChildKind::TopicEditor).size(),
              app::TOrganizerFrame::kWindowLimit);
    const std::vector<std::string> status = script.statusTexts();
    EXPECT_NE(std::find_if(status.begin(), status.end(),
                           [](const std::string& s) {
                               return s.find("Opening multiple topics...") != std::string::npos;
                           }),
              status.end());
}

// The first click on an inactive editor only brings it forward. The same click repeated must then
// place the caret.
TEST_F(TopicEditorTest, TheClickThatActivatesAnEditorLeavesItsCaret) {
    start();
    m_owner.add("Left", "first line\r\nsecond line\r\nthird line");
    m_owner.add("Right", "other");
    app::TopicEditor* left = open("Left");
    ASSERT_TRUE(left);
    // The two editors sit side by side, x 0 to 449 and 470 to 919, so the left one can be clicked
    // while the right one is active.
    left->setGeometry(0, 0, 450, 400);
    app::TopicEditor* right = open("Right");
    ASSERT_TRUE(right);
    right->setGeometry(470, 0, 450, 400);
    ASSERT_EQ(active(), right);
    ASSERT_EQ(left->buffer().caret(), 0u);

    // Takes the place of the document's end from a separate cursor. The editor's own caret must
    // not move, since the test is about whether the click moves it.
    const QPoint third = left->editor()
                             ->cursorRect([&] {
                                 QTextCursor c(left->editor()->document());
                                 c.movePosition(QTextCursor::End);
                                 return c;
                             }())
                             .center();
    QTest::mouseClick(left->editor()->viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(active(), left);
    EXPECT_EQ(left->buffer().caret(), 0u);
    // The next click is an ordinary one.
    QTest::mouseClick(left->editor()->viewport(), Qt::LeftButton, {}, third);
    // In the CR LF text the lines begin at 0, 12 and 25 and the text ends at 35. A caret beyond 20
    // therefore shows that the click took effect near the end.
    EXPECT_GT(left->buffer().caret(), 20u);
}

// A placement in the request stands for what a saved desktop recorded. One editor comes back
// minimized and one normal, and both must report the same placement again.
TEST_F(TopicEditorTest, ARestoredDesktopOpensWindowsAsRecorded) {
    start();
    folder::QzAssociation& iconic = m_owner.add("Iconic", "text");
    folder::QzAssociation& placed = m_owner.add("Placed", "0123456789");
    const QRect stored(80, 90, 300, 200);
    // The recorded rectangle wins over the open mode, which would cascade.
    setOpenMode(0, 0);
    folder::EditorPlacement minimized;
    minimized.rect = {80, 90, 300, 200};
    minimized.minimized = true;
    folder::EditorPlacement normal;
    normal.rect = {120, 40, 350, 260};
    normal.selectionStart = 2;
    normal.selectionEnd = 5;
    app::TopicOpenRequest request;
    request.restored = minimized;
    app::TopicEditor* editor = opener().open(iconic, request);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isMinimized());
    const folder::EditorPlacement given = editor->placement();
    // Although the window opened minimized, it already knows the rectangle it will return to.
    EXPECT_EQ(qrect(given.rect), stored);
    EXPECT_TRUE(given.minimized);
    EXPECT_GE(given.iconX, 0);

    // The same request is used again with only its placement replaced, so the minimized state must
    // not carry over.
    request.restored = normal;
    app::TopicEditor* other = opener().open(placed, request);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->geometry(), QRect(120, 40, 350, 260));
    EXPECT_EQ(other->buffer().selectionStart(), 2u);
    EXPECT_EQ(other->buffer().selectionEnd(), 5u);
    EXPECT_TRUE(other->isActive());
    // The members left out of this value keep their defaults, so the comparison also asks that the
    // editor is not reported as minimized.
    EXPECT_EQ(other->placement(), (folder::EditorPlacement{{120, 40, 350, 260}, 2, 5}));

    // Opening it again is how a minimized editor is asked for: it comes back
    // where it was, and so does activate().
    EXPECT_EQ(open("Iconic"), editor);
    EXPECT_FALSE(editor->isMinimized());
    EXPECT_EQ(editor->geometry(), stored);
    editor->showMinimized();
    // Puts another editor in front first, so activate() has to restore the minimized one and bring
    // it forward, not just one of the two.
    other->activate();
    editor->activate();
    EXPECT_FALSE(editor->isMinimized());
    EXPECT_TRUE(editor->isActive());
}

// An editor otherwise starts with its caret at 0, so the paste has to move to the end first. The
// pasted text counts as a change and is not saved by itself.
TEST_F(TopicEditorTest, APasteForTheNewTopicGoesAtTheEndOfItsText) {
    start();
    folder::QzAssociation& topic = m_owner.add("Pasted", "head\r\n");
    QApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
    app::TopicOpenRequest request;
    request.pasteClipboard = true;
    app::TopicEditor* editor = opener().open(topic, request);
    ASSERT_TRUE(editor);
    EXPECT_EQ(text(editor), "head\r\nfrom the clipboard");
    EXPECT_TRUE(editor->modified());
    editor->setModified(false);
}

TEST_F(TopicEditorTest, TheFolderFontAndTabSizeReachTheText) {
    start();
    m_owner.add("Styled", "a\tb");
    FolderHeader& h = m_owner.folder().header();
    settings::LogFont font;
    font.faceName = "Courier New";
    font.weight = 700;
    // The font is written as raw bytes at its place inside the header, while the point size below
    // is a header word of its own.
    font.toBytes(h.bytes().data() + FolderHeader::TopicFont);
    h.setWord(FolderHeader::FontPointSize, 15);
    struct {
        std::uint16_t stored;
        int used;
    } cases[] = {{4, 4}, {16, 16}, {0, 8}, {40, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before the opening, because the new editor takes its tab size from the header as
        // it opens.
        h.setWord(FolderHeader::TabSize, c.stored);
        app::TopicEditor* editor = open("Styled");
        ASSERT_TRUE(editor);
        const QFont shown = editor->editor()->font();
        EXPECT_EQ(shown.pointSize(), 15);
        EXPECT_TRUE(shown.bold());
        // The tab distance is in pixels: the average character width of the font actually shown,
        // times the number of columns. With 4 stored that is four widths, with 40 stored it is
        // eight.
        EXPECT_DOUBLE_EQ(editor->editor()->tabStopDistance(),
                         QFontMetricsF(shown).averageCharWidth() * c.used);
        editor->close();
        QApplication::processEvents();
    }
}

// The keys are sent to the text control, which has the focus in real use, so they must reach the
// commands instead of being used up as caret movements.
TEST_F(TopicEditorTest, TheMenuKeysReachTheTopicEditor) {
    start();
    m_owner.add("Keys A", "a");
    m_owner.add("Keys B", "b");
    app::TopicEditor* editor = open("Keys A");
    ASSERT_TRUE(editor);
    editor->editor()->setFocus();
    QTest::keyClick(editor->editor(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->topicName(), "Keys B");
    // The newly opened editor is given the focus before its key is sent, so that Alt+Up starts
    // from "Keys B" and leads back to the first.
    active()->editor()->setFocus();
    QTest::keyClick(active()->editor(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(active(), editor);
    QTest::keyClick(editor->editor(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(m_owner.activations, 1);
}

// Recording starts first, then the editors are closed, and each close writes its window into its
// topic. Kept is placed and given a selection before it is minimized, so that its normal rectangle
// is what gets recorded.
TEST_F(TopicEditorTest, ClosingTheFolderRecordsEachEditorsWindow) {
    start();
    m_owner.add("Kept", "kept text");
    m_owner.add("Last", "last text");
    app::TopicEditor* kept = open("Kept");
    app::TopicEditor* last = open("Last");
    ASSERT_TRUE(kept && last);
    kept->setGeometry(10, 20, 300, 200);
    kept->editText().select(2, 4);
    kept->showMinimized();
    last->setGeometry(200, 100, 400, 250);
    // Kept was minimized and Last moved, so the active window is set outright; its name is what
    // the header must hold at the end.
    frame().mdiArea()->setActiveSubWindow(last);
    folder::Folder& f = m_owner.folder();
    f.header().setWord(FolderHeader::RestoreDesktop, 1);
    // Must come before closeEditors(): once the editors are closed there are no windows left to
    // record.
    ASSERT_TRUE(folder::DesktopRecorder::start(f, false));
    ASSERT_TRUE(folder::DesktopRecorder::closeEditors(f));
    QApplication::processEvents();
    EXPECT_TRUE(frame().documentWindows(app::ChildKind::TopicEditor).isEmpty());
    const folder::TopicWindowRecord& k = m_owner.topic("Kept").value().record();
    const folder::TopicWindowRecord& l = m_owner.topic("Last").value().record();
    EXPECT_EQ(qrect(k.rect()), QRect(10, 20, 300, 200));
    EXPECT_EQ(k.selectionStart(), 2);
    EXPECT_EQ(k.selectionEnd(), 4);
    EXPECT_TRUE(k.desktopFlags() & folder::TopicWindowRecord::Minimized);
    EXPECT_GE(k.iconX(), 0);
    EXPECT_EQ(qrect(l.rect()), QRect(200, 100, 400, 250));
    EXPECT_TRUE(l.desktopFlags() & folder::TopicWindowRecord::WindowOpen);
    // Tests the flag from the other side: a window that was open but not minimized must not carry
    // it.
    EXPECT_FALSE(l.desktopFlags() & folder::TopicWindowRecord::Minimized);
    EXPECT_EQ(
        f.header().fixedString(FolderHeader::LastActiveTopic, FolderHeader::kLastActiveTopicSize),
        "Last");
    folder::DesktopRecorder::stop(f);
}

TEST_F(TopicEditorTest, ChangedFolderOptionsReachOpenEditors) {
    start();
    m_owner.add("Shown", "a\tb");
    app::TopicEditor* editor = open("Shown");
    ASSERT_TRUE(editor);
    editor->setGeometry(30, 30, 300, 200);
    folder::Folder& f = m_owner.folder();
    // Works on a copy, so the folder still has its old options when apply() receives the new ones.
    FolderHeader chosen = f.header();
    chosen.setWord(FolderHeader::TabSize, 12);
    chosen.setWord(FolderHeader::FontPointSize, 20);
    // The on-top mode and the previous rectangle are changed together: an editor that is already
    // open must move to that rectangle without being opened again.
    chosen.setWord(FolderHeader::OpenOnTop, 1);
    chosen.setRect(FolderHeader::PreviousTopicRect, {100, 120, 500, 300});
    folder::FolderOptions::apply(f, chosen);
    EXPECT_EQ(editor->editor()->font().pointSize(), 20);
    EXPECT_DOUBLE_EQ(editor->editor()->tabStopDistance(),
                     QFontMetricsF(editor->editor()->font()).averageCharWidth() * 12);
    EXPECT_EQ(editor->geometry(), QRect(100, 120, 500, 300));
}

TEST_F(TopicEditorTest, TheFolderDeletesRenamesAndWrapsThroughTheEditor) {
    start();
    folder::QzAssociation& topic = m_owner.add("Old name", "kept");
    m_owner.add("Doomed", "saved");
    app::TopicEditor* editor = open("Old name");
    ASSERT_TRUE(editor);
    ASSERT_TRUE(m_owner.folder().index().renameTopic("Old name", "New name"));
    // Renaming in the index does not go through the editor, so it is told the new name. The topic
    // reference taken before the rename is still the one to ask.
    editor->setTopicName(topic.name());
    EXPECT_EQ(editor->windowTitle().toStdString(), "New name[*]");

    m_owner.folder().setModified(false);
    editor->setWordWrap(true);
    EXPECT_TRUE(editor->wordWrap());
    EXPECT_TRUE(topic.value().record().wordWrap());
    // Set from the folder's side, word wrap reaches the topic's record but neither the folder
    // default nor the folder's modified flag, unlike the WordWrap command.
    EXPECT_EQ(m_owner.folder().header().word(FolderHeader::WordWrapDefault), 0);
    EXPECT_FALSE(m_owner.folder().modified());

    app::TopicEditor* doomed = open("Doomed");
    ASSERT_TRUE(doomed);
    doomed->editor()->insertPlainText("lost ");
    // No question: the strict sink fails the test on any box.
    doomed->closeWithoutSaving();
    QApplication::processEvents();
    // The typed text is dropped without a save, so the file still has its first contents.
    EXPECT_EQ(m_owner.workingCopy("Doomed"), "saved");
    // The one entry left is the editor of the renamed topic; only the closed one has gone.
    EXPECT_EQ(m_owner.topicEditors().count(), 1u);
}

// The second editor opens maximized because the active one is. Its topic's stored rectangle must
// survive that, so that returning to normal size puts it at 60, 70 with size 320 by 240.
TEST_F(TopicEditorTest, BesideAMaximizedWindowAnEditorOpensMaximizedAndKeepsItsPlace) {
    start();
    m_owner.add("Big", "b");
    folder::QzAssociation& small = m_owner.add("Small", "s");
    small.value().record().setRect({60, 70, 320, 240});
    // Chooses the stored-rectangle mode, so the place the editor returns to can only be the one
    // set on the topic above.
    setOpenMode(1, 0);
    app::TopicEditor* big = open("Big");
    ASSERT_TRUE(big);
    big->showMaximized();
    app::TopicEditor* editor = open("Small");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isMaximized());
    // The maximized window leaves the topic's rectangle alone.
    EXPECT_EQ(qrect(small.value().record().rect()), QRect(60, 70, 320, 240));
    editor->showNormal();
    EXPECT_EQ(editor->geometry(), QRect(60, 70, 320, 240));
}

} // namespace
} // namespace topicraft::testing
