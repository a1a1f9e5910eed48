// Jump statements in the desktop program: topics and files dropped on topic
// editors, statements and link topics followed, the jump chain and Go Back,
// the folder window's clipboard commands, the search for help definitions
// and files dropped on a folder window.
#include "app/editors/textfileeditor.h"
#include "app/editors/topiceditor.h"
#include "app/editors/topiclistview.h"
#include "core/base/messageservice.h"
#include "core/editing/edittext.h"
#include "core/editing/itextbuffer.h"
#include "core/jumps/jumpchain.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace topicraft;
using namespace topicraft::testing;
using app::FolderWindow;
using app::TopicEditor;

namespace fs = std::filesystem;

namespace {

// Helpers shared by the tests below. They work on the frame, so `startFrame()` has to come first,
// and they find topics and editors by exact topic name.
class Jumps : public FolderWindowFixture {
protected:
    // Replaces the selection instead of adding to it, so an empty list of names just clears it.
    // Each name is looked up in the folder's index and its key is turned into a list row. An
    // unknown name fails the test, but the assertion leaves only this helper and the caller goes
    // on.
    void select(FolderWindow* w, const std::vector<std::string>& names) {
        w->folder().list().clearSelection();
        for (const std::string& n : names) {
            folder::QzAssociation* e = w->folder().index().find(n);
            ASSERT_NE(e, nullptr) << n;
            w->folder().list().setSelected(w->folder().list().rowOf(&e->key()), true);
        }
    }
    TopicEditor* openEditor(FolderWindow* w, const std::string& name) {
        select(w, {name});
        // The folder window is made active before its open command runs on the selection. The
        // result is null when no editor of that name came up, which is why callers assert on it.
        frame().mdiArea()->setActiveSubWindow(w);
        w->runCommand(cmd::OpenSelectedTopics);
        return editorOf(name);
    }
    TopicEditor* editorOf(const std::string& name) {
        // The cast is sound because the frame is asked for windows of the topic editor kind alone.
        for (app::QzMDIChild* c : frame().documentWindows(app::ChildKind::TopicEditor))
            if (auto* e = static_cast<TopicEditor*>(c); e->topicName() == name)
                return e;
        return nullptr;
    }
    TopicEditor* activeEditor() {
        app::QzMDIChild* c = frame().activeChild();
        // Gives null both when no child is active and when the active one is of another kind, so a
        // comparison with an expected editor fails cleanly in either case.
        return c && c->kind() == app::ChildKind::TopicEditor ? static_cast<TopicEditor*>(c)
                                                             : nullptr;
    }
    static std::string text(TopicEditor* e) { return e->buffer().text(); }
    // Double-clicks the editor's text just after the first `at`.
    void doubleClickAt(TopicEditor* e, const std::string& at) {
        const std::string t = text(e);
        const std::size_t pos = t.find(at);
        ASSERT_NE(pos, std::string::npos);
        QTextCursor cursor = e->editor()->textCursor();
        // One past the start of `at` puts the click inside the word, not on its left edge. Tests
        // that compare carets count on this offset of 1.
        cursor.setPosition(static_cast<int>(pos) + 1);
        const QRect r = e->editor()->cursorRect(cursor);
        QTest::mouseDClick(e->editor()->viewport(), Qt::LeftButton, {}, r.center());
        // Lets work that the double-click put in the event queue finish before the caller looks at
        // windows and the chain.
        QApplication::processEvents();
    }
    // The chain belongs to the frame and is dereferenced unchecked, so a frame must be running.
    jumps::JumpChain& chain() { return *frame().jumpChain(); }
    std::vector<std::string> selected(FolderWindow* w) {
        std::vector<std::string> out;
        for (int r : w->folder().list().selectedRows())
            out.push_back(w->folder().list().at(r)->entry()->name());
        return out;
    }
};

// A, B]C and D are the topics that get dropped and Intro is the usual target. The bracket in B]C
// would end a statement early, so it shows where names are escaped: `[~JUMP B\]C]`.
const std::vector<std::pair<std::string, std::string>> kTopics = {
    {"A", "a"},
    {"B]C", "bc"},
    {"D", "d"},
    {"Intro", "Intro text\r\n"},
    {"~HelpAttributes", "; help\r\n"}};

} // namespace

