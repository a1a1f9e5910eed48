// The ZestMenu in editors: Alt+M and the right click show it for the
// editor, its items paste with their placeholders filled in, its columns and
// submenus are as the file says, an error in the file opens it for
// correction, and a change of the file on disk rebuilds it.
#include "app/editors/textfileeditor.h"
#include "app/zestmenu/zestmenupopup.h"
#include "app/zestmenu/zestmenuservice.h"
#include "core/base/messageservice.h"
#include "core/editing/itextbuffer.h"
#include "core/zestmenu/zestmenutree.h"
#include "folderbytes.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <fstream>

using namespace topicraft;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// A ZestMenu file in the current format and in user order: the marker topic,
// then (name, content) in the order given.
std::string menuBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string header = newHeader834();
    header[60] = 1; // user order
    std::vector<TopicBytes> topics{{"%ZESTMENU% test", "", newRecord36(false, false, 0)}};
    for (std::size_t i = 0; i < entries.size(); ++i)
        topics.push_back({entries[i].first, entries[i].second,
                          newRecord36(false, false, static_cast<std::uint16_t>(i + 1))});
    return folderBytes(9049, 1, topics, header);
}

std::vector<QString> actionTexts(const QMenu* menu) {
    std::vector<QString> texts;
    for (const QAction* a : menu->actions())
        texts.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

class ZestMenuInEditors : public FolderWindowFixture {
protected:
    fs::path menuFile() const { return configDir() / "QXMENUR.QXN"; }
    void writeMenu(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::ofstream(menuFile(), std::ios::binary | std::ios::trunc) << menuBytes(entries);
    }
    app::TextFileEditor* openEditor(std::string_view bytes) {
        auto* editor = frame().openTextEditor(file("page.txt", bytes));
        if (editor)
            editor->editor()->setFocus();
        QApplication::processEvents();
        return editor;
    }
    // When the ZestMenu pops up: keeps its columns' texts and chooses `id`
    // (0 closes it without a choice).
    void whenShown(int id) {
        m_shown = false;
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [this, poll, id] {
            auto* popup = qobject_cast<app::ZestMenuPopup*>(QApplication::activePopupWidget());
            if (!popup || !popup->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            m_shown = true;
            m_columns.clear();
            for (const QMenu* column : popup->columns())
                m_columns.push_back(actionTexts(column));
            id ? popup->choose(id) : popup->hide();
        });
        poll->start(5);
    }
    static std::string text(app::TextFileEditor* e) { return e->buffer().text(); }
    // The pasted text is left unsaved when the program closes.
    void discardAtClose() { m_messages.expect(msg::FileChangedSave, platform::ResultNo); }

    bool m_shown = false;
    std::vector<std::vector<QString>> m_columns;
};

constexpr int kItem = zestmenu::kFirstItemCommand;

} // namespace

TEST_F(ZestMenuInEditors, TwentyItemsStandInTwoColumnsAfterTheEditingSubmenu) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= 20; ++i)
        entries.emplace_back("Item " + std::to_string(i), "text " + std::to_string(i));
    writeMenu(entries);
    startFrame();
    app::TextFileEditor* editor = openEditor("");
    ASSERT_NE(editor, nullptr);
    whenShown(kItem + 19);
    QTest::keyClick(editor->editor(), Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(m_shown);
    ASSERT_EQ(m_columns.size(), 2u);
    ASSERT_EQ(m_columns[0].size(), 17u); // Edit..., separator, 14 items, ZestMenu...
    EXPECT_EQ(m_columns[0][0], QStringLiteral("&Edit..."));
    EXPECT_EQ(m_columns[0][1], QStringLiteral("-"));
    EXPECT_EQ(m_columns[0][2], QStringLiteral("Item 1"));
    EXPECT_EQ(m_columns[0][15], QStringLiteral("Item 14"));
    EXPECT_EQ(m_columns[0][16], QStringLiteral("&ZestMenu..."));
    ASSERT_EQ(m_columns[1].size(), 6u);
    EXPECT_EQ(m_columns[1][0], QStringLiteral("Item 15"));
    EXPECT_EQ(text(editor), "text 20");
    discardAtClose();
}

TEST_F(ZestMenuInEditors, SelectedTextGoesBetweenTheTagsAndWithoutOneTheCaretDoes) {
    writeMenu({{"Bold", "<b>%SELTEXT%</b>"}, {"100%", "100% sure%CARET%!"}});
    startFrame();
    app::TextFileEditor* editor = openEditor("say hello now");
    ASSERT_NE(editor, nullptr);
    editing::ITextBuffer& buffer = editor->buffer();
    buffer.setSelection(4, 9); // "hello"
    whenShown(kItem);
    frame().runCommand(cmd::ZestMenu);
    EXPECT_EQ(text(editor), "say <b>hello</b> now");
    EXPECT_EQ(buffer.caret(), 16u); // after the closing tag
    EXPECT_EQ(buffer.selectionStart(), buffer.selectionEnd());

    // Nothing selected: the tags alone, the caret between them.
    buffer.setSelection(0, 0);
    whenShown(kItem);
    frame().runCommand(cmd::ZestMenu);
    EXPECT_EQ(text(editor), "<b></b>say <b>hello</b> now");
    EXPECT_EQ(buffer.caret(), 3u);
    // One Undo takes the whole paste away.
    frame().runCommand(cmd::Undo);
    EXPECT_EQ(text(editor), "say <b>hello</b> now");

    // A percent sign that starts no placeholder is pasted as it is.
    buffer.setSelection(0, 0);
    whenShown(kItem + 1);
    frame().runCommand(cmd::ZestMenu);
    EXPECT_EQ(text(editor), "100% sure!say <b>hello</b> now");
    EXPECT_EQ(buffer.caret(), 9u);
    discardAtClose();
}

