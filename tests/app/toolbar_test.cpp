// The tool bar: where its buttons stand and what a point hits, which
// buttons the current menu enables, the mouse with its status texts and
// commands, and showing and hiding the bars from the Options menu.
#include "app/editors/textfileeditor.h"
#include "app/toolbar/menucommands.h"
#include "app/toolbar/toolbarlayout.h"
#include "app/toolbar/ttoolbar.h"
#include "appfixture.h"
#include "resources/commandids.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <map>

namespace topicraft::testing {
namespace {

using app::ToolBarLayout;

TEST(ToolBarLayout, PointsHitButtonsUpToTheRowAndSeparatorEdges) {
    const ToolBarLayout bar;
    ASSERT_EQ(bar.count(), 39);
    struct {
        int x, y, pos;
    } cases[] = {
        {8, 4, -1},    // above the first row
        {8, 5, 0},     // its top edge
        {7, 10, -1},   // left of the first button
        {30, 10, 0},   // the last column before the next button
        {31, 10, 1},   // neighbours share a border: the next one begins
        {168, 10, 6},  // last column of position 6
        {169, 10, -1}, // the 12-pixel separator after it
        {180, 10, -1}, // its last column
        {181, 10, 8},  // the button after the separator
        {8, 30, 0},    // between the rows still counts as the first
        {8, 31, 19},   // top of the second row
        {30, 52, 19},  // its last line
        {8, 53, -1},   // below the second row
        {31, 40, -1},  // the separator at position 20
        {43, 40, 21},  // first button after it
        {700, 10, -1}, // right of the first row's last button
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar.hitTest(c.x, c.y), c.pos) << c.x << "," << c.y;

    // Drawing uses the same arithmetic; the last row ends with Exit.
    EXPECT_EQ(bar.buttonRect(8), (ToolBarLayout::Rect{181, 5, 24, 22}));
    EXPECT_EQ(bar.buttonRect(38), (ToolBarLayout::Rect{8 + 15 * 23 + 4 * 12, 31, 24, 22}));
    EXPECT_FALSE(bar.buttonRect(7));
    EXPECT_EQ(bar.buttons()[38].command, cmd::Exit);
    EXPECT_EQ(bar.position(cmd::GeneralDesktopOptions), 11);
}

TEST(ToolBarLayout, HiddenButtonsTakeNoRoom) {
    ToolBarLayout bar;
    ASSERT_TRUE(bar.setState(1, ToolBarLayout::kHidden, true));
    EXPECT_FALSE(bar.buttonRect(1));
    EXPECT_EQ(bar.hitTest(31, 10), 2);
    EXPECT_EQ(bar.buttonRect(2)->x, 31);
    // Only the row of the hidden button moves.
    EXPECT_EQ(bar.hitTest(31, 40), -1);
    EXPECT_FALSE(bar.setState(7, ToolBarLayout::kHidden, true)); // a separator is no button
}

TEST(ToolBarLayout, EnabledExactlyWhenTheMenuHoldsAnEnabledItem) {
    ToolBarLayout bar;
    std::map<int, bool> menu = {{cmd::NewFolder, true}, {cmd::SaveAll, false}, {cmd::Cut, false}};
    auto state = [&menu](int id) -> std::optional<bool> {
        auto it = menu.find(id);
        return it == menu.end() ? std::nullopt : std::optional<bool>(it->second);
    };
    EXPECT_TRUE(bar.refresh(state));
    auto enabled = [&bar](int command) {
        return bar.hasState(bar.position(command), ToolBarLayout::kEnabled);
    };
    EXPECT_TRUE(enabled(cmd::NewFolder));
    EXPECT_FALSE(enabled(cmd::SaveAll)); // grayed item
    EXPECT_FALSE(enabled(cmd::Exit));    // not on the menu
    // The clipboard buttons follow the Cut item's presence, grayed or not.
    EXPECT_TRUE(enabled(cmd::Cut) && enabled(cmd::Copy) && enabled(cmd::Paste));
    EXPECT_FALSE(bar.refresh(state)); // nothing changed
    menu.erase(cmd::Cut);
    EXPECT_TRUE(bar.refresh(state));
    EXPECT_FALSE(enabled(cmd::Cut) || enabled(cmd::Copy) || enabled(cmd::Paste));
}

TEST(MenuCommands, MenuTextHasTheAcceleratorAfterATab) {
    const app::MenuCommands menu(app::CommandTable::program().menu("TEXTVIEWMENU"));
    EXPECT_EQ(menu.menuText(cmd::Cut), "Cu&t\tCtrl+X");
    EXPECT_EQ(menu.menuText(cmd::NewFolder), "&New ZestFolder\tCtrl+N"); // from a submenu
    EXPECT_EQ(menu.menuText(cmd::SaveAll), "Save A&ll");
    EXPECT_FALSE(menu.contains(cmd::AddTopic));
    EXPECT_EQ(menu.menuText(cmd::AddTopic), "");
}

TEST(MenuCommands, LabelsReadWithoutTheirAccessKeyMarks) {
    const struct {
        const char* label;
        const char* shown;
    } cases[] = {
        {"&New Text File", "New Text File"},
        {"Cu&t\tCtrl+X", "Cut\tCtrl+X"},
        {"Save A&ll", "Save All"},
        {"Q && A", "Q & A"},
        {"&&&Both", "&Both"},
        {"trailing&", "trailing"},
        {"none", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::MenuCommands::withoutAccessKeys(c.label), c.shown) << c.label;
}

class ToolBar : public AppFixture {
protected:
    app::TToolBar& bar() {
        app::TToolBar* b = frame().toolBar();
        EXPECT_TRUE(b);
        return *b;
    }
    bool enabled(int command) {
        const auto& layout = bar().layout();
        return layout.hasState(layout.position(command), ToolBarLayout::kEnabled);
    }
    QPoint centre(int command) {
        const auto r = bar().layout().buttonRect(bar().layout().position(command));
        return {r->x + r->width / 2, r->y + r->height / 2};
    }
    std::string status() { return frame().statusBar()->currentMessage().toStdString(); }
};

TEST_F(ToolBar, ButtonsFollowTheCurrentMenu) {
    auto& f = startFrame();
    ASSERT_TRUE(f.toolBar());
    // The frame's own menu: no folder or editor commands.
    EXPECT_TRUE(enabled(cmd::NewFolder) && enabled(cmd::NewTextFile) &&
                enabled(cmd::GeneralDesktopOptions) && enabled(cmd::Exit));
    EXPECT_FALSE(enabled(cmd::AddTopic) || enabled(cmd::SaveFile) || enabled(cmd::Cut) ||
                 enabled(cmd::Find) || enabled(cmd::CloseAllTopics));
    EXPECT_FALSE(enabled(cmd::GoBackOnJumpChain)); // on the menu, but grayed

    ASSERT_TRUE(f.newTextEditor());
    EXPECT_TRUE(enabled(cmd::SaveFile) && enabled(cmd::Cut) && enabled(cmd::Copy) &&
                enabled(cmd::Paste) && enabled(cmd::NewFolder));
    EXPECT_FALSE(enabled(cmd::AddTopic));

    f.runCommand(cmd::CloseAllWindows);
    QApplication::processEvents();
    EXPECT_FALSE(enabled(cmd::SaveFile) || enabled(cmd::Cut));
}

TEST_F(ToolBar, MouseShowsStatusTextsAndSendsTheCommandOnRelease) {
    auto& f = startFrame();
    f.showNormal();
    f.resize(800, 600);
    QApplication::processEvents();
    app::TToolBar& b = bar();

    QTest::mouseMove(&b, centre(cmd::NewTextFile));
    EXPECT_EQ(status(), "Create a new text file");
    QTest::mouseMove(&b, QPoint(174, 10)); // the separator
    EXPECT_EQ(status(), "");

    // Held down: the menu's text; dragged off: an empty line and no command.
    QTest::mousePress(&b, Qt::LeftButton, {}, centre(cmd::NewTextFile));
    EXPECT_EQ(status(), "Same as menu selection \"New Text File\"");
    const int pos = b.layout().position(cmd::NewTextFile);
    EXPECT_TRUE(b.layout().hasState(pos, ToolBarLayout::kPressed));
    QTest::mouseMove(&b, QPoint(8, 45));
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(b.layout().hasState(pos, ToolBarLayout::kPressed));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(8, 45));
    QApplication::processEvents();
    EXPECT_EQ(b.captured(), -1);
    EXPECT_TRUE(f.documentWindows().isEmpty());

    // Pressed and released on the button: the command runs.
    QTest::mousePress(&b, Qt::LeftButton, {}, centre(cmd::NewTextFile));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, centre(cmd::NewTextFile));
    QApplication::processEvents();
    EXPECT_EQ(f.documentWindows(app::ChildKind::TextEditor).size(), 1);
    EXPECT_FALSE(b.layout().hasState(pos, ToolBarLayout::kPressed));