// The same three topics are dropped in each case. An ordinary topic takes one statement a line, as
// references or jumps by the answer given; the attributes topic takes quoted names with commas,
// where B]C needs no backslash. The last item has no line break after it, so the old text follows
// on the same line.
TEST_F(Jumps, DroppingTopicsOnAnOrdinaryTopicAndOnAHelpAttributesTopic) {
    startFrame();
    FolderWindow* w = open(folderFile("Drop.QXN", kTopics));
    ASSERT_NE(w, nullptr);
    const struct {
        const char* editor;
        std::optional<int> choice; // the INSERTJUMP answer; unset: not asked
        int defaultChoice;         // the button the dialog offers first
        const char* inserted;
    } cases[] = {
        {"Intro", 1, 0, "[~REF A]\r\n[~REF B\\]C]\r\n[~REF D]"},
        // The button chosen last time is the default of the next dialog.
        {"Intro", 0, 1, "[~JUMP A]\r\n[~JUMP B\\]C]\r\n[~JUMP D]"},
        {"~HelpAttributes", std::nullopt, 0, "\"A\",\r\n\"B]C\",\r\n\"D\""},
    };
    // Counts the dialogs expected so far. It reaches 2 after the two Intro cases and must stay
    // there in the third, which proves that the attributes topic asks nothing.
    std::size_t shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inserted);
        TopicEditor* e = openEditor(w, c.editor);
        ASSERT_NE(e, nullptr);
        // Puts the caret at the very start, so the expected text is simply the insertion followed
        // by what was there.
        e->editText().select(0, 0);
        const std::string before = text(e);
        select(w, {"A", "B]C", "D"});
        // The answer is queued before the drop, because the question is asked and answered inside
        // `topicsDropped`.
        if (c.choice)
            m_prompts.answerChoice(*c.choice);
        e->topicsDropped({w->listView(), false, false});
        EXPECT_EQ(text(e), c.inserted + before);
        EXPECT_EQ(activeEditor(), e);
        if (c.choice) {
            ASSERT_EQ(m_prompts.choices.size(), ++shown);
            const platform::ChoiceRequest& asked = m_prompts.choices.back();
            EXPECT_EQ(asked.dialog, "INSERTJUMP");
            EXPECT_EQ(asked.title, "Insert a Jump or Reference");
            EXPECT_EQ(asked.defaultChoice, c.defaultChoice);
        }
        EXPECT_EQ(m_prompts.choices.size(), shown);
        // Undo takes the whole insertion back.
        e->editText().undo();
        EXPECT_EQ(text(e), before);
    }
    // Cancel inserts nothing.
    TopicEditor* intro = editorOf("Intro");
    const std::string before = text(intro);
    select(w, {"A"});
    m_prompts.answerChoice(std::nullopt);
    intro->topicsDropped({w->listView(), false, false});
    EXPECT_EQ(text(intro), before);
    // No editor is left marked as changed when the test ends, including the attributes topic.
    for (app::QzMDIChild* c : frame().documentWindows(app::ChildKind::TopicEditor))
        static_cast<TopicEditor*>(c)->setModified(false);
}

// A topic of another folder is named by that folder's full path, two colons and the topic name, so
// X]Y becomes `[~JUMPQXN <path>::X\]Y]`. A folder without a file has no path to write, so its drop
// gives a message and leaves the text alone.
TEST_F(Jumps, TopicsOfAnotherFolderBecomeFolderJumpsAndAnUntitledOneIsRefused) {
    startFrame();
    const fs::path otherFile = folderFile("Other.QXN", {{"Far", "f"}, {"X]Y", "x"}});
    FolderWindow* w = open(folderFile("Here.QXN", kTopics));
    FolderWindow* other = open(otherFile);
    ASSERT_TRUE(w && other);
    TopicEditor* e = openEditor(w, "Intro");
    e->editText().select(0, 0);
    select(other, {"Far", "X]Y"});
    e->topicsDropped({other->listView(), false, false});
    const std::string folder = other->folder().path().string();
    EXPECT_EQ(text(e),
              "[~JUMPQXN " + folder + "::Far]\r\n[~JUMPQXN " + folder + "::X\\]Y]Intro text\r\n");
    EXPECT_TRUE(m_prompts.choices.empty()) << "a drop from another folder asks nothing";

    FolderWindow* untitled = newFolder();
    ASSERT_NE(untitled, nullptr);
    const std::string now = text(e);
    ScriptedMessages script;
    script.expect(msg::UntitledJumpTarget);
    // Nothing is selected in the untitled folder, and the refusal is expected all the same.
    untitled->folder().list().clearSelection();
    e->topicsDropped({untitled->listView(), false, false});
    EXPECT_EQ(script.recorded().front().caption, "Insert Jump");
    EXPECT_EQ(text(e), now);
    e->setModified(false);
}

