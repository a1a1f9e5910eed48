// Topics added, renamed, deleted and opened through the folder window: the
// window's keys and commands reach the folder operations, their questions
// come through the scripted messages and prompts, and the list shows the
// result.
#include "app/editors/searchtopicdialog.h"
#include "app/editors/topiceditor.h"
#include "core/base/messageservice.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QTest>

using namespace topicraft;
using namespace topicraft::testing;
using app::FolderWindow;

namespace {

class FolderWindowTopics : public FolderWindowFixture {
protected:
    // Brings `w` forward, so that the frame's keys and commands go to it.
    void activate(FolderWindow* w) {
        frame().mdiArea()->setActiveSubWindow(w);
        QApplication::processEvents();
    }
    void select(FolderWindow* w, std::vector<int> rows) {
        w->folder().list().clearSelection();
        for (int r : rows)
            w->folder().list().setSelected(r, true);
    }
    QList<app::TopicEditor*> editors() {
        QList<app::TopicEditor*> out;
        for (app::QzMDIChild* c : frame().documentWindows(app::ChildKind::TopicEditor))
            out.append(static_cast<app::TopicEditor*>(c));
        return out;
    }
};

} // namespace

TEST_F(FolderWindowTopics, AddRenameAndDeleteWithTheirQuestions) {
    auto& f = startFrame();
    FolderWindow* w = open(folderFile("Ops.QXN", {{"Alpha", "a"}, {"Gamma", "c"}}));
    ASSERT_NE(w, nullptr);

    // Ins: the name is asked for, the row appears selected alone and its
    // editor opens.
    m_prompts.answerInput("Beta");
    QTest::keyClick(w->listView(), Qt::Key_Insert);
    EXPECT_EQ(shownRows(w), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(shownSelection(w), std::vector<int>{1});
    EXPECT_EQ(w->countLabel()->text(), "List of topics: total 3 topics.");
    ASSERT_EQ(editors().size(), 1);
    EXPECT_EQ(editors().front()->topicName(), "Beta");
    EXPECT_TRUE(w->folder().modified());

    activate(w);
    {
        ScriptedMessages script;
        script.expect(msg::TopicExists);
        m_prompts.answerInput("alpha");
        f.runCommand(cmd::AddTopic);
    }
    EXPECT_EQ(shownRows(w).size(), 3u);
    // Cancel adds nothing and asks nothing more.
    m_prompts.answerInput(std::nullopt);
    f.runCommand(cmd::AddTopic);
    EXPECT_EQ(shownRows(w).size(), 3u);

    // Rename needs exactly one selected topic: with two it is grayed and
    // its key asks nothing (the scripted prompts would fail on a dialog).
    select(w, {0, 2});
    EXPECT_FALSE(f.commandState(cmd::RenameTopic).enabled);
    QTest::keyClick(w->listView(), Qt::Key_R, Qt::ControlModifier);
    select(w, {0});
    m_prompts.answerInput("Zeta");
    QTest::keyClick(w->listView(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(shownRows(w), (std::vector<std::string>{"Beta", "Gamma", "Zeta"}));
    EXPECT_EQ(shownSelection(w), std::vector<int>{2});

    // Delete: No keeps every row, Yes removes the selected ones.
    select(w, {1, 2});
    {
        ScriptedMessages script;
        script.expect(msg::ConfirmDeleteTopics, platform::ResultNo);
        QTest::keyClick(w->listView(), Qt::Key_Delete);
    }
    EXPECT_EQ(shownRows(w).size(), 3u);
    {
        ScriptedMessages script;
        script.expect(msg::ConfirmDeleteTopics, platform::ResultYes);
        QTest::keyClick(w->listView(), Qt::Key_Delete);
    }
    EXPECT_EQ(shownRows(w), std::vector<std::string>{"Beta"});
    EXPECT_EQ(w->countLabel()->text(), "List of topics: total 1 topics.");
    // The one left is the one with the editor: deleting it closes the editor
    // without asking about its text.
    {
        ScriptedMessages script;
        script.expect(msg::ConfirmDeleteTopic, platform::ResultYes);
        QTest::keyClick(w->listView(), Qt::Key_Delete);
    }
    settle();
    EXPECT_TRUE(shownRows(w).empty());
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_FALSE(f.commandState(cmd::DeleteTopic).enabled);
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
}

TEST_F(FolderWindowTopics, EnterOpensTheSelectedTopicsOnceAndClosingTheFolderClosesThem) {
    auto& f = startFrame();
    FolderWindow* w = open(sampleFolder());
    ASSERT_NE(w, nullptr);
    select(w, {0, 1});
    QTest::keyClick(w->listView(), Qt::Key_Return);
    ASSERT_EQ(editors().size(), 2);
    std::vector<std::string> names;
    for (auto* e : editors())
        names.push_back(e->topicName());
    EXPECT_EQ(names, (std::vector<std::string>{w->folder().list().at(0)->text(),
                                               w->folder().list().at(1)->text()}));
    // Again: the open editors come forward, no new ones.
    activate(w);
    f.runCommand(cmd::OpenSelectedTopics);
    EXPECT_EQ(editors().size(), 2);
    // A double click opens one more.
    activate(w);
    QListView* list = w->listView();
    const QRect third = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(editors().size(), 3);

    activate(w);
    f.runCommand(cmd::CloseFolder);
    settle();
    EXPECT_TRUE(folderWindows().isEmpty());
    EXPECT_TRUE(editors().isEmpty());
}

TEST_F(FolderWindowTopics, AnEditorWithChangesCanRefuseTheFolderClose) {
    auto& f = startFrame();
    FolderWindow* w = open(folderFile("Refuse.QXN", {{"Alpha", "a"}}));
    ASSERT_NE(w, nullptr);
    select(w, {0});
    f.runCommand(cmd::OpenSelectedTopics);
    ASSERT_EQ(editors().size(), 1);
    app::TopicEditor* editor = editors().front();
    QTest::keyClicks(editor->editor(), "typed");
    ASSERT_TRUE(editor->modified());
    activate(w);
    {
        ScriptedMessages script;
        script.expect(msg::TopicChangedSave, platform::ResultCancel);
        f.runCommand(cmd::CloseFolder);
    }
    settle();
    EXPECT_EQ(folderWindows().size(), 1);
    EXPECT_EQ(editors().size(), 1);
    m_messages.expect(msg::TopicChangedSave, platform::ResultNo);
}

TEST_F(FolderWindowTopics, AtExitAnEditorOfAFolderIsAskedOnce) {
    auto& f = startFrame();
    FolderWindow* w = open(folderFile("Exit.QXN", {{"Alpha", "a"}, {"Beta", "b"}}));
    ASSERT_NE(w, nullptr);
    select(w, {0, 1});
    f.runCommand(cmd::OpenSelectedTopics);
    ASSERT_EQ(editors().size(), 2);
    QTest::keyClicks(editors().front()->editor(), "typed");
    // The folder asks its editors as it closes; the frame, which asks every
    // window, must not ask them again once they are gone.
    ScriptedMessages script;
    script.expect(msg::TopicChangedSave, platform::ResultNo);
    EXPECT_TRUE(closeFrame());
    EXPECT_EQ(script.recorded().size(), 1u);
}

TEST_F(FolderWindowTopics, SelectTopicBeginningWithSelectsAsTypedAndOpensOnOk) {
    auto& f = startFrame();
    FolderWindow* w =
        open(folderFile("Begin.QXN", {{"Alpha", "a"}, {"Gamma", "g"}, {"Golf", "o"}}));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(f.commandState(cmd::FolderDesktopOptions).enabled);
    f.runCommand(cmd::SelectTopicBeginning);
    auto* dialog = w->listView()->findChild<app::SearchTopicDialog*>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->textField(), "go");
    EXPECT_EQ(shownSelection(w), std::vector<int>{2});
    // OK: the open request goes to the folder window.
    QTest::keyClick(dialog->textField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(editors().size(), 1);
    EXPECT_EQ(editors().front()->topicName(), "Golf");
}