    // The accelerator shows after a tab, as in the menu; the access key's
    // mark does not show.
    QTest::mousePress(&b, Qt::LeftButton, {}, centre(cmd::Cut));
    EXPECT_EQ(status(), "Same as menu selection \"Cut\tCtrl+X\"");
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(8, 2));

    // A grayed button takes no press.
    QTest::mousePress(&b, Qt::LeftButton, {}, centre(cmd::AddTopic));
    EXPECT_EQ(b.captured(), -1);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, centre(cmd::AddTopic));
    for (auto* child : f.documentWindows())
        static_cast<app::TextFileEditor*>(child)->setModified(false);
}

TEST_F(ToolBar, ButtonsTellWhatTheyDoInTheirTips) {
    auto& f = startFrame();
    f.showNormal();
    f.resize(800, 600);
    QApplication::processEvents();
    app::TToolBar& b = bar();
    const struct {
        int command;
        const char* tip;
    } cases[] = {
        {cmd::NewFolder, "Create a new ZestFolder"},
        {cmd::AddTopic, "Create a new topic"}, // grayed buttons too
        {cmd::Exit, "Exit the program"},
    };
    // Between buttons there is nothing to tell.
    const QPoint gap(174, 10);
    QHelpEvent between(QEvent::ToolTip, gap, b.mapToGlobal(gap));
    QApplication::sendEvent(&b, &between);
    EXPECT_TRUE(QToolTip::text().isEmpty());
    for (const auto& c : cases) {
        const QPoint at = centre(c.command);
        QHelpEvent help(QEvent::ToolTip, at, b.mapToGlobal(at));
        QApplication::sendEvent(&b, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), c.tip);
    }
    QToolTip::hideText();
}