// Neither file is created, so the statements come from the dropped paths alone. The bracket in
// `b]c.txt` is escaped just as in a topic name.
TEST_F(Jumps, FilesDroppedOnAnEditorBecomeFileJumps) {
    startFrame();
    FolderWindow* w = open(folderFile("Files.QXN", kTopics));
    TopicEditor* e = openEditor(w, "Intro");
    ASSERT_NE(e, nullptr);
    e->editText().select(0, 0);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/d/a.pdf"), QUrl::fromLocalFile("/d/b]c.txt")});
    // Drag and drop events of a scrolling text widget arrive at its viewport, so they are sent
    // there. The enter event goes first and must be accepted, as a real drop would not follow
    // otherwise.
    QWidget* viewport = e->editor()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(text(e), "[~JUMPFILE /d/a.pdf]\r\n[~JUMPFILE /d/b\\]c.txt]Intro text\r\n");
    e->setModified(false);
}

TEST_F(Jumps, ADoubleClickFollowsAJumpAndGoBackReturnsToTheCaret) {
    auto& f = startFrame();
    FolderWindow* w = open(folderFile("Follow.QXN", {{"Intro", "See [~JUMP Beta] or [~JUMPTO Beta] "
                                                               "or [~JUMP Nowhere].\r\n"},
                                                     {"Beta", "beta text"}}));
    TopicEditor* intro = openEditor(w, "Intro");
    ASSERT_NE(intro, nullptr);
    // Opening the editor may itself have recorded a place, so later sizes are compared with this
    // one and not with zero.
    const std::size_t chainBefore = chain().size();
    doubleClickAt(intro, "Beta]");
    TopicEditor* beta = editorOf("Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(activeEditor(), beta);
    ASSERT_EQ(chain().size(), chainBefore + 1);
    const jumps::TJumpInfo& top = chain().entries().back();
    EXPECT_EQ(top.target, "Intro");
    EXPECT_FALSE(top.fromList);
    // Copied out now, because the chain grows and shrinks below before the value is needed again.
    // In "See [~JUMP Beta]" the B stands at 11, so the caret recorded is 12.
    const int caret = top.caret;
    EXPECT_EQ(static_cast<std::size_t>(caret), text(intro).find("Beta]") + 1);

    // [~JUMPTO is not followed: the word is selected, nothing is recorded.
    frame().mdiArea()->setActiveSubWindow(intro);
    // The long search text picks the second Beta. After the first one comes " or [~JUMPTO", which
    // stops matching at the T, so the click lands in the `[~JUMPTO` statement.
    doubleClickAt(intro, "Beta] or [~JUMP N");
    EXPECT_EQ(chain().size(), chainBefore + 1);
    EXPECT_EQ(activeEditor(), intro);

    // A missing topic: message 90, and the place stays recorded.
    {
        ScriptedMessages script;
        script.expect(msg::JumpTopicMissing);
        doubleClickAt(intro, "Nowhere");
        EXPECT_EQ(script.recorded().front().text, "Jump error: Topic 'Nowhere' does not exist!");
    }
    EXPECT_EQ(chain().size(), chainBefore + 2);
    // Drops the entry of the failed jump, so that Go Back returns to the place of the first jump
    // and not to the click on Nowhere.
    chain().pop();

    frame().mdiArea()->setActiveSubWindow(beta);
    EXPECT_TRUE(f.commandState(cmd::GoBackOnJumpChain).enabled);
    f.runCommand(cmd::GoBackOnJumpChain);
    EXPECT_EQ(activeEditor(), intro);
    // Go Back restores the caret as well as the window, and it takes its entry off the chain.
    EXPECT_EQ(intro->buffer().caret(), static_cast<std::size_t>(caret));
    EXPECT_EQ(chain().size(), chainBefore);
}

// A link topic's first line names its target, here `notes.txt`, and the lines after it are the
// topic's own text. Following it opens the file in a text editor, and the entry recorded is marked
// as coming from the list, so Go Back selects a row instead of opening an editor.
TEST_F(Jumps, GoBackToALinkTopicSelectsItInItsList) {
    auto& f = startFrame();
    const fs::path notes = file("notes.txt", "some notes\r\n");
    FolderWindow* w = open(
        folderFile("Links.QXN", {{"Intro", "i"}, {"~~JUMPTXT notes", "notes.txt\r\n\r\nmine"}}));
    ASSERT_NE(w, nullptr);
    select(w, {"~~JUMPTXT notes"});
    frame().mdiArea()->setActiveSubWindow(w);
    // The double-click's open request: the link is followed, not opened.
    QTest::keyClick(w->listView(), Qt::Key_Return);
    QApplication::processEvents();
    app::QzMDIChild* active = f.activeChild();
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->kind(), app::ChildKind::TextEditor);
    EXPECT_EQ(active->documentPath(), notes);
    EXPECT_EQ(editorOf("~~JUMPTXT notes"), nullptr);
    ASSERT_EQ(chain().size(), 1u);
    EXPECT_TRUE(chain().entries().back().fromList);

    // Elsewhere in the list meanwhile; Go Back selects the link again.
    select(w, {"Intro"});
    f.runCommand(cmd::GoBackOnJumpChain);
    EXPECT_EQ(f.activeChild(), w);
    EXPECT_EQ(selected(w), std::vector<std::string>{"~~JUMPTXT notes"});
    // Going back must not open the link topic itself, which would happen if it were treated like
    // an ordinary topic.
    EXPECT_EQ(editorOf("~~JUMPTXT notes"), nullptr);
    EXPECT_TRUE(chain().empty());
    EXPECT_FALSE(f.commandState(cmd::GoBackOnJumpChain).enabled);
}

