// The topic drag through real mouse events on the list: where it starts,
// the press that keeps a multiple selection, the cursors and status text over
// other windows, Shift and Ctrl during the drag, autoscroll, and the drops on
// another folder's list, on a topic editor and on a sorted list.
#include "app/editors/qzmdichild.h"
#include "app/editors/topiclistitemmodel.h"
#include "appfixture.h"
#include "core/base/stringtable.h"
#include "topiclisthost.h"

#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace topicraft::testing {
namespace {

using app::DragCursor;
using app::TopicListView;

// The helpers send their events straight to the list that got the press, whatever widget lies
// under the point, as the mouse grab of a held button does. A test adds its panes first and shows
// the host next, because row points and global positions need a finished layout.
class TopicDrag : public AppFixture {
protected:
    // A move with the left button held, as the window system sends it to the
    // list that got the press, at a point given in `over`'s coordinates.
    static void moveTo(TopicListView& list, QWidget* over, QPoint at,
                       Qt::KeyboardModifiers mods = {}) {
        // The point goes through global coordinates into the pressed list's viewport, so over
        // another window the local position can be negative or larger than the viewport.
        QWidget* vp = list.viewport();
        const QPoint global = over->mapToGlobal(at);
        // A move names no button as its cause; the held left button stands in the buttons
        // argument, which tells a drag from a plain hover.
        QMouseEvent move(QEvent::MouseMove, vp->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, mods);
        QApplication::sendEvent(vp, &move);
    }
    // Here the point is in the list's own viewport coordinates, since a press belongs to the
    // widget it hits; moveTo and release map theirs from another widget.
    static void press(TopicListView& list, QPoint at, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(list.viewport(), Qt::LeftButton, mods, at);
    }
    static void release(TopicListView& list, QWidget* over, QPoint at,
                        Qt::KeyboardModifiers mods = {}) {
        QWidget* vp = list.viewport();
        // mouseRelease wants a position local to the widget it is given, so the point over the
        // other window is mapped back to the list that holds the mouse.
        QTest::mouseRelease(vp, Qt::LeftButton, mods, vp->mapFromGlobal(over->mapToGlobal(at)));
    }
    // A modifier key's own event, with the modifiers held after it.
    static void modifierKey(TopicListView& list, QEvent::Type type, Qt::Key key,
                            Qt::KeyboardModifiers after) {
        // Key events go to the list itself and not to its viewport, as they would with the
        // keyboard focus there.
        QKeyEvent event(type, key, after);
        QApplication::sendEvent(&list, &event);
    }
    // Replaces the selection in the folder's list, not in the view; an empty list of rows just
    // clears it. Tests whose rows sit in a vector call it with {} and add the rows in a loop.
    static void select(FolderPane& pane, std::initializer_list<int> rows) {
        pane.folder().list().clearSelection();
        for (int row : rows)
            pane.folder().list().setSelected(row, true);
    }