TEST_F(ZestMenuInEditors, ARightClickShowsItAndShiftRightClickLeavesTheEditorsOwnMenu) {
    writeMenu({{"Word", "word"}});
    startFrame();
    app::TextFileEditor* editor = openEditor("");
    ASSERT_NE(editor, nullptr);
    QWidget* view = editor->editor()->viewport();
    whenShown(kItem);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view, &click);
    EXPECT_TRUE(m_shown);
    EXPECT_EQ(text(editor), "word");

    // With Shift the editor's own context menu comes instead.
    m_shown = false;
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QContextMenuEvent shifted(QContextMenuEvent::Mouse, QPoint(5, 5),
                              view->mapToGlobal(QPoint(5, 5)), Qt::ShiftModifier);
    QApplication::sendEvent(view, &shifted);
    EXPECT_FALSE(m_shown);
    discardAtClose();
}

TEST_F(ZestMenuInEditors, AnEmptySubmenuIsSaidAndTheFileOpensAtItsTopic) {
    writeMenu({{"A", "a"}, {"%STARTPOPUP% Empty", ""}, {"%ENDPOPUP% Empty", ""}});
    startFrame();
    app::TextFileEditor* editor = openEditor("");
    ASSERT_NE(editor, nullptr);
    ScriptedMessages script;
    script.expect(msg::ZestMenuMisplaced);
    frame().runCommand(cmd::ZestMenu);
    EXPECT_TRUE(script.allMet());
    const QList<app::FolderWindow*> folders = folderWindows();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders[0]->folder().path(), menuFile());
    EXPECT_EQ(shownSelection(folders[0]), (std::vector<int>{3}));
    // Open for editing now: said, and only the management submenu is there.
    ScriptedMessages again;
    again.expect(msg::ZestMenuInUse);
    ASSERT_NE(frame().zestMenu(), nullptr);
    const zestmenu::ZestMenuTree* tree = frame().zestMenu()->menu().prepare();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->top.size(), 1u);
}

TEST_F(ZestMenuInEditors, AChangedFileIsReadAgainAtTheNextShow) {
    writeMenu({{"Old", "old"}});
    startFrame();
    app::TextFileEditor* editor = openEditor("");
    ASSERT_NE(editor, nullptr);
    whenShown(0);
    frame().runCommand(cmd::ZestMenu);
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_columns[0][2], QStringLiteral("Old"));

    writeMenu({{"New", "new"}, {"Newer", "newer"}});
    fs::last_write_time(menuFile(), fs::last_write_time(menuFile()) + std::chrono::seconds(5));
    whenShown(kItem + 1);
    frame().runCommand(cmd::ZestMenu);
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_columns[0][2], QStringLiteral("New"));
    EXPECT_EQ(text(editor), "newer");
    discardAtClose();
}

TEST_F(ZestMenuInEditors, AMessageItemShowsItsTextInTheViewerInsteadOfPasting) {
    writeMenu({{"About", "%qxmShowMessage% Hello from the menu"}});
    startFrame();
    app::TextFileEditor* editor = openEditor("kept");
    ASSERT_NE(editor, nullptr);
    QString shown;
    whenShown(kItem);
    QTimer::singleShot(0, [&shown] {
        whenModal([&shown](QWidget* modal) {
            if (auto* edit = modal->findChild<QPlainTextEdit*>())
                shown = edit->toPlainText();
            modal->close();
        });
    });
    frame().runCommand(cmd::ZestMenu);
    EXPECT_EQ(shown, QStringLiteral("Hello from the menu"));
    EXPECT_EQ(text(editor), "kept");
}

TEST_F(ZestMenuInEditors, WithoutAnyFileTheFallBackIsSaid) {
    // The build tree's default menu is the program's fall-back: the data
    // directory is pointed somewhere without one.
    qputenv("TOPICRAFT_DATA_DIR", QByteArray::fromStdString(m_files.path().string()));
    startFrame();
    qunsetenv("TOPICRAFT_DATA_DIR");
    app::TextFileEditor* editor = openEditor("");
    ASSERT_NE(editor, nullptr);
    ScriptedMessages script;
    script.expect(msg::ZestMenuFallbackFailed);
    frame().runCommand(cmd::ZestMenu);
    EXPECT_TRUE(script.allMet());
}