// Three links that lead nowhere: a file that does not exist, a name of 270 characters, and a blank
// first line. In the last, the x on the second line is not taken as the target, so nothing happens
// at all.
TEST_F(Jumps, OutsideTargetsThatCannotBeOpened) {
    startFrame();
    FolderWindow* w =
        open(folderFile("Out.QXN", {{"~~JumpFile Link to gone.doc", "gone.doc\r\n"},
                                    {"~~JumpFile Link to long", std::string(270, 'x') + "\r\n"},
                                    {"~~JumpFile Link to empty", "  \r\nx"}}));
    ASSERT_NE(w, nullptr);
    const struct {
        const char* link;
        int message; // 0: nothing happens
    } cases[] = {
        {"~~JumpFile Link to gone.doc", msg::JumpFileMissing},
        {"~~JumpFile Link to long", msg::InvalidJumpQxn},
        {"~~JumpFile Link to empty", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ScriptedMessages script;
        if (c.message)
            script.expect(c.message);
        select(w, {c.link});
        QTest::keyClick(w->listView(), Qt::Key_Return);
        // Even when its target fails, the link topic is not opened for editing in place of it.
        EXPECT_EQ(editorOf(c.link), nullptr);
    }
}

// With names, each topic gives its name, an empty line and its text, and an empty line parts the
// topics. Without them the texts are joined with nothing between. One topic alone is copied
// without a question. Names and statements of several topics each end in a line break, while a
// single statement has none.
TEST_F(Jumps, CopyTopicContentsOfThreeTopicsWithNamesAndTheOtherClipboardCommands) {
    auto& f = startFrame();
    FolderWindow* w = open(
        folderFile("Copy.QXN", {{"A", "a text"}, {"B]C", "bc text"}, {"D", "d text"}, {"E", "e"}}));
    ASSERT_NE(w, nullptr);
    frame().mdiArea()->setActiveSubWindow(w);
    QClipboard* clip = QApplication::clipboard();
    const int Yes = platform::ResultYes, No = platform::ResultNo, Cancel = platform::ResultCancel;
    const struct {
        std::vector<std::string> rows;
        int command;
        int answer; // the names question; 0 when not asked
        QString clipboard;
    } cases[] = {
        {{"A", "B]C", "D"},
         cmd::Copy,
         Yes,
         "A\r\n\r\na text\r\n\r\nB]C\r\n\r\nbc text\r\n\r\nD\r\n\r\nd text"},
        {{"A", "B]C", "D"}, cmd::Copy, No, "a textbc textd text"},
        {{"A", "B]C"}, cmd::Copy, Cancel, "unchanged"},
        {{"D"}, cmd::Copy, 0, "d text"},
        {{"A", "B]C"}, cmd::CopyTopicName, 0, "A\r\nB]C\r\n"},
        {{"B]C"}, cmd::CopyJumpStatement, 0, "[~JUMP B\\]C]"},
        {{"A", "D"}, cmd::CopyRefStatement, 0, "[~REF A]\r\n[~REF D]\r\n"},
    };
    // The default offered runs through the cases in their order: Yes at first, still Yes when No
    // is chosen, then No when the third is cancelled. A cancelled question leaves the remembered
    // answer as it was, so moving the cases changes what is expected.
    int lastAnswer = Yes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard.toStdString());
        // A known text is put on the clipboard each time, so the cancelled case can show that the
        // copy left it untouched.
        clip->setText("unchanged");
        select(w, c.rows);
        ScriptedMessages script;
        if (c.answer)
            script.expect(msg::IncludeNamesQuestion, c.answer);
        f.runCommand(c.command);
        EXPECT_EQ(clip->text(), c.clipboard);
        if (c.answer) {
            EXPECT_EQ(script.recorded().front().caption, "Copy Topic Contents");
            // The answer given last time is the default button (at first Yes).
            EXPECT_EQ(script.recorded().front().defaultAnswer, lastAnswer);
            if (c.answer != Cancel)
                lastAnswer = c.answer;
        }
    }
}

