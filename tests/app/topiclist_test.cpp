// The topic list view through its real widgets: the note image each row
// state draws, the row geometry, names drawn as they are, selected rows
// inverted, the list font and its limits, horizontal scrolling, the keyboard
// rules, the right button, the adapter's notices and selection, and Select
// Topic Beginning With.
#include "app/editors/searchtopicdialog.h"
#include "app/editors/topiclistdelegate.h"
#include "app/editors/topiclistitemmodel.h"
#include "appfixture.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/qzassociation.h"
#include "core/folder/topicoperations.h"
#include "topiclisthost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace topicraft::testing {
namespace {

using app::NoteIcon;
using app::TopicListDelegate;
using app::TopicListView;

// GoogleTest builds a new fixture object for each test, so m_host and its panes start empty every
// time. The static helpers work on a grabbed picture of the list, while tests that loop over fresh
// lists make a local PaneHost instead of using m_host.
class TopicList : public AppFixture {
protected:
    // Pending layout and paint events are delivered first, otherwise the grab could show the list
    // as it was before the last change. The fixed pixel format lets the result be compared
    // directly with images a test paints itself.
    static QImage picture(TopicListView& list) {
        QApplication::processEvents();
        return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // visualRect answers in viewport coordinates. These are also the pixel coordinates of the
    // image from picture(), as long as the device pixel ratio is 1.
    static QRect rowRect(FolderPane& pane, int row) {
        return pane.list().visualRect(pane.list().items().index(row));
    }
    // Whether any pixel of `area` in `image` is darker than mid gray.
    static bool inked(const QImage& image, QRect area) {
        // QRect counts bottom() and right() as inside the rectangle, hence <= in both loops. An
        // empty area is never entered and gives false.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }
    // Tests one-pixel columns from the right until inked() finds a dark one. The result is an x in
    // the whole image, not relative to the area, and -1 when the area is blank. It only makes
    // sense for dark text on a light ground, so callers clear the selection first.
    static int rightmostInk(const QImage& image, QRect area) {
        for (int x = area.right(); x >= area.left(); --x)
            if (inked(image, QRect(x, area.top(), 1, area.height())))
                return x;
        return -1;
    }
    // The keys go to the list widget itself, whereas mouse events in these tests go to its
    // viewport.
    void key(FolderPane& pane, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(&pane.list(), k, mods);
    }

    PaneHost m_host;
};

// Each case puts a single topic into one state, then checks twice: the icon the model reports and
// the pixels that reach the screen.
TEST_F(TopicList, EachRowStateDrawsItsNote) {
    struct {
        const char* name;
        bool editorOpen;
        bool atLastPosition;
        bool storedRect;
        NoteIcon icon;
    } cases[] = {
        {"Plain topic", false, false, false, NoteIcon::Unopen},
        {"Plain topic", true, false, false, NoteIcon::Open},
        {"Plain topic", false, true, true, NoteIcon::Sized},
        {"Plain topic", true, true, true, NoteIcon::OpenSized},
        // A stored rectangle counts only when topics open where they were.
        {"Plain topic", true, false, true, NoteIcon::Open},
        {"Plain topic", false, true, false, NoteIcon::Unopen},
        {"~~JumpFile Link to a.txt", true, true, true, NoteIcon::Link},
        {"~~jumpqxn Link to b.qxn::t", false, false, false, NoteIcon::Link},
        {"~~JUMPTXT c", false, false, false, NoteIcon::Link},
        // Without the blank it is no link; a "~~" name shows no note at all.
        {"~~JumpFileX", true, false, false, NoteIcon::None},
        {"~~Comments", false, false, false, NoteIcon::None},
        {"~HelpAttributes", true, false, false, NoteIcon::Open},
        {"~Other", false, false, false, NoteIcon::Unopen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(c.icon)));
        // A host for each case keeps open editors and stored rectangles of one case out of the
        // next.
        PaneHost host;
        FolderPane& pane = host.addPane({c.name}, false);
        host.showAt(QRect(0, 0, 400, 200));
        folder::QzAssociation* topic = pane.folder().index().find(c.name);
        ASSERT_NE(topic, nullptr);
        if (c.storedRect)
            topic->value().record().setRect({10, 20, 300, 200});
        pane.m_atLastPosition = c.atLastPosition;
        if (c.editorOpen)
            pane.m_openEditors.insert(c.name);
        // The state was set by writing the pane's members and the topic's record directly, so the
        // list has to be told to look at this row again.
        pane.list().refreshTopicRow(c.name);
        EXPECT_EQ(pane.list().items().iconAt(0), c.icon);

        // What is on the screen: the note image at the row's corner, in the
        // size the geometry gives, or nothing but the background.
        pane.folder().list().clearSelection();
        // The selection had to go first: a selected row is drawn inverted and could never match
        // the plain Base background painted below.
        const QImage shown = picture(pane.list());
        const TopicListDelegate::Geometry g = pane.list().rows().geometry();
        const QRect area(rowRect(pane, 0).topLeft(), QSize(g.iconWidth, g.iconHeight));
        QImage expected(area.size(), QImage::Format_RGB32);
        expected.fill(pane.list().viewport()->palette().color(QPalette::Base));
        // For None the holder gives a null pixmap, so the expected image stays plain background.
        if (c.icon != NoteIcon::None) {
            QPainter painter(&expected);
            // The temporary Holder lives until the end of this statement, long enough for the
            // pixmap to be drawn.
            painter.drawPixmap(0, 0,
                               app::TopicListImages::Holder().images().note(c.icon, area.size()));
        }
        // The text may begin inside the icon's blank right part.
        const QRect iconOnly(0, 0, g.textLeft, area.height());
        // Only the columns left of the text are compared. With an icon 24 wide and text starting
        // at 20, these are columns 0 to 19, so the first letter cannot disturb the match.
        EXPECT_EQ(shown.copy(area).copy(iconOnly), expected.copy(iconOnly));
    }
}

// The holder count must be zero on entry, so a list left alive by an earlier test in the same
// process would stop this one at its first check.
TEST_F(TopicList, TheFiveNotesAreDifferentPictures) {
    // The pictures live while a list does.
    ASSERT_EQ(app::TopicListImages::holders(), 0);
    {
        PaneHost host;
        host.addPane({"a"}, false);
        host.addPane({"b"}, false);
        // Each of the two lists holds the pictures once, and both let go when the host is
        // destroyed at the end of the block.
        EXPECT_EQ(app::TopicListImages::holders(), 2);
    }
    EXPECT_EQ(app::TopicListImages::holders(), 0);
    // Taking a holder after the count fell to zero also shows that the pictures can be loaded
    // again without any list.
    app::TopicListImages::Holder holder;
    const NoteIcon icons[] = {NoteIcon::Unopen, NoteIcon::Open, NoteIcon::Sized,
                              NoteIcon::OpenSized, NoteIcon::Link};
    for (NoteIcon a : icons) {
        // 24 by 13 is the icon size that the geometry test below expects for a row height of 16.
        const QImage ia = holder.images().note(a, QSize(24, 13)).toImage();
        EXPECT_FALSE(ia.isNull());
        for (NoteIcon b : icons)
            if (a != b)
                EXPECT_NE(ia, holder.images().note(b, QSize(24, 13)).toImage());
    }
    EXPECT_TRUE(holder.images().note(NoteIcon::None, QSize(24, 13)).isNull());
}

// Worked for {16, 7, 16}: H = 16 - 3 = 13, W = 26 - 1.75 = 24.25, cut to 24, and the text starts
// at 24 - 3.5 = 20.5, cut to 20. Each result is cut before the next uses it: for {29, 9, 19}, W is
// 47.75, cut to 47, and 47 - 4.5 gives 42, where the uncut value would give 43. A row of height 2
// would make H negative, and all three values stop at 0.
TEST_F(TopicList, IconAndTextGeometryComeFromRowHeightAndBaseUnits) {
    struct {
        int rowHeight, baseX, baseY;
        // The expected values stand in the order icon width, icon height, text start.
        TopicListDelegate::Geometry g;
    } cases[] = {
        // H = h - by/16*3, W = 2H - bx/8*2, text at W - bx/8*4, each cut.
        {16, 7, 16, {24, 13, 20}}, {20, 8, 16, {32, 17, 28}}, {13, 6, 13, {18, 10, 15}},
        {29, 9, 19, {47, 25, 42}}, {2, 8, 16, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowHeight);
        EXPECT_EQ(TopicListDelegate::geometryFor(c.rowHeight, c.baseX, c.baseY), c.g);
    }
}

// The text is measured on the screen: the last dark column right of the text start must lie beyond
// the width of "AB" and within that of "A&B".
TEST_F(TopicList, AnAmpersandIsDrawnAsItself) {
    FolderPane& pane = m_host.addPane({"A&B"}, false);
    m_host.showAt(QRect(0, 0, 400, 200));
    pane.folder().list().clearSelection();
    const QImage shown = picture(pane.list());
    const QRect row = rowRect(pane, 0);
    const int textLeft = row.left() + pane.list().rows().geometry().textLeft;
    const QFontMetrics metrics(pane.list().rows().font());
    // Searching from the text start keeps the note's dark pixels out of the measurement. A row
    // with no text would give -1 and fail the lower bound.
    const int ink =
        rightmostInk(shown, QRect(textLeft, row.top(), row.width() - textLeft, row.height()));
    // With mnemonics the '&' would vanish and the text end after "AB".
    EXPECT_GT(ink - textLeft, metrics.horizontalAdvance(QStringLiteral("AB")) + 2);
    // The upper bound catches anything drawn after the name, such as a doubled ampersand.
    EXPECT_LE(ink - textLeft, metrics.horizontalAdvance(QStringLiteral("A&B")) + 1);
}

// Selecting the middle of three rows shows that the inversion covers row 1 and spills onto neither
// neighbour.
TEST_F(TopicList, ASelectedRowIsInvertedWhole) {
    FolderPane& pane = m_host.addPane(numberedNames(3), false);
    m_host.showAt(QRect(0, 0, 400, 200));
    pane.folder().list().selectOnly(1);
    const QImage shown = picture(pane.list());
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QRect r = rowRect(pane, row);
        // Far right of the row, where neither note nor text is drawn.
        const QRgb background = shown.pixel(r.right() - 2, r.center().y());
        EXPECT_EQ(background, row == 1 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        // The name shows light on the dark row.
        const int textLeft = r.left() + pane.list().rows().geometry().textLeft;
        // Scans 20 pixels along the middle line of the row from where the text starts. On the
        // black row a light pixel there can only come from the name.
        bool light = false;
        for (int x = textLeft; x < textLeft + 20; ++x)
            light |= qGray(shown.pixel(x, r.center().y())) > 200;
        EXPECT_EQ(light, true);
    }
}

TEST_F(TopicList, TheListFontStaysWithinEightToEighteenPoints) {
    FolderPane& pane = m_host.addPane(numberedNames(3), false);
    m_host.showAt();
    TopicListView& list = pane.list();
    ASSERT_EQ(list.listFontSize(), 10);
    EXPECT_TRUE(list.rows().font().bold());
    // A row is exactly as high as its font, with no padding added.
    EXPECT_EQ(list.rows().rowHeight(), QFontMetrics(TopicListView::listFont(10)).height());
    // The flag is cleared here so that finding it set after the loop proves that changing the font
    // marks the folder as modified.
    pane.folder().setModified(false);
    int height = list.rows().rowHeight();
    for (int size = 11; size <= 18; ++size) {
        ASSERT_TRUE(list.enlargeFont());
        EXPECT_EQ(list.listFontSize(), size);
        // Two neighbouring point sizes may round to the same pixel height, so a single step need
        // only not shrink the row. The check after the loop asks for real growth from 10 to 18.
        EXPECT_GE(list.rows().rowHeight(), height);
        height = list.rows().rowHeight();
        EXPECT_EQ(list.visualRect(list.items().index(1)).height(), height)
            << "rows are laid out anew";
    }
    EXPECT_TRUE(pane.folder().modified());
    EXPECT_GT(height, QFontMetrics(TopicListView::listFont(10)).height());
    EXPECT_FALSE(list.canEnlargeFont());
    // At the limit the call reports false and leaves the size alone, as the 18 in the folder
    // header confirms.
    EXPECT_FALSE(list.enlargeFont());
    EXPECT_EQ(pane.folder().header().listFontSize(), 18);
    // The loop relies on reduceFont() returning false at the lower limit; from 18 down to 8 it
    // succeeds ten times.
    while (list.reduceFont()) {
    }
    EXPECT_EQ(list.listFontSize(), 8);
    EXPECT_FALSE(list.canReduceFont());
    EXPECT_TRUE(list.canEnlargeFont());
    // A stored size out of range is shown at the default.
    pane.folder().header().setWord(folder::FolderHeader::ListFontSize, 40);
    // 40 falls back to 10 and is not pulled to the nearest limit, 18.
    list.applyListFont();
    EXPECT_EQ(list.listFontSize(), 10);
}

// Both commands are refused although a new list's size, 10, lies between the limits, so the
// missing rows alone are the reason.
TEST_F(TopicList, FontCommandsNeedRows) {
    FolderPane& pane = m_host.addPane({}, false);
    m_host.showAt();
    EXPECT_FALSE(pane.list().canEnlargeFont());
    EXPECT_FALSE(pane.list().canReduceFont());
}

// The list remembers the name that sets its extent. Adding or renaming to a wider name updates it
// at once, while losing the widest name only empties it until refreshTopicRow() is called without
// a name.
TEST_F(TopicList, HorizontalScrollingFollowsTheWidestName) {
    const std::string wide(60, 'W');
    FolderPane& pane = m_host.addPane({"a", "bb", wide}, false);
    m_host.showAt(QRect(0, 0, 300, 300));
    TopicListView& list = pane.list();
    // While horizontal scrolling is off the extent stays 0, however wide the names are.
    EXPECT_EQ(list.horizontalExtent(), 0);
    list.setHorizontalScrolling(true);
    const int icon = list.rows().geometry().iconWidth;
    const int wideWidth = list.rows().nameWidth(QString::fromStdString(wide));
    // The extent adds the full icon width, not the smaller text start.
    EXPECT_EQ(list.horizontalExtent(), wideWidth + icon);
    EXPECT_EQ(list.widestName(), wide);
    // The scroll bar gets its new range only once pending events have run.
    QApplication::processEvents();
    EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);