TEST_F(ToolBar, MenuChecksShowAndHideTheBars) {
    auto& f = startFrame();
    f.showNormal();
    f.resize(800, 600);
    QApplication::processEvents();
    QMenu* options = nullptr;
    for (QMenu* m : f.currentMenus())
        if (m->title() == QLatin1String("&Options"))
            options = m;
    ASSERT_TRUE(options);
    auto checked = [&](int id) {
        f.refreshMenuStates(options);
        for (QAction* a : options->actions())
            if (a->data().toInt() == id)
                return a->isCheckable() && a->isChecked();
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    auto clientTop = [&] {
        QApplication::processEvents();
        return f.mdiArea()->y();
    };
    EXPECT_TRUE(checked(cmd::ToolBar) && checked(cmd::StatusBar));
    EXPECT_TRUE(f.toolBar()->isVisible());
    EXPECT_EQ(clientTop(), ToolBarLayout::kHeight);

    f.runCommand(cmd::ToolBar);
    EXPECT_FALSE(checked(cmd::ToolBar));
    EXPECT_TRUE(f.preferences().general.toolBarHidden);
    EXPECT_FALSE(f.toolBar()->isVisible());
    EXPECT_EQ(clientTop(), 0);

    f.runCommand(cmd::StatusBar);
    EXPECT_FALSE(checked(cmd::StatusBar));
    EXPECT_FALSE(f.statusBar()->isVisible());

    f.runCommand(cmd::ToolBar);
    f.runCommand(cmd::StatusBar);
    EXPECT_TRUE(checked(cmd::ToolBar) && checked(cmd::StatusBar));
    EXPECT_TRUE(f.toolBar()->isVisible() && f.statusBar()->isVisible());
    EXPECT_EQ(clientTop(), ToolBarLayout::kHeight);
}

} // namespace
} // namespace topicraft::testing