TEST_F(Jumps, LocateHelpTopicOpensTheAttributesTopicAtTheStatement) {
    auto& f = startFrame();
    const std::string attributes = "; first\r\nGlobalHelpOptions {}\r\nHelpTopic \"Intro\" {}\r\n";
    FolderWindow* w = open(folderFile(
        "Locate.QXN", {{"Intro", "i"}, {"Other", "o"}, {"~HelpAttributes", attributes}}));
    ASSERT_NE(w, nullptr);
    frame().mdiArea()->setActiveSubWindow(w);
    select(w, {"Intro"});
    f.runCommand(cmd::LocateHelpTopic);
    TopicEditor* e = activeEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->topicName(), "~HelpAttributes");
    // The quoted name is 7 characters long with its quotes, so the caret is expected right behind
    // the closing quote.
    EXPECT_EQ(e->buffer().caret(), attributes.find("\"Intro\"") + 7);

    // Locating made the editor active, so the folder window is brought forward again before the
    // next command, which is expected to reuse the same editor.
    frame().mdiArea()->setActiveSubWindow(w);
    f.runCommand(cmd::LocateGlobalHelpOptions);
    EXPECT_EQ(activeEditor(), e);
    // The caret must lie after the start of the global options statement and before the topic
    // statement that follows. The exact column is left open.
    EXPECT_GT(e->buffer().caret(), attributes.find("GlobalHelpOptions"));
    EXPECT_LT(e->buffer().caret(), attributes.find("HelpTopic"));

    frame().mdiArea()->setActiveSubWindow(w);
    select(w, {"Other"});
    ScriptedMessages script;
    // Other is a topic of the folder but no statement names it, so the search ends in a message
    // carrying its name.
    script.expect(msg::HelpTopicNotFound);
    f.runCommand(cmd::LocateHelpTopic);
    EXPECT_EQ(script.recorded().front().text, "HelpTopic statement not found for topic 'Other'.");
}