    PaneHost m_host;
};

// A move must exceed 20 pixels sideways or 10 pixels up or down, and each axis counts alone: (21,
// 0) drags, while (20, 10) sits on both limits and does not.
TEST_F(TopicDrag, StartsOnlyBeyondTheDistanceFromThePress) {
    FolderPane& pane = m_host.addPane(numberedNames(10), true);
    m_host.showAt();
    struct {
        QPoint by;
        bool drags;
    } cases[] = {
        {{20, 0}, false}, {{21, 0}, true}, {{-20, 0}, false}, {{-21, 0}, true},
        {{0, 10}, false}, {{0, 11}, true}, {{0, -10}, false}, {{20, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x()) + "," + std::to_string(c.by.y()));
        select(pane, {4});
        // The offsets are counted from the row's centre, which is also the exact point of the
        // press, so c.by is the distance the list sees.
        const QPoint start = pane.rowPoint(4);
        press(pane.list(), start);
        // Row 4 was selected before the press, which is what makes the list track the mouse.
        // Without tracking, the cases that expect no drag would pass for the wrong reason.
        ASSERT_TRUE(pane.list().tracking());
        moveTo(pane.list(), pane.list().viewport(), start + c.by);
        EXPECT_EQ(pane.list().dragging(), c.drags);
        // One selected topic gives the single note; below the distance the list must not have
        // touched the cursor yet.
        EXPECT_EQ(pane.list().dragCursor(), c.drags ? DragCursor::Note : DragCursor::None);
        // Back over its own row the drop does nothing.
        release(pane.list(), pane.list().viewport(), start);
        EXPECT_FALSE(pane.list().dragging());
        // The override cursor belongs to the whole application, so one left over from a drag would
        // spoil the next case.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Covers three kinds of press: with nothing selected, on a row of a multiple selection, and on a
// row outside the selection. Only a press on a row that is already selected can lead to a drag.
TEST_F(TopicDrag, APressIntoAMultipleSelectionKeepsItUntilTheRelease) {
    FolderPane& pane = m_host.addPane(numberedNames(10), true);
    m_host.showAt();
    // Nothing selected: the press only selects, a drag needs a second press.
    pane.folder().list().clearSelection();
    press(pane.list(), pane.rowPoint(2));
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T2"});
    EXPECT_FALSE(pane.list().tracking());
    // Four rows down is well beyond the drag distance, so only the missing tracking keeps this
    // move from starting a drag.
    moveTo(pane.list(), pane.list().viewport(), pane.rowPoint(6));
    EXPECT_FALSE(pane.list().dragging());
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T2"}) << "no drag-select";
    release(pane.list(), pane.list().viewport(), pane.rowPoint(6));

    select(pane, {1, 3, 7});
    // The press alone can't tell a click from a drag of all three topics, so the selection has to
    // stay {1, 3, 7}. The release without a move settles it as a click and narrows the selection
    // to row 3.
    press(pane.list(), pane.rowPoint(3));
    EXPECT_EQ(pane.selectedNames(), (std::vector<std::string>{"T1", "T3", "T7"}));
    EXPECT_TRUE(pane.list().tracking());
    release(pane.list(), pane.list().viewport(), pane.rowPoint(3));
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T3"});

    // A press outside the selection selects on the press.
    select(pane, {1, 3});
    // Row 5 is not in {1, 3}, so there is no group to keep for a drag and the selection changes
    // before the release.
    press(pane.list(), pane.rowPoint(5));
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T5"});
    release(pane.list(), pane.list().viewport(), pane.rowPoint(5));
}

// Each case goes from the own list to the target, back, and to the target again before the drop,
// so the cursor and the status text are checked on entering and on leaving.
TEST_F(TopicDrag, FeedbackAndDropFollowTheWindowUnderThePointerAndTheKeys) {
    FolderPane& source = m_host.addPane(numberedNames(10), true);
    FolderPane& target = m_host.addPane({"Other"}, true);
    m_host.showAt();
    // The same text is expected with Shift or Ctrl held; the keys show in the cursor and in the
    // drop's flags, not in the status line.
    const std::string copyText(StringTable::text(msg::DropHereToCopy));
    // Shift stands for move and Ctrl for link, and with neither key both flags are false. The
    // flags are independent but the cursor shows one state: with Ctrl and Shift the drop has move
    // and link set, while the cursor is Link for one topic or several.
    struct {
        std::vector<int> rows;
        Qt::KeyboardModifiers mods;
        DragCursor overList;
        bool move, link;
    } cases[] = {
        {{4}, {}, DragCursor::NotP, false, false},
        {{4, 6}, {}, DragCursor::MultNotP, false, false},
        {{4}, Qt::ShiftModifier, DragCursor::Note, true, false},
        {{4, 6}, Qt::ShiftModifier, DragCursor::MultNote, true, false},
        {{4}, Qt::ControlModifier, DragCursor::Link, false, true},
        {{4, 6}, Qt::ControlModifier | Qt::ShiftModifier, DragCursor::Link, true, true},
    };
    for (const auto& c : cases) {
        // The row count is added to the modifier bits, which leave the low digits free, so the six
        // cases print six different numbers.
        SCOPED_TRACE(static_cast<int>(c.mods) + static_cast<int>(c.rows.size()));
        // Made anew for each case, so the status texts looked at below come from this drag.
        ScriptedMessages script;
        select(source, {});
        for (int row : c.rows)
            source.folder().list().setSelected(row, true);
        press(source.list(), source.rowPoint(4));
        // 30 pixels to the right passes the limit of 20 and stays in row 4, so the drag starts
        // over its own list.
        moveTo(source.list(), source.list().viewport(), source.rowPoint(4) + QPoint(30, 0));
        // Over the own list the cursor depends on the number of topics alone.
        const DragCursor own = c.rows.size() > 1 ? DragCursor::MultNote : DragCursor::Note;
        EXPECT_EQ(source.list().dragCursor(), own);
        moveTo(source.list(), target.list().viewport(), QPoint(20, 10), c.mods);
        EXPECT_EQ(source.list().dragCursor(), c.overList);
        // Asserted, not just expected, because back() on an empty vector is undefined.
        ASSERT_FALSE(script.statusTexts().empty());
        EXPECT_EQ(script.statusTexts().back(), copyText);
        // Back over the own list: the plain drag cursor and no status text.
        moveTo(source.list(), source.list().viewport(), source.rowPoint(1), c.mods);
        // The keys are still held on this move, yet the own cursor is expected: Shift and Ctrl
        // change it only over another topic list.
        EXPECT_EQ(source.list().dragCursor(), own);
        EXPECT_EQ(script.statusTexts().back(), "");
        // The pointer has to go out again, since the drop goes to the window under it at the
        // release.
        moveTo(source.list(), target.list().viewport(), QPoint(20, 10), c.mods);
        release(source.list(), target.list().viewport(), QPoint(20, 10), c.mods);
        // FolderPane fills m_drops from its list's topicsDroppedHere signal, so exactly one entry
        // means one signal for one release.
        ASSERT_EQ(target.m_drops.size(), 1u);
        EXPECT_EQ(target.m_drops[0].source, &source.list());
        EXPECT_EQ(target.m_drops[0].move, c.move);
        EXPECT_EQ(target.m_drops[0].link, c.link);
        EXPECT_EQ(script.statusTexts().back(), "");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The drop carries a pointer to the source list, so the selection there must outlast the
        // release.
        EXPECT_EQ(source.folder().list().selectedRows(), c.rows) << "the receiver reads them";
        // Both panes serve all cases; without this the next case would find two drops and stop at
        // the size check.
        target.m_drops.clear();
    }
}

// The pointer stays over the target while the keys change, so no mouse move helps the cursor
// along. It goes from NotP to Note with Shift, to Link with Ctrl added, and back the same way.
TEST_F(TopicDrag, ShiftAndCtrlDuringTheDragChangeTheCursorAtOnce) {
    FolderPane& source = m_host.addPane(numberedNames(10), true);
    FolderPane& target = m_host.addPane({"Other"}, true);
    m_host.showAt();
    ScriptedMessages script;
    select(source, {2});
    press(source.list(), source.rowPoint(2));
    moveTo(source.list(), target.list().viewport(), QPoint(20, 10));
    EXPECT_EQ(source.list().dragCursor(), DragCursor::NotP);
    // Some window systems count the key itself as held in its event, some
    // do not: the cursor must follow either way.
    modifierKey(source.list(), QEvent::KeyPress, Qt::Key_Shift, {});
    EXPECT_EQ(source.list().dragCursor(), DragCursor::Note);
    // Here the event counts Ctrl as held, while the Shift press above came without its own
    // modifier.
    modifierKey(source.list(), QEvent::KeyPress, Qt::Key_Control,
                Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(source.list().dragCursor(), DragCursor::Link);
    // The release of Ctrl still lists Ctrl. The list has to go by the key that went up, or the
    // cursor would stay at Link.
    modifierKey(source.list(), QEvent::KeyRelease, Qt::Key_Control,
                Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(source.list().dragCursor(), DragCursor::Note);
    modifierKey(source.list(), QEvent::KeyRelease, Qt::Key_Shift, {});
    EXPECT_EQ(source.list().dragCursor(), DragCursor::NotP);
    release(source.list(), target.list().viewport(), QPoint(20, 10));
    ASSERT_EQ(target.m_drops.size(), 1u);
    // With both keys up again the drop is a copy; nothing of the earlier Shift may stick.
    EXPECT_FALSE(target.m_drops[0].move);
}

TEST_F(TopicDrag, ADropOnAnEditorsTextReachesTheEditor) {
    FolderPane& source = m_host.addPane(numberedNames(4), true);
    EditorPane& editor = m_host.addEditor();
    m_host.showAt();
    select(source, {1, 2});
    press(source.list(), source.rowPoint(1));
    // The pointer is over the text's viewport, while the drop target is the EditorPane around it,
    // so the drop has to find the pane from a widget deep inside it.
    QWidget* text = editor.text()->viewport();
    moveTo(source.list(), text, QPoint(30, 30));
    // An editor is no topic list: the plain drag cursor.
    EXPECT_EQ(source.list().dragCursor(), DragCursor::MultNote);
    // Shift comes only with the release, after a move without it. The drop's move flag must follow
    // the keys held at the release, not those of the last move.
    release(source.list(), text, QPoint(30, 30), Qt::ShiftModifier);
    ASSERT_EQ(editor.m_drops.size(), 1u);
    EXPECT_EQ(editor.m_drops[0].source, &source.list());
    EXPECT_TRUE(editor.m_drops[0].move);
}

// The target pane is there only to show that none of these drops goes astray to another list.
TEST_F(TopicDrag, ADropOutsideTheFrameOrOnTheOwnWindowDoesNothing) {
    FolderPane& source = m_host.addPane(numberedNames(4), true);
    FolderPane& target = m_host.addPane({"Other"}, true);
    m_host.showAt();
    // A second top-level window of the same program that takes no topics. It must be exposed
    // before the drag, so that it can be found under the pointer.
    QWidget elsewhere;
    elsewhere.setGeometry(0, 600, 200, 100);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    // Note means a window of this program, Arrow none at all. The host starts at (0, 0), so its
    // point (10, 700) is just below `elsewhere`, which covers y from 600 to 699. The last point
    // lies in the 60 pixels that the pane keeps free under its list; it needs the pane's final
    // height, so the table is built after showAt.
    struct {
        QWidget* over;
        QPoint at;
        DragCursor cursor;
    } cases[] = {
        {&elsewhere, {50, 50}, DragCursor::Note},
        // Nothing of this program under the pointer.
        {&m_host, {10, 700}, DragCursor::Arrow},
        // The folder window beside the list (sorted lists do not autoscroll).
        {&source, {5, source.height() - 5}, DragCursor::Note},
    };
    source.folder().list().setUserOrder(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cursor));
        select(source, {1});
        press(source.list(), source.rowPoint(1));
        moveTo(source.list(), c.over, c.at);
        EXPECT_EQ(source.list().dragCursor(), c.cursor);
        release(source.list(), c.over, c.at);
        EXPECT_FALSE(source.list().dragging());
    }
    EXPECT_TRUE(target.m_drops.empty());
    EXPECT_EQ(source.names(), (std::vector<std::string>{"T0", "T1", "T2", "T3"}));
}

// The block lands behind the target row when its first topic comes from above and before it when
// it comes from below. Rows {2, 5, 8} dropped on 6 give 0 1 3 4 6 2 5 8 7 9, rows {5, 6} dropped
// on 1 give 0 5 6 1 2 and so on. The topics of the block keep their order among themselves.
TEST_F(TopicDrag, DroppingOnARowMovesTheSelectedTopicsThere) {
    using Names = std::vector<std::string>;
    // Names without leading zeros match numberedNames(10), whose numbers all have one digit.
    auto named = [](std::initializer_list<int> numbers) {
        Names out;
        for (int n : numbers)
            out.push_back("T" + std::to_string(n));
        return out;
    };
    struct {
        std::vector<int> selected;
        int target;
        int answer; // 0: no question
        bool noConfirm;
        Names after;
    } cases[] = {
        {{2, 5, 8}, 6, platform::ResultYes, false, named({0, 1, 3, 4, 6, 2, 5, 8, 7, 9})},
        {{5, 6}, 1, platform::ResultYes, false, named({0, 5, 6, 1, 2, 3, 4, 7, 8, 9})},
        {{1, 3}, 7, platform::ResultYes, false, named({0, 2, 4, 5, 6, 7, 1, 3, 8, 9})},
        {{2, 5, 8}, 6, 0, true, named({0, 1, 3, 4, 6, 2, 5, 8, 7, 9})},
        // Any answer but Yes keeps the order.
        {{2, 5, 8}, 6, platform::ResultNo, false, numberedNames(10)},
        {{2, 5, 8}, 6, platform::ResultCancel, false, numberedNames(10)},
        // A drop on a selected row does nothing and asks nothing.
        {{2, 5, 8}, 5, 0, false, numberedNames(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " " + std::to_string(c.answer));
        // A new host for each case, as a move leaves the folder in another order and the rows in
        // the table count from the untouched one.
        PaneHost host;
        FolderPane& pane = host.addPane(numberedNames(10), true);
        // The list asks its context through noConfirmReorder(), which returns this member.
        pane.m_noConfirm = c.noConfirm;
        host.showAt();
        select(pane, {});
        for (int row : c.selected)
            pane.folder().list().setSelected(row, true);
        // Cleared after the setup, so that modified() below tells of the drop alone.
        pane.folder().setModified(false);
        const int from = c.selected.front();
        press(pane.list(), pane.rowPoint(from));
        // 12 pixels down is enough for the limit of 10 up or down. The drag is checked here,
        // before the way to the target, so a failure shows which step broke.
        moveTo(pane.list(), pane.list().viewport(), pane.rowPoint(from) + QPoint(0, 12));
        ASSERT_TRUE(pane.list().dragging());
        moveTo(pane.list(), pane.list().viewport(), pane.rowPoint(c.target));
        // The question comes up during the release, so its answer has to be in place before.
        ScriptedMessages script;
        if (c.answer)
            script.expect(msg::ConfirmMoveTopics, c.answer);
        release(pane.list(), pane.list().viewport(), pane.rowPoint(c.target));
        EXPECT_TRUE(script.allMet());
        if (c.answer) {
            ASSERT_EQ(script.recorded().size(), 1u);
            // The question quotes the name of the row dropped on, such as 'T6'. Before the move,
            // row numbers and name numbers are the same.
            EXPECT_NE(script.recorded()[0].text.find("'T" + std::to_string(c.target) + "'"),
                      std::string::npos);
            EXPECT_EQ(script.recorded()[0].caption, StringTable::text(msg::MoveTopicsTitle));
        }
        EXPECT_EQ(pane.names(), c.after);
        // A refused question and a drop on a selected row leave the order as it was, and then the
        // folder must not count as modified either.
        const bool moved = c.after != numberedNames(10);
        EXPECT_EQ(pane.folder().modified(), moved);
        // The moved block stays selected; the view shows the same rows.
        Names selected;
        // The selection holds on to topics, not row numbers: after the first case T2, T5 and T8
        // are at rows 5, 6 and 7 and still selected.
        for (int row : c.selected)
            selected.push_back("T" + std::to_string(row));
        EXPECT_EQ(pane.selectedNames(), selected);
        // The view's selection model is checked against the folder's list: the same count here and
        // every row found below mean the same set of rows.
        EXPECT_EQ(pane.list().selectionModel()->selectedRows().size(),
                  static_cast<qsizetype>(c.selected.size()));
        for (int row : pane.folder().list().selectedRows())
            EXPECT_TRUE(pane.list().selectionModel()->isSelected(pane.list().items().index(row)));
        // The user order is kept in the topics' order numbers.
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(pane.folder().list().at(row)->orderKeys()[0], row);
    }
}

TEST_F(TopicDrag, AListClosedMidDragLeavesNoCursorOrStatusText) {
    // On the heap, so that the window can go while the button is still held.
    auto* host = new PaneHost;
    FolderPane& source = host->addPane(numberedNames(4), true);
    FolderPane& target = host->addPane({"Other"}, true);
    host->showAt();
    ScriptedMessages script;
    select(source, {1});
    press(source.list(), source.rowPoint(1));
    moveTo(source.list(), target.list().viewport(), QPoint(20, 10));
    // Without a cursor set at this point, the check after the delete would prove nothing.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Takes both panes and their lists along, and no release ever follows. The references source
    // and target must not be used from here on.
    delete host;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_FALSE(script.statusTexts().empty());
    EXPECT_EQ(script.statusTexts().back(), "");
}

// A document window of the frame holding a folder's list beside a button;
// the window itself takes topics dropped on it.
class ListChild : public app::QzMDIChild, public app::ITopicDropTarget {
public:
    explicit ListChild(app::IDocumentHost& host)
        : QzMDIChild(app::ChildKind::FolderWindow, host),
          m_pane(new FolderPane(numberedNames(4), true)) {
        // One inner widget carries both the pane and the button, since setWidget takes a single
        // widget. The layout gives both of them this parent.
        auto* inside = new QWidget;
        auto* layout = new QVBoxLayout(inside);
        layout->addWidget(m_pane);
        m_button = new QPushButton(QStringLiteral("Top"), inside);
        layout->addWidget(m_button);
        setWidget(inside);
    }
    bool canClose() override { return true; }
    // These are drops on the window itself; drops on the list inside are recorded in
    // m_pane->m_drops.
    void topicsDropped(const app::TopicDrop& drop) override { m_drops.push_back(drop); }

    FolderPane* m_pane;
    QPushButton* m_button;
    std::vector<app::TopicDrop> m_drops;
};

// Checks that the list takes the MDI child as its folder window, and not one of the widgets in
// between, both for activation and for telling its own window from a foreign one.
TEST_F(TopicDrag, TheDocumentWindowAroundTheListIsItsFolderWindow) {
    startFrame();
    auto* first = new ListChild(frame());
    auto* second = new ListChild(frame());
    frame().mdiArea()->addSubWindow(first);
    frame().mdiArea()->addSubWindow(second);
    first->setGeometry(0, 0, 300, 300);
    // 20 pixels to the right of the first window, so neither covers a point that the drag uses in
    // the other.
    second->setGeometry(320, 0, 300, 300);
    first->show();
    second->show();
    // Lets the layouts settle before rowPoint and the button positions are read.
    QApplication::processEvents();
    TopicListView& list = first->m_pane->list();
    EXPECT_EQ(list.folderWindow(), first);

    // The first press into the list ends the window's fresh activation.
    first->setFreshlyActivated(true);
    select(*first->m_pane, {1});
    press(list, first->m_pane->rowPoint(1));
    EXPECT_FALSE(first->freshlyActivated());
    // A drop on another part of the own window does nothing...
    moveTo(list, first->m_button, QPoint(5, 5));
    // Makes sure there was a drag to drop, or the empty m_drops would say nothing about the own
    // window.
    ASSERT_TRUE(list.dragging());
    release(list, first->m_button, QPoint(5, 5));
    EXPECT_TRUE(first->m_drops.empty());
    // ...and on another folder window outside its list reaches that window.
    press(list, first->m_pane->rowPoint(1));
    moveTo(list, second->m_button, QPoint(5, 5));
    release(list, second->m_button, QPoint(5, 5));
    // The button takes no topics, so the drop must go to the ListChild around it.
    ASSERT_EQ(second->m_drops.size(), 1u);
    EXPECT_EQ(second->m_drops[0].source, &list);
    EXPECT_TRUE(first->m_drops.empty());
    closeFrame();
}

TEST_F(TopicDrag, ReorderingASortedListIsRefused) {
    FolderPane& pane = m_host.addPane(numberedNames(8), false);
    m_host.showAt();
    select(pane, {1});
    press(pane.list(), pane.rowPoint(1));
    moveTo(pane.list(), pane.list().viewport(), pane.rowPoint(5));
    ScriptedMessages script;
    // Queued before the release, as the message comes up there. It is a notice with no answer to
    // give, unlike the question for a list in user order.
    script.expect(msg::NoReorderSorted);
    release(pane.list(), pane.list().viewport(), pane.rowPoint(5));
    EXPECT_TRUE(script.allMet());
    EXPECT_EQ(pane.names(), numberedNames(8));
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T1"});
}

TEST_F(TopicDrag, BelowOrAboveTheListInsideItsWindowTheListScrolls) {
    FolderPane& pane = m_host.addPane(numberedNames(60), true);
    m_host.showAt();
    QScrollBar* bar = pane.list().verticalScrollBar();
    // The 60 rows must not fit into the window, or there would be nothing to scroll and the waits
    // below would time out.
    ASSERT_GT(bar->maximum(), 5);
    // Starting at row 20 leaves room to scroll both ways.
    pane.list().scrollTo(pane.list().items().index(20), QAbstractItemView::PositionAtTop);
    const int top = bar->value();
    pane.folder().list().selectOnly(21);
    press(pane.list(), pane.rowPoint(21));
    // In the pane's coordinates: 20 pixels under the list, inside the 60 pixel strip that
    // FolderPane leaves there.
    const QPoint below(10, pane.list().geometry().bottom() + 20);
    moveTo(pane.list(), &pane, below);
    EXPECT_TRUE(pane.list().autoscrolling());
    EXPECT_FALSE(pane.list().autoscrollUp());
    // No further mouse move is sent, so the list has to go on scrolling by itself while the wait
    // runs the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= top + 2, 3000);
    // Above the list's top edge, still inside the window, it scrolls back.
    moveTo(pane.list(), pane.list().viewport(), QPoint(10, -1));
    EXPECT_TRUE(pane.list().autoscrollUp());
    // Read after the direction has turned, so any smaller value later proves that the list scrolls
    // up.
    const int lowest = bar->value();
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() < lowest, 3000);
    // A point inside the list ends the scrolling at once, with the button still held.
    moveTo(pane.list(), pane.list().viewport(), QPoint(10, 10));
    EXPECT_FALSE(pane.list().autoscrolling());
    release(pane.list(), pane.list().viewport(), pane.rowPoint(bar->value()));
}

} // namespace
} // namespace topicraft::testing