    // A wider name widens it at once.
    const std::string wider(80, 'W');
    ASSERT_NE(folder::addTopicWithText(pane.folder(), wider, "x"), nullptr);
    EXPECT_EQ(list.widestName(), wider);
    EXPECT_GT(list.horizontalExtent(), wideWidth + icon);
    // Removing the widest forgets it; the next refresh measures again.
    pane.folder().list().removeRow(
        pane.folder().list().rowOf(&pane.folder().index().find(wider)->key()));
    EXPECT_EQ(list.widestName(), "");
    list.refreshTopicRow();
    EXPECT_EQ(list.widestName(), wide);
    EXPECT_EQ(list.horizontalExtent(), wideWidth + icon);

    // Renaming the widest to a short name forgets it; renaming another to a
    // wider one widens at once.
    ASSERT_TRUE(folder::renameTopic(pane.folder(), *pane.folder().index().find(wide), "c"));
    EXPECT_EQ(list.widestName(), "");
    list.refreshTopicRow();
    // With the widest topic now named "c", the new measurement picks "bb" out of "a", "bb" and
    // "c".
    EXPECT_EQ(list.widestName(), "bb");
    const std::string widest(90, 'W');
    ASSERT_TRUE(folder::renameTopic(pane.folder(), *pane.folder().index().find("bb"), widest));
    EXPECT_EQ(list.widestName(), widest);
    EXPECT_EQ(list.horizontalExtent(),
              list.rows().nameWidth(QString::fromStdString(widest)) + icon);
    // Opening an editor on the widest changes its icon, not its width.
    pane.m_openEditors.insert(widest);
    list.refreshTopicRow(widest);
    EXPECT_EQ(list.widestName(), widest);