TEST_F(Jumps, FilesDroppedOnAFolderWindowWithBothAnswers) {
    startFrame();
    FolderWindow* w = open(folderFile("Drops.QXN", {{"Intro", "i"}}));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->acceptDrops()) << "a set-up folder window takes files";
    const fs::path one = file("one.txt", "first\r\nline\r\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(one.string()))});
    // Sends the enter and drop events to the window itself with the given keys held. The events
    // point at `data`, which must outlive each call.
    auto dropOnWindow = [&](Qt::KeyboardModifiers keys) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(w, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(w, &drop);
    };
    // Import: the lines as they are, in a topic named for the file.
    m_prompts.answerChoice(0);
    {
        ScriptedMessages script;
        // Answering No keeps the file's line breaks. The question belongs to the import, so it is
        // expected for this drop only.
        script.expect(msg::JoinLinesQuestion, platform::ResultNo);
        dropOnWindow({});
    }
    ASSERT_EQ(m_prompts.choices.back().dialog, "DROPASK");
    EXPECT_EQ(m_prompts.choices.back().title, "Dropping links or imports");
    // The imported topic is named by the file's full path, not by its short name as the link topic
    // below is.
    const std::string imported = "Copy of " + one.string();
    EXPECT_TRUE(w->folder().index().find(imported));
    // Insert Links: a link topic, selected alone.
    m_prompts.answerChoice(1);
    dropOnWindow({});
    EXPECT_EQ(selected(w), std::vector<std::string>{"~~JumpFile Link to one.txt"});
    // Cancel: nothing.
    const std::size_t count = w->folder().list().count();
    m_prompts.answerChoice(std::nullopt);
    dropOnWindow({});
    EXPECT_EQ(w->folder().list().count(), count);
    // Ctrl: links without the question, and the one that exists by short and
    // full name asks once, then says so.
    const std::size_t asked = m_prompts.choices.size();
    {
        ScriptedMessages script;
        // The short name is taken by the earlier link, and Yes then makes a second link named by
        // the full path, so the count grows by one.
        script.expect(msg::LinkNameExists, platform::ResultYes);
        dropOnWindow(Qt::ControlModifier);
        EXPECT_EQ(w->folder().list().count(), count + 1);
        // Now both names are taken. The question about the short name comes first, and after Yes
        // the message about the full name ends the attempt, so the count stays at one more than
        // before.
        script.expect(msg::LinkNameExists, platform::ResultYes);
        script.expect(msg::LinkFullNameExists);
        dropOnWindow(Qt::ControlModifier);
        EXPECT_EQ(w->folder().list().count(), count + 1);
    }
    // Neither Ctrl drop asked whether to link or import.
    EXPECT_EQ(m_prompts.choices.size(), asked);
    EXPECT_TRUE(w->folder().index().find("~~JumpFile Link to " + one.string()));
    w->folder().setModified(false);
}

TEST_F(Jumps, HtmlLinksInATextEditor) {
    auto& f = startFrame();
    const fs::path other = file("other.htm", "<p>top</p>\r\n<a name=\"part\">here</a>\r\n");
    const fs::path page =
        file("page.htm", "<a href=\"#sec\">down</a> <a href=\"other.htm#part\">x</a>"
                         "\r\n<a href=\"#nowhere\">n</a>\r\n<h2 name=\"sec\">S</h2>\r\n");
    app::TextFileEditor* editor = f.openTextEditor(page);
    ASSERT_NE(editor, nullptr);
    // Does for a text file editor what `doubleClickAt` does for a topic editor: the click falls
    // one character into the text searched for.
    auto doubleClick = [&](const std::string& at) {
        const std::string t = editor->buffer().text();
        QTextCursor cursor = editor->editor()->textCursor();
        cursor.setPosition(static_cast<int>(t.find(at)) + 1);
        const QRect r = editor->editor()->cursorRect(cursor);
        QTest::mouseDClick(editor->editor()->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    };
    const std::string text = editor->buffer().text();
    // An anchor of the same file: the caret goes to its name, the place is recorded.
    doubleClick("sec\">down");
    EXPECT_EQ(editor->buffer().selectionStart(), text.find("\"sec\""));
    ASSERT_EQ(chain().size(), 1u);
    // A place in a text file has no topic, so this fixed target word marks it and the file name
    // tells which page to return to.
    EXPECT_EQ(chain().entries().back().target, "OPENTXTWIN");
    EXPECT_EQ(chain().entries().back().fileName, page.string());
    // An anchor that is not there leaves the caret where the click put it,
    // without the word selection of a plain double-click.
    doubleClick("nowhere");
    // An empty selection is what sets a failed link apart from a plain double-click, which would
    // select the word.
    EXPECT_EQ(editor->buffer().selectionStart(), editor->buffer().selectionEnd());
    EXPECT_GT(editor->buffer().caret(), text.find("nowhere"));
    EXPECT_LT(editor->buffer().caret(), text.find("nowhere") + 7);
    // Another page opens in a text editor at its anchor.
    doubleClick("other.htm#");
    app::QzMDIChild* active = f.activeChild();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->documentPath(), other);
    auto* opened = static_cast<app::TextFileEditor*>(active);
    // The selection starts at the p of part, one past the opening quote, whereas in the jump
    // within a page it starts at the quote.
    EXPECT_EQ(opened->buffer().selectionStart(), readFileBytes(other).find("part\""));
    // Go Back returns to the page with the caret where the link was followed.
    const std::size_t at = static_cast<std::size_t>(chain().entries().back().caret);
    f.runCommand(cmd::GoBackOnJumpChain);
    EXPECT_EQ(f.activeChild(), editor);
    EXPECT_EQ(editor->buffer().caret(), at);
}