    // Scrolled fully to the right first, so that the 0 below shows that switching off really moves
    // the view back.
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    list.setHorizontalScrolling(false);
    EXPECT_EQ(list.horizontalExtent(), 0);
    EXPECT_EQ(list.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(list.widestName(), "");
}

// Width is counted in pixels, not characters: nine W are wider than twenty i.
TEST_F(TopicList, TheExtentIsTheWidestNameWhateverItsLength) {
    struct {
        std::vector<std::string> names;
        std::string widest;
    } cases[] = {
        {{"iiiiiiiiiiiiiiiiiiii", "WWWWWWWWW", "a"}, "WWWWWWWWW"},
        {{"WWW", "MMMM", "iiiiiii", "W"}, "MMMM"},
        {{"same", "SAME longer name", "x"}, "SAME longer name"},
        {{"ÆÆÆÆÆÆ", "æææææ"}, "ÆÆÆÆÆÆ"},
        {{"only"}, "only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widest);
        PaneHost host;
        FolderPane& pane = host.addPane(c.names, false);
        host.showAt(QRect(0, 0, 300, 200));
        pane.list().setHorizontalScrolling(true);
        // The expected extent is worked out independently, by measuring each name in the row font
        // and keeping the largest.
        int widest = 0;
        for (const std::string& name : c.names)
            widest = std::max(
                widest, pane.list().rows().nameWidth(QString::fromStdString(ansi::toUtf8(name))));
        EXPECT_EQ(pane.list().widestName(), c.widest);
        EXPECT_EQ(pane.list().horizontalExtent(), widest + pane.list().rows().geometry().iconWidth);
    }
}

TEST_F(TopicList, FirstAndLastVisibleRows) {
    FolderPane& empty = m_host.addPane({}, false);
    FolderPane& pane = m_host.addPane(numberedNames(100), true);
    m_host.showAt();
    // An empty list has no row to name, and both calls answer -1.
    EXPECT_EQ(empty.list().firstVisibleRow(), -1);
    EXPECT_EQ(empty.list().lastVisibleRow(), -1);
    pane.list().scrollTo(pane.list().items().index(30), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(pane.list().firstVisibleRow(), 30);
    // The division drops a row cut off at the bottom, and lastVisibleRow() must do the same. For
    // example, 200 pixels with rows of 16 hold 12 whole rows, so from row 30 the last one is 41.
    const int perPage = pane.list().viewport()->height() / pane.list().rows().rowHeight();
    EXPECT_EQ(pane.list().lastVisibleRow(), 30 + perPage - 1);
    pane.list().scrollToBottom();
    EXPECT_EQ(pane.list().lastVisibleRow(), 99);
}

TEST_F(TopicList, RefreshingATopicRowRepaintsItOnlyWhenItIsOnScreen) {
    FolderPane& pane = m_host.addPane(numberedNames(80), true);
    m_host.showAt();
    QSignalSpy changed(&pane.list().items(), &QAbstractItemModel::dataChanged);
    const int last = pane.list().lastVisibleRow();
    // Makes sure that T75, used below, is off the screen whatever the row height is here.
    ASSERT_LT(last, 70);
    pane.m_openEditors.insert("T03");
    pane.list().refreshTopicRow("T03");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(pane.list().items().iconAt(3), NoteIcon::Open);
    // None of these three may add a signal: the first topic exists but is scrolled out of view,
    // and the other two names belong to no topic.
    pane.list().refreshTopicRow("T75");
    pane.list().refreshTopicRow("");
    pane.list().refreshTopicRow("No such topic");
    EXPECT_EQ(changed.size(), 1);
}

// The move starts from the caret, not from the edge of the selection: with rows 2 and 5 selected
// and the caret on 5, Down leaves only T6.
TEST_F(TopicList, UpAndDownClearAMultipleSelectionAndStopAtTheEnds) {
    FolderPane& pane = m_host.addPane(numberedNames(10), true);
    m_host.showAt();
    struct {
        std::vector<int> selected;
        int caret;
        Qt::Key key;
        std::vector<std::string> after;
    } cases[] = {
        {{4}, 4, Qt::Key_Up, {"T3"}},
        {{4}, 4, Qt::Key_Down, {"T5"}},
        {{2, 5}, 5, Qt::Key_Down, {"T6"}},
        {{2, 5}, 2, Qt::Key_Up, {"T1"}},
        {{0}, 0, Qt::Key_Up, {"T0"}},
        {{9}, 9, Qt::Key_Down, {"T9"}},
        // Cleared, then at the end: the caret row stays selected.
        {{0, 3}, 0, Qt::Key_Up, {"T0"}},
        {{3, 9}, 9, Qt::Key_Down, {"T9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.caret) + (c.key == Qt::Key_Up ? " up" : " down"));
        pane.folder().list().clearSelection();
        pane.folder().list().setCaretRow(c.caret);
        for (int row : c.selected)
            pane.folder().list().setSelected(row, true);
        // Checks that the view has taken over the caret set in the core list, since the key press
        // starts from the view's current row.
        ASSERT_EQ(pane.list().currentIndex().row(), c.caret);
        key(pane, c.key);
        EXPECT_EQ(pane.selectedNames(), c.after);
        EXPECT_EQ(pane.folder().list().caretRow(), pane.list().currentIndex().row());
    }
}

TEST_F(TopicList, EnterOpensSpaceDoesNothingAndABusyListTakesOnlyEscape) {
    FolderPane& pane = m_host.addPane(numberedNames(5), true);
    m_host.showAt();
    pane.folder().list().selectOnly(2);
    // Return is the main key and Enter the one on the number pad; each makes one open request.
    key(pane, Qt::Key_Return);
    key(pane, Qt::Key_Enter);
    EXPECT_EQ(pane.m_openRequests, 2);
    // In a plain Qt list, Space can select the current row and Ctrl+Space can toggle it. Here the
    // selection has to survive both.
    key(pane, Qt::Key_Space);
    key(pane, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T2"});

    QTest::mouseClick(pane.list().viewport(), Qt::LeftButton, {}, pane.rowPoint(3));
    QTest::mouseDClick(pane.list().viewport(), Qt::LeftButton, {}, pane.rowPoint(3));
    EXPECT_EQ(pane.m_openRequests, 3);

    // From here the list counts as busy. Each input below would otherwise leave a trace: another
    // selection, a fourth open request or a menu.
    messages().longOperationOn("Opening");
    ASSERT_FALSE(messages().escape());
    key(pane, Qt::Key_Down);
    key(pane, Qt::Key_Return);
    key(pane, Qt::Key_T);
    QTest::mouseDClick(pane.list().viewport(), Qt::LeftButton, {}, pane.rowPoint(1));
    QTest::mouseClick(pane.list().viewport(), Qt::RightButton, {}, pane.rowPoint(1));
    QTest::mouseClick(pane.list().viewport(), Qt::LeftButton, {}, pane.rowPoint(4));
    EXPECT_EQ(pane.m_openRequests, 3);
    EXPECT_TRUE(pane.m_menus.empty());
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T3"});
    // Escape still gets through and raises the flag that was found clear above.
    key(pane, Qt::Key_Escape);
    EXPECT_TRUE(messages().escape());
    messages().longOperationOff();
}

TEST_F(TopicList, ALetterSelectsTheFirstNameStartingWithItAtTheTop) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("a" + std::to_string(100 + i));
    // With the forty names from a100 to a139 this makes 46 rows. The byte c4 is the ANSI code of
    // the capital A with two dots, and the pairs differing in case show that case does not matter
    // in the search.
    names.insert(names.end(), {"Banana", "banjo", "Cherry", "cider", "\xc4pfel", "7up"});
    FolderPane& pane = m_host.addPane(names, false);
    m_host.showAt(QRect(0, 0, 400, 260));
    struct {
        const char* typed;
        Qt::Key key;
        const char* selected;
    } cases[] = {
        {"c", Qt::Key_C, "Cherry"}, {"B", Qt::Key_B, "Banana"},
        {"7", Qt::Key_7, "7up"},    {"\xc3\xa4", Qt::Key_Adiaeresis, "\xc4pfel"},
        {"a", Qt::Key_A, "a100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        pane.list().scrollToBottom();
        // Row 45 is the last one, so each search starts from the bottom of the list.
        pane.folder().list().selectOnly(45);
        // The event is built by hand to carry the typed text along with the key code. sendEvent()
        // delivers it before returning and does not take ownership, so it may live on the stack.
        QKeyEvent typed(QEvent::KeyPress, c.key, {}, QString::fromUtf8(c.typed));
        QApplication::sendEvent(&pane.list(), &typed);
        ASSERT_EQ(pane.selectedNames(), std::vector<std::string>{c.selected});
        const int row = pane.folder().list().selectedRows().at(0);
        // A row near the end cannot reach the top, because the view stops at the scroll bar's
        // maximum. If that were 30, row 41 would leave row 30 on top.
        EXPECT_EQ(pane.list().firstVisibleRow(),
                  std::min(row, pane.list().verticalScrollBar()->maximum()));
    }
    // A letter no name starts with leaves the selection alone.
    pane.folder().list().selectOnly(pane.list().items().rowOfName("a103"));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Z, {}, QStringLiteral("z"));
    QApplication::sendEvent(&pane.list(), &typed);
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"a103"});
}

TEST_F(TopicList, TheRightButtonAsksTheFolderWindowForAMenu) {
    FolderPane& pane = m_host.addPane(numberedNames(5), true);
    m_host.showAt();
    pane.folder().list().selectOnly(0);
    QTest::mouseClick(pane.list().viewport(), Qt::RightButton, {}, pane.rowPoint(3));
    ASSERT_EQ(pane.m_menus.size(), 1u);
    // The menu position is handed over in screen coordinates.
    EXPECT_EQ(pane.m_menus[0].first, pane.list().viewport()->mapToGlobal(pane.rowPoint(3)));
    EXPECT_TRUE(pane.m_menus[0].second);
    // The click fell on row 3, yet the right button leaves the selection on T0.
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T0"});
}

TEST_F(TopicList, TheViewFollowsTheCoreListAndWritesClicksBack) {
    FolderPane& pane = m_host.addPane(numberedNames(6), true);
    m_host.showAt();
    TopicListView& list = pane.list();
    // Core to view.
    pane.folder().list().selectOnly(2);
    pane.folder().list().setSelected(4, true);
    EXPECT_TRUE(list.selectionModel()->isSelected(list.items().index(2)));
    EXPECT_TRUE(list.selectionModel()->isSelected(list.items().index(4)));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 2);
    // View to core, with Ctrl adding a row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, pane.rowPoint(1));
    EXPECT_EQ(pane.selectedNames(), std::vector<std::string>{"T1"});
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, pane.rowPoint(5));
    EXPECT_EQ(pane.selectedNames(), (std::vector<std::string>{"T1", "T5"}));
    // The caret goes to the row clicked last.
    EXPECT_EQ(pane.folder().list().caretRow(), 5);
    // Rows added and removed in the core appear and go, selection kept.
    ASSERT_NE(folder::addTopicWithText(pane.folder(), "Added", "x"), nullptr);
    EXPECT_EQ(list.items().rowCount(), 7);
    // The row is looked up by name, so the test does not depend on where the new topic was placed.
    const int added = list.items().rowOfName("Added");
    EXPECT_EQ(list.items().data(list.items().index(added), Qt::DisplayRole).toString(), "Added");
    // Removing the first row moves the selected ones up by one, so the selection must follow the
    // topics and not the row numbers.
    pane.folder().list().removeRow(0);
    EXPECT_EQ(list.items().rowCount(), 6);
    EXPECT_EQ(pane.selectedNames(), (std::vector<std::string>{"T1", "T5"}));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 2);
    // A re-sort is one reset; the selection comes back with it.
    pane.folder().list().setUserOrder(false);
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(pane.selectedNames(), (std::vector<std::string>{"T1", "T5"}));
}

TEST_F(TopicList, NamesAreShownFromTheirAnsiBytes) {
    // Byte 80 is the euro sign in the Windows ANSI code page but a control character in Latin-1,
    // so this name tells the two conversions apart.
    FolderPane& pane = m_host.addPane({"Caf\xe9 \x80 menu"}, false);
    m_host.showAt();
    EXPECT_EQ(pane.list().items().data(pane.list().items().index(0), Qt::DisplayRole).toString(),
              QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac menu"));
}

TEST_F(TopicList, SelectTopicBeginningWithSelectsAsYouTypeAndOpens) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i)
        names.push_back("Intro " + std::to_string(10 + i));
    names.insert(names.end(), {"Setup", "Settings", "setup files"});
    FolderPane& pane = m_host.addPane(names, false);
    m_host.showAt();
    int helpContext = 0;
    // The dialog is not deleted here because it deletes itself after closing, as the wait further
    // down confirms. The callback stores the help number it is given.
    auto* dialog = new app::SearchTopicDialog(pane.list(), [&](int id) { helpContext = id; });
    dialog->show();
    EXPECT_FALSE(dialog->isModal());
    // The dialog's widgets are found by object names that are control numbers.
    QLineEdit* field = dialog->findChild<QLineEdit*>(QStringLiteral("4090"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->maxLength(), 80);
    struct {
        const char* typed;
        std::vector<std::string> selected;
    } cases[] = {
        {"s", {"Settings"}},         {"set", {"Settings"}}, {"setu", {"Setup"}},
        {"SETUP ", {"setup files"}}, {"setx", {}},          {"intro 2", {"Intro 20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->clear();
        // The text arrives one key at a time, so the search runs on each longer prefix. Only the
        // final selection is checked: "setu" passes Settings and ends on Setup, and "setx" ends
        // with nothing selected.
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(pane.selectedNames(), c.selected);
        // With no match there is no selected row to read, and at(0) on an empty list would be out
        // of range.
        if (!c.selected.empty())
            EXPECT_EQ(pane.list().firstVisibleRow(),
                      std::min(pane.folder().list().selectedRows().at(0),
                               pane.list().verticalScrollBar()->maximum()));
    }
    dialog->findChild<QPushButton*>(QStringLiteral("998"))->click();
    EXPECT_EQ(helpContext, 299);
    // QPointer turns null when the dialog is destroyed. It has to be set before OK is clicked, and
    // the check below keeps the event loop running because the deletion may come later than the
    // click.
    QPointer<QDialog> alive(dialog);
    dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    EXPECT_EQ(pane.m_openRequests, 1);
    QTRY_VERIFY(alive.isNull());

    // OK with nothing matching only closes.
    dialog = new app::SearchTopicDialog(pane.list(), {});
    dialog->show();
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("4090")), QStringLiteral("zz"));
    dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    // The count is still the one from the first dialog.
    EXPECT_EQ(pane.m_openRequests, 1);
}

} // namespace
} // namespace topicraft::testing