// Pasting in the folder window asks for a name and makes a topic of the clipboard's text. The name
// with a leading tilde brings a message about special names first, and that topic keeps its
// built-in text instead of the clipboard's.
TEST_F(Jumps, PasteNewTopicContentsPutsTheClipboardIntoTheNewTopic) {
    auto& f = startFrame();
    FolderWindow* w = open(folderFile("Paste.QXN", {{"Intro", "i"}}));
    ASSERT_NE(w, nullptr);
    QApplication::clipboard()->setText("pasted [~JUMP Intro]");
    const struct {
        const char* name;
        bool pasted; // a topic that receives a built-in default text is not pasted into
    } cases[] = {{"Fresh", true}, {"~HelpAttributes 2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame().mdiArea()->setActiveSubWindow(w);
        // Name and message are both prepared before the command, which asks for them while it
        // runs.
        m_prompts.answerInput(c.name);
        ScriptedMessages script;
        if (std::string_view(c.name).starts_with('~'))
            script.expect(msg::SpecialTopicNames);
        f.runCommand(cmd::Paste);
        QApplication::processEvents();
        TopicEditor* e = editorOf(c.name);
        ASSERT_NE(e, nullptr);
        // Compares presence with `c.pasted`, so one line checks both that the text came in and
        // that it stayed out.
        EXPECT_EQ(text(e).find("pasted [~JUMP Intro]") != std::string::npos, c.pasted);
        e->setModified(false);
    }
    w->folder().setModified(false);
}

// Two ways to skip the question: the kind of topic dropped on, and a flag in the settings file.
// Both insert jumps. The case without the flag comes first, before the settings file is written.
TEST_F(Jumps, WhenTheJumpOrReferenceQuestionIsNotAsked) {
    const struct {
        bool noAskFlag;
        const char* editor;
        const char* inserted;
    } cases[] = {
        // The contents topic only ever takes jumps.
        {false, "~CNTFileContents", "[~JUMP A]\r\n[~JUMP D]"},
        {true, "Intro", "[~JUMP A]\r\n[~JUMP D]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        // The flag is written before the frame starts, so that the new frame can find it while it
        // sets itself up. For the same reason each case closes its frame and begins another.
        if (c.noAskFlag)
            writeIni("[INIT]\r\nVersionName=TOPICRAFT PRO "
                     "3.0\r\n[RareUsageFlags]\r\nNoAskJumpRef=Y\r\n");
        startFrame();
        FolderWindow* w = open(folderFile(
            "NoAsk.QXN", {{"A", "a"}, {"D", "d"}, {"Intro", "i"}, {"~CNTFileContents", "c"}}));
        ASSERT_NE(w, nullptr);
        TopicEditor* e = openEditor(w, c.editor);
        ASSERT_NE(e, nullptr);
        e->editText().select(0, 0);
        select(w, {"A", "D"});
        e->topicsDropped({w->listView(), false, false});
        // Only the start is compared, because the topic's old text follows the insertion.
        EXPECT_EQ(text(e).substr(0, std::string_view(c.inserted).size()), c.inserted);
        EXPECT_TRUE(m_prompts.choices.empty());
        e->setModified(false);
        ASSERT_TRUE(closeFrame());
    }
}

// Opening a single topic by the Return key records its row in the list. Opening two together
// leaves the chain at one entry, so Go Back from Alpha's editor still leads to Beta's row.
TEST_F(Jumps, OpeningOneTopicFromTheListRecordsItsPlace) {
    auto& f = startFrame();
    FolderWindow* w = open(folderFile("List.QXN", {{"Alpha", "a"}, {"Beta", "b"}}));
    ASSERT_NE(w, nullptr);
    select(w, {"Beta"});
    frame().mdiArea()->setActiveSubWindow(w);
    QTest::keyClick(w->listView(), Qt::Key_Return);
    ASSERT_NE(editorOf("Beta"), nullptr);
    ASSERT_EQ(chain().size(), 1u);
    EXPECT_EQ(chain().entries().back().target, "Beta");
    EXPECT_TRUE(chain().entries().back().fromList);
    // Several topics opened at once are no place to come back to.
    select(w, {"Alpha", "Beta"});
    frame().mdiArea()->setActiveSubWindow(w);
    QTest::keyClick(w->listView(), Qt::Key_Return);
    EXPECT_EQ(chain().size(), 1u);
    // Go Back from the editor: the row is selected in the list, nothing opens anew.
    frame().mdiArea()->setActiveSubWindow(editorOf("Alpha"));
    // Another row is selected first, so the check at the end proves that Go Back itself selected
    // Beta.
    select(w, {"Alpha"});
    f.runCommand(cmd::GoBackOnJumpChain);
    EXPECT_EQ(f.activeChild(), w);
    EXPECT_EQ(selected(w), std::vector<std::string>{"Beta"});
}

// Plays the drag with mouse events instead of calling `topicsDropped`, so it also covers the start
// of the drag, the finding of the editor under the pointer and the drop on release.
TEST_F(Jumps, ARealDragFromTheListOntoAnEditorsTextInsertsTheStatements) {
    startFrame();
    frame().resize(1000, 700);
    FolderWindow* w = open(folderFile("Drag.QXN", kTopics));
    ASSERT_NE(w, nullptr);
    TopicEditor* e = openEditor(w, "Intro");
    ASSERT_NE(e, nullptr);
    // Side by side, so that the pointer finds each where it is.
    w->setGeometry(0, 0, 400, 500);
    e->setGeometry(420, 0, 400, 500);
    QApplication::processEvents();
    e->editText().select(0, 0);
    select(w, {"A", "B]C", "D"});
    app::TopicListView* list = w->listView();
    QWidget* vp = list->viewport();
    const QPoint start = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, start);
    const QPoint target = e->editor()->viewport()->mapToGlobal(QPoint(40, 20));
    // The first move goes 30 pixels sideways to get past the distance at which a press becomes a
    // drag; the second goes to the editor. Both are sent to the list's viewport with the left
    // button held, and global points are used since the two windows have different origins.
    for (const QPoint global : {vp->mapToGlobal(start + QPoint(30, 0)), target}) {
        QMouseEvent move(QEvent::MouseMove, vp->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(vp, &move);
    }
    ASSERT_TRUE(list->dragging());
    // The answer is queued before the release, because the release makes the drop and so raises
    // the question. Choice 0 stands for jumps, as the inserted text shows.
    m_prompts.answerChoice(0);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, vp->mapFromGlobal(target));
    EXPECT_EQ(text(e), "[~JUMP A]\r\n[~JUMP B\\]C]\r\n[~JUMP D]Intro text\r\n");
    e->setModified(false);
}

// The right click lands on B]C whatever was selected before: two other rows, none, or one other.
// The command must then take B]C alone, so Copy with A selected gives "bc" and not "a", and the
// selection ends up on the clicked row.
TEST_F(Jumps, AClipboardCommandFromTheListsMenuOnARowActsOnThatRowAlone) {
    startFrame();
    FolderWindow* w = open(folderFile("Menu.QXN", {{"A", "a"}, {"B]C", "bc"}, {"D", "d"}}));
    ASSERT_NE(w, nullptr);
    frame().mdiArea()->setActiveSubWindow(w);
    QApplication::processEvents();
    const struct {
        std::vector<std::string> selected;
        int command;
        QString clipboard;
    } cases[] = {
        {{"A", "D"}, cmd::CopyJumpStatement, "[~JUMP B\\]C]"},
        {{}, cmd::CopyTopicName, "B]C"},
        {{"A"}, cmd::Copy, "bc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        select(w, c.selected);
        QApplication::clipboard()->setText("unchanged");
        bool enabled = false;
        // Queued before the press, so that it still runs if the menu holds the press in an event
        // loop of its own. It finds the action by the command number kept in its data, closes the
        // menu and then triggers the action.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions())
                if (a->data().toInt() == c.command)
                    chosen = a;
            ASSERT_NE(chosen, nullptr);
            enabled = chosen->isEnabled();
            menu->close();
            chosen->trigger();
        });
        app::TopicListView* list = w->listView();
        const QPoint row = list->visualRect(list->model()->index(1, 0)).center();
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, row);
        QApplication::processEvents();
        // Assertions inside the timer's function leave only that function. `enabled` starts false,
        // so this check also fails if the function never ran or ended early.
        EXPECT_TRUE(enabled);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
        EXPECT_EQ(selected(w), std::vector<std::string>{"B]C"});
    }
}
