/*
 * Drives a list of topics through its changes and checks what it tells its observers, how it
 * places and numbers its rows, and how selection and caret follow them. A topic is made in a
 * TopicIndex first and its key is then put in the list, so a topic can exist without a row.
 * MirrorObserver replays the notices into its own copy of the rows and collects disagreements as
 * text, which a test compares with an empty list at its end. It has to be built after the rows are
 * set up and registered before the change under test. NumberedRows adds topics named by their
 * first row, so that an order or a selection reads back as plain integers.
 */
#include "core/folder/topicindex.h"
#include "core/folder/topiclistmodel.h"

#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

using namespace topicraft::folder;

namespace {

// Copies the texts, so that a result taken before a change can still be compared with the list
// after it.
std::vector<std::string> namesOf(const TopicListModel& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.count(); ++r)
        out.push_back(list.at(r)->text());
    return out;
}

// Keeps its own copy of the rows the way a Qt item model's view does: from
// the notices and their numbers alone. Before every change it checks that the
// model has not changed yet, after it that the copy agrees with the model.
class MirrorObserver : public ITopicListObserver {
public:
    // Takes the rows as they stand at this moment as its starting copy. It does not register
    // itself: a row added between here and addObserver would show up as a fault at the next
    // notice.
    explicit MirrorObserver(const TopicListModel& list) : m_list(list), m_rows(namesOf(list)) {}

    // One string for each notice in the order heard. A leading + marks the notice before the
    // change, the same word without it the one after, as in "+ins 1-1" and "ins 1-1"; both row
    // numbers belong to the range.
    std::vector<std::string> notices;
    // Disagreements are gathered here rather than asserted in the callbacks, so a whole change is
    // played through and the test reports them all together.
    std::vector<std::string> faults;

    void aboutToInsertRows(int first, int last) override {
        note("+ins", first, last);
        unchanged();
        // Kept until rowsInserted, which must repeat the same range.
        m_pending = {first, last};
    }
    void rowsInserted(int first, int last) override {
        note("ins", first, last);
        if (m_pending != std::pair{first, last})
            faults.push_back("insert notices disagree");
        // Goes upwards because each insert counts on the rows before it being in place: for rows 1
        // to 2, row 2 can be put at its final position once row 1 is in.
        for (int r = first; r <= last; ++r)
            m_rows.insert(m_rows.begin() + r, m_list.at(r)->text());
        agrees();
    }
    void aboutToRemoveRows(int first, int last) override {
        note("+rem", first, last);
        unchanged();
    }
    void rowsRemoved(int first, int last) override {
        note("rem", first, last);
        // last belongs to the range while erase takes an end just past it, hence the + 1. For 0-0
        // exactly one row goes.
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        agrees();
    }
    void aboutToMoveRows(int first, int last, int destination) override {
        note("+mov", first, last, destination);
        unchanged();
        // Qt refuses a destination inside or just after the block.
        if (destination >= first && destination <= last + 1)
            faults.push_back("move destination inside its block");
    }
    // Replays the move with the numbers of the notice alone: the block is copied out, erased and
    // put back at the place the destination means.
    void rowsMoved(int first, int last, int destination) override {
        note("mov", first, last, destination);
        std::vector<std::string> block(m_rows.begin() + first, m_rows.begin() + last + 1);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        // The destination counts rows as they stood before the move. Going down, the block itself
        // has left from above it, so its length comes off: 0-1>3 gives 3 - 2 = 1, and Alpha,
        // Charlie, Delta becomes Delta, Alpha, Charlie. Going up, as in 2-2>0, nothing above the
        // destination has gone and it holds as it is.
        const int at = destination > last ? destination - (last - first + 1) : destination;
        m_rows.insert(m_rows.begin() + at, block.begin(), block.end());
        // Lenient here because a sorted rename sends its move first and its rowChanged afterwards,
        // so the copy still holds the old name.
        agrees(true);
    }
    void rowChanged(int row) override {
        notices.push_back("chg " + std::to_string(row));
        // With at() a row outside the copy throws instead of writing elsewhere; a negative row
        // turns into a huge index and throws too.
        m_rows.at(static_cast<size_t>(row)) = m_list.at(row)->text();
        agrees();
    }
    void aboutToReset() override {
        notices.push_back("+reset");
        unchanged();
    }
    void reset() override {
        notices.push_back("reset");
        // A reset carries no row numbers to replay, so the copy is read afresh. The mirror
        // therefore cannot tell a wrong order after a reset; the tests compare the rows themselves
        // for that.
        m_rows = namesOf(m_list);
    }
    void selectionChanged() override { notices.push_back("sel"); }

private:
    // Builds the text of a notice that carries rows. Without a destination c stays -1 and is left
    // out, while destination 0 is a real one and is written, as in "+mov 2-2>0".
    void note(const char* what, int a, int b, int c = -1) {
        std::string s = std::string(what) + " " + std::to_string(a) + "-" + std::to_string(b);
        if (c >= 0)
            s += ">" + std::to_string(c);
        notices.push_back(s);
    }
    // A renamed row moves under its new name: the mirror compares positions
    // by topic once the name has been announced.
    void unchanged() {
        // Comparing the counts catches a row that came or went too early. Each caller notes its
        // notice first, so notices.back() exists and names the one at fault.
        if (m_list.count() != static_cast<int>(m_rows.size()))
            faults.push_back("rows changed before their notice: " + notices.back());
    }
    // Compares the copy with the list after a change. With namesMayLag one differing row is let
    // through, provided the counts are equal.
    void agrees(bool namesMayLag = false) {
        std::vector<std::string> now = namesOf(m_list);
        if (now == m_rows)
            return;
        if (namesMayLag && now.size() == m_rows.size()) {
            // Renaming Alpha to Echo leaves Charlie, Delta, Alpha in the copy and Charlie, Delta,
            // Echo in the list: one difference. A row put at the wrong place among distinct names
            // makes at least two, so a bad move is still caught.
            int differing = 0;
            for (size_t i = 0; i < now.size(); ++i)
                differing += now[i] != m_rows[i];
            if (differing <= 1)
                return; // the renamed row, announced by the rowChanged that follows
        }
        faults.push_back("view copy disagrees after " + notices.back());
    }

    // Held by reference, so the list must outlive the mirror.
    const TopicListModel& m_list;
    std::vector<std::string> m_rows;
    // Starts as a range no row can have, so an insert that was not announced first is noted as a
    // fault.
    std::pair<int, int> m_pending{-1, -1};
};

// A list and an index joined together, with short ways to add, find and rename topics in both.
struct ListFixture {
    TopicListModel list;
    // Declared after the list because it is given the list's address: members are built in this
    // order and destroyed in the reverse, so the list is there for the index's whole life.
    TopicIndex index{&list};

    // Makes a topic and gives it a row. The order matters: the number goes into the record, the
    // key takes its order keys from that record, and only then is the key inserted, since in user
    // order the insert places the row by them.
    QzAssociation* add(const std::string& name, std::uint16_t order = 0) {
        QzAssociation* e = index.addTopic(name, "");
        e->value().record().setOrderNumber(order);
        e->key().takeOrderKeys(e->value().record());
        list.insert(&e->key());
        return e;
    }
    // The name must be in the index, as the found entry is used straight away.
    int rowOfName(const std::string& name) const { return list.rowOf(&index.find(name)->key()); }
    // Renames by way of the list, which runs the index's rename inside its own call and so can
    // send its notices around it. A negative result means the rename was refused and becomes false
    // here.
    bool renameRow(int row, const std::string& to) {
        // A copy, because the row's own text changes while the rename is under way.
        std::string from = list.at(row)->text();
        return list.rename(row, [&] { return index.renameTopic(from, to); }) >= 0;
    }
    // Read from the records, in row order. In user order the result should count up from 0 without
    // gaps.
    std::vector<int> orderNumbers() const {
        std::vector<int> out;
        for (int r = 0; r < list.count(); ++r)
            out.push_back(list.at(r)->entry()->value().record().orderNumber());
        return out;
    }
};

} // namespace

// Every change a view can meet, each with the notices it must hear and the
// rows it must end with; the mirror checks the row numbers as Qt uses them.
TEST(TopicListModel, NoticesComeInPairsWithTheRowsAQtModelNeeds) {
    // A case's change runs with the mirror already listening, so a selection made inside it leaves
    // its own "sel" at the head of the expected notices.
    struct Case {
        const char* what;
        bool userOrder;
        std::function<void(ListFixture&)> change;
        // A move's destination is in the numbering before the move, a changed row in the one after
        // it. Renaming Alpha at row 0 to Echo therefore gives 0-0>3 and then a change of row 2.
        std::vector<std::string> notices;
        std::vector<std::string> rows;
    } cases[] = {
        {"sorted insert in the middle",
         false,
         [](ListFixture& f) { f.add("Bravo"); },
         {"+ins 1-1", "ins 1-1"},
         {"Alpha", "Bravo", "Charlie", "Delta"}},
        {"user-order insert at the first selected row",
         true,
         [](ListFixture& f) {
             f.list.selectOnly(1);
             // Entering the topic in the index gives it no row and sends no notice; the row comes
             // with insertPlaced.
             QzAssociation* e = f.index.addTopic("New", "");
             f.list.insertPlaced(&e->key(), false);
         },
         {"sel", "+ins 1-1", "ins 1-1"},
         {"Alpha", "New", "Charlie", "Delta"}},
        {"user-order insert after the current row",
         true,
         [](ListFixture& f) {
             f.list.selectOnly(1);
             QzAssociation* e = f.index.addTopic("New", "");
             f.list.insertPlaced(&e->key(), true);
         },
         {"sel", "+ins 2-2", "ins 2-2"},
         {"Alpha", "Charlie", "New", "Delta"}},
        {"user-order insert with nothing selected goes at the last row",
         true,
         [](ListFixture& f) {
             // Three rows stand here, so the last one is row 2: New takes it and Delta goes down
             // to row 3.
             QzAssociation* e = f.index.addTopic("New", "");
             f.list.insertPlaced(&e->key(), false);
         },
         {"+ins 2-2", "ins 2-2"},
         {"Alpha", "Charlie", "New", "Delta"}},
        {"remove a selected row",
         false,
         [](ListFixture& f) {
             // Sends the first "sel". The second comes after the removal, because the selected row
             // went with it.
             f.list.selectOnly(0);
             f.list.removeRow(0);
         },
         {"sel", "+rem 0-0", "rem 0-0", "sel"},
         {"Charlie", "Delta"}},
        {"sorted rename moves the row down",
         false,
         [](ListFixture& f) { f.renameRow(0, "Echo"); },
         {"+mov 0-0>3", "mov 0-0>3", "chg 2"},
         {"Charlie", "Delta", "Echo"}},
        {"sorted rename moves the row up",
         false,
         [](ListFixture& f) { f.renameRow(2, "Able"); },
         {"+mov 2-2>0", "mov 2-2>0", "chg 0"},
         {"Able", "Alpha", "Charlie"}},
        {"sorted rename that keeps its place",
         false,
         [](ListFixture& f) { f.renameRow(1, "CHARLIE"); },
         {"chg 1"},
         {"Alpha", "CHARLIE", "Delta"}},
        {"user-order rename keeps the row where the user put it",
         true,
         [](ListFixture& f) { f.renameRow(0, "Zulu"); },
         {"chg 0"},
         {"Zulu", "Charlie", "Delta"}},
        {"refused rename sends nothing",
         false,
         [](ListFixture& f) { f.renameRow(0, "delta"); },
         {},
         {"Alpha", "Charlie", "Delta"}},
        {"block moved down",
         true,
         [](ListFixture& f) { f.list.moveRows(0, 1, 1); },
         {"+mov 0-1>3", "mov 0-1>3"},
         {"Delta", "Alpha", "Charlie"}},
        {"bulk load is one reset",
         false,
         [](ListFixture& f) {
             // The +reset has to be sent while the count is still the old one, or the mirror notes
             // a fault. The rows are appended as Zed, Bee and have to stand in sorted order once
             // the load ends.
             f.list.beginBulkInsert();
             for (const char* n : {"Zed", "Bee"}) {
                 QzAssociation* e = f.index.addTopic(n, "");
                 f.list.appendBulk(&e->key());
             }
             f.list.endBulkInsert();
         },
         {"+reset", "reset"},
         {"Alpha", "Bee", "Charlie", "Delta", "Zed"}},
        {"toggling the order is one reset",
         false,
         [](ListFixture& f) { f.list.setUserOrder(true); },
         {"+reset", "reset"},
         {"Alpha", "Charlie", "Delta"}},
        {"clear", false, [](ListFixture& f) { f.list.clear(); }, {"+reset", "reset"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f;
        // Set before the topics are added, so that each of them is placed by the order the case
        // asks for.
        f.list.setUserOrder(c.userOrder);
        // In user order the rows stand Alpha, Charlie, Delta by their numbers.
        f.add("Charlie", 1);
        // Comes second and must still land above Charlie, by its name when sorted and by its
        // number 0 in user order. Both kinds of case thus start from the same three rows.
        f.add("Alpha", 0);
        f.add("Delta", 2);
        // Made after the three topics are in, so their inserts are neither copied twice nor
        // counted as notices.
        MirrorObserver mirror(f.list);
        f.list.addObserver(&mirror);
        c.change(f);
        EXPECT_EQ(mirror.notices, c.notices);
        EXPECT_EQ(mirror.faults, std::vector<std::string>{});
        EXPECT_EQ(namesOf(f.list), c.rows);
        // The rows stay in list order: every topic is found at its row.
        for (int r = 0; r < f.list.count(); ++r)
            EXPECT_EQ(f.list.rowOf(f.list.at(r)), r) << r;
        // Asked after the change, so the case that toggles the order is checked too. Sorted lists
        // are left out: the numbers there need not follow the rows.
        if (f.list.userOrder()) {
            std::vector<int> expected;
            for (int r = 0; r < f.list.count(); ++r)
                expected.push_back(r);
            EXPECT_EQ(f.orderNumbers(), expected);
        }
        // The mirror was declared after the fixture and dies before it, so the list has to let go
        // of it first.
        f.list.removeObserver(&mirror);
    }
}

// Selection and caret belong to topics, not to row numbers. Alpha and Charlie are selected with
// the caret on Charlie; Alpha becomes Echo and goes from row 0 to 3, Charlie moves up from 2 to 1,
// so the selected rows read 1 and 3 and the caret 1.
TEST(TopicListModel, RenameKeepsSelectionAndCaretWithTheTopic) {
    ListFixture f;
    for (const char* n : {"Alpha", "Bravo", "Charlie", "Delta"})
        f.add(n);
    f.list.selectOnly(0);
    f.list.setSelected(2, true);
    f.list.setCaretRow(2);
    ASSERT_TRUE(f.renameRow(0, "Echo"));
    EXPECT_EQ(namesOf(f.list), (std::vector<std::string>{"Bravo", "Charlie", "Delta", "Echo"}));
    EXPECT_EQ(f.list.selectedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(f.list.caretRow(), 1);
    EXPECT_EQ(f.rowOfName("Echo"), 3);
}

// In user order a change renumbers all rows from 0, whatever numbers they came with.
TEST(TopicListModel, UserOrderNumbersStayTheRowsAcrossInsertAndRemove) {
    ListFixture f;
    f.list.setUserOrder(true);
    // Numbers with gaps, as an older file may hold them.
    f.add("A", 0);
    f.add("B", 4);
    f.add("C", 9);
    QzAssociation* n = f.index.addTopic("N", "");
    // N goes in at row 2, before C, and the numbers 0, 4, 9 become 0 to 3 over the four rows.
    ASSERT_EQ(f.list.insertAt(&n->key(), 2), 2);
    EXPECT_EQ(namesOf(f.list), (std::vector<std::string>{"A", "B", "N", "C"}));
    EXPECT_EQ(f.orderNumbers(), (std::vector<int>{0, 1, 2, 3}));
    // Taking out the first row shifts the rest, so B, N and C must be renumbered 0 to 2 instead of
    // keeping 1 to 3.
    f.list.removeRow(0);
    EXPECT_EQ(f.orderNumbers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.rowOfName("C"), 2);
}

TEST(TopicListModel, ObserversAreToldInTurnAndCanLeave) {
    // Overrides the insert notice alone; the interface's other callbacks keep their default
    // bodies.
    struct Counting : ITopicListObserver {
        Counting(std::vector<int>* l, int i, TopicListModel* m = nullptr)
            : log(l), id(i), list(m), leave(m != nullptr) {}
        std::vector<int>* log;
        int id;
        // Given just to an observer that is to leave; a null pointer also switches leave off.
        TopicListModel* list;
        bool leave;
        void rowsInserted(int, int) override {
            log->push_back(id);
            // Leaves from inside the notice, while the list is still going through its observers.
            // The one after it must be told all the same.
            if (leave)
                list->removeObserver(this);
        }
    };
    std::vector<int> log;
    ListFixture f;
    Counting a(&log, 1, &f.list);
    Counting b(&log, 2);
    f.list.addObserver(&a);
    f.list.addObserver(&b);
    // Added twice, yet to be told once for each insert.
    f.list.addObserver(&b);
    f.add("One");
    f.add("Two");
    // The first insert logs 1 and 2, the second 2 alone. A skipped neighbour would drop the first
    // 2, and counting b twice would add more of them.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
    f.list.removeObserver(&b);
}

// The limit holds for the list and not for the index: "Two" is made there without trouble, and
// both ways of inserting it then return -1 before any observer hears of it.
TEST(TopicListModel, RowLimitRefusesWithoutANotice) {
    ListFixture f;
    f.add("One");
    f.list.setRowLimit(1);
    MirrorObserver mirror(f.list);
    f.list.addObserver(&mirror);
    QzAssociation* e = f.index.addTopic("Two", "");
    EXPECT_EQ(f.list.insert(&e->key()), -1);
    EXPECT_EQ(f.list.insertPlaced(&e->key(), false), -1);
    EXPECT_TRUE(mirror.notices.empty());
    f.list.removeObserver(&mirror);
}

namespace {

// Rows R0, R1, ... in user order, named by their first row.
struct NumberedRows : ListFixture {
    // User order comes first, and the topics follow with ascending numbers, so topic Rn starts at
    // row n.
    explicit NumberedRows(int n) {
        list.setUserOrder(true);
        for (int i = 0; i < n; ++i)
            add("R" + std::to_string(i), static_cast<std::uint16_t>(i));
    }
    // Replaces the selection: without the clearing, rows chosen earlier would stay in it.
    void select(const std::vector<int>& rows) {
        list.clearSelection();
        for (int r : rows)
            list.setSelected(r, true);
    }
    // The first row of each topic, listed by its present row: text "R12" reads as 12 once its
    // letter is cut off. 0, 2, 1 means that R2 now stands at row 1.
    std::vector<int> order() const {
        std::vector<int> out;
        for (int r = 0; r < list.count(); ++r)
            out.push_back(std::stoi(list.at(r)->text().substr(1)));
        return out;
    }
    // Gives topics and not rows, so a move that carries the selection along leaves this result
    // equal to what was selected before it.
    std::vector<int> selectedTopics() const {
        std::vector<int> out;
        for (int r : list.selectedRows())
            out.push_back(std::stoi(list.at(r)->text().substr(1)));
        return out;
    }
};

} // namespace

// The target is a row number from before the move and names an unselected topic. With 2, 5 and 8
// selected and target 6, the others run 0, 1, 3, 4, 6, 7, 9, and the block goes in right after 6
// because the target lies below the first selected row.
TEST(TopicListModel, MovingTheSelectionToARow) {
    struct {
        std::vector<int> selected;
        int target;
        std::vector<int> order;
    } cases[] = {
        // Dropped between the selected rows: the block follows the target.
        {{2, 5, 8}, 6, {0, 1, 3, 4, 6, 2, 5, 8, 7, 9}},
        // Above all of them: the block takes the target's place.
        {{2, 5, 8}, 1, {0, 2, 5, 8, 1, 3, 4, 6, 7, 9}},
        {{2, 5, 8}, 0, {2, 5, 8, 0, 1, 3, 4, 6, 7, 9}},
        // Below all of them: the block ends at the target's row.
        {{2, 5, 8}, 9, {0, 1, 3, 4, 6, 7, 9, 2, 5, 8}},
        {{1, 2}, 5, {0, 3, 4, 5, 1, 2, 6, 7, 8, 9}},
        {{0, 9}, 4, {1, 2, 3, 4, 0, 9, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        NumberedRows rows(10);
        rows.select(c.selected);
        MirrorObserver mirror(rows.list);
        rows.list.addObserver(&mirror);
        EXPECT_TRUE(rows.list.moveSelectionToRow(c.target));
        rows.list.removeObserver(&mirror);
        EXPECT_EQ(rows.order(), c.order);
        // The block keeps its inner order and stays selected, wherever it went.
        EXPECT_EQ(rows.selectedTopics(), c.selected);
        EXPECT_EQ(mirror.faults, std::vector<std::string>{});
        // Order numbers follow the rows, so the order survives a save.
        std::vector<int> numbers(10);
        std::iota(numbers.begin(), numbers.end(), 0);
        EXPECT_EQ(rows.orderNumbers(), numbers);
    }
}

TEST(TopicListModel, MovesThatDoNothing) {
    NumberedRows rows(5);
    rows.select({1, 3});
    EXPECT_FALSE(rows.list.moveSelectionToRow(3)); // onto a selected row
    rows.list.clearSelection();
    EXPECT_FALSE(rows.list.moveSelectionToRow(2)); // nothing selected
    rows.select({1});
    // Sorting by name leaves R0 to R4 where they were, so the order check at the end holds for
    // this part as well.
    rows.list.setUserOrder(false);
    EXPECT_FALSE(rows.list.moveSelectionToRow(3)); // sorted
    for (auto kind : {TopicListModel::MoveKind::Up, TopicListModel::MoveKind::Down,
                      TopicListModel::MoveKind::Top, TopicListModel::MoveKind::Bottom})
        EXPECT_EQ(rows.list.moveTarget(kind), -1);
    EXPECT_EQ(rows.order(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Up and Down aim at the row next to the selection's outer edge, Top and Bottom at the end of the
// list. With 1 and 3 selected, Down aims at row 4 and gives 0, 2, 4, 1, 3. A selection that
// already touches that end does not move, even if it has gaps.
TEST(TopicListModel, TheFourMoveCommands) {
    using K = TopicListModel::MoveKind;
    struct {
        std::vector<int> selected;
        K kind;
        bool moves;
        std::vector<int> order;
    } cases[] = {
        {{2, 3}, K::Up, true, {0, 2, 3, 1, 4}},
        {{2, 3}, K::Down, true, {0, 1, 4, 2, 3}},
        {{1, 3}, K::Top, true, {1, 3, 0, 2, 4}},
        {{1, 3}, K::Bottom, true, {0, 2, 4, 1, 3}},
        // Scattered rows close up as a block on the first move.
        {{1, 3}, K::Up, true, {1, 3, 0, 2, 4}},
        {{1, 3}, K::Down, true, {0, 2, 4, 1, 3}},
        {{0, 2}, K::Up, false, {0, 1, 2, 3, 4}},
        {{0, 2}, K::Top, false, {0, 1, 2, 3, 4}},
        {{2, 4}, K::Down, false, {0, 1, 2, 3, 4}},
        {{2, 4}, K::Bottom, false, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        NumberedRows rows(5);
        rows.select(c.selected);
        EXPECT_EQ(rows.list.moveSelection(c.kind), c.moves);
        EXPECT_EQ(rows.order(), c.order);
        EXPECT_EQ(rows.selectedTopics(), c.selected);
    }
}

// Many scattered rows go in one reset instead of a move notice each; the
// result is the same as the rule says: the other rows in order, the block
// before or after the target.
TEST(TopicListModel, ScatteredSelectionsMoveAsTheRuleSays) {
    // Steps of 2, 3 and 7 select about 50, 34 and 15 of the hundred rows.
    for (int every : {2, 3, 7}) {
        for (int target : {1, 40, 99}) {
            SCOPED_TRACE(::testing::Message() << every << " " << target);
            NumberedRows rows(100);
            // The target is kept out of the selection even where the step would pick it, as 40 is
            // for step 2: a move onto a selected row is refused.
            std::vector<int> selected, others;
            for (int i = 0; i < 100; ++i)
                (i % every == 0 && i != target ? selected : others).push_back(i);
            rows.select(selected);
            std::vector<int> expected;
            const bool before = target < selected.front();
            // Works out the result from the numbers alone, without the list. For step 7 and target
            // 1 it starts 1, 0, 7, 14, goes on to 98, and continues with 2, 3, 4.
            for (int i : others) {
                if (i == target && before)
                    expected.insert(expected.end(), selected.begin(), selected.end());
                expected.push_back(i);
                if (i == target && !before)
                    expected.insert(expected.end(), selected.begin(), selected.end());
            }
            MirrorObserver mirror(rows.list);
            rows.list.addObserver(&mirror);
            ASSERT_TRUE(rows.list.moveSelectionToRow(target));
            rows.list.removeObserver(&mirror);
            EXPECT_EQ(rows.order(), expected);
            EXPECT_EQ(rows.selectedTopics(), selected);
            EXPECT_EQ(mirror.faults, std::vector<std::string>{});
            // The lookup from topic to row must agree with the new order as well, not just the
            // rows as read from top to bottom.
            for (int r = 0; r < rows.list.count(); ++r)
                ASSERT_EQ(rows.list.rowOf(rows.list.at(r)), r);
        }
    }
}

// Searches ignore letter case and give the first match in row order, so the answer can depend on
// how the list is ordered. The prefix "alph" meets alpha first when sorted, but Alphabet first in
// user order, where it stands at row 1 and alpha at row 2.
TEST(TopicListModel, FindingRows) {
    for (bool user : {false, true}) {
        SCOPED_TRACE(user);
        ListFixture f;
        f.list.setUserOrder(user);
        // In user order the rows stand Gamma, Alphabet, alpha, Beta.
        f.add("alpha", 2);
        f.add("Alphabet", 1);
        f.add("Beta", 3);
        f.add("Gamma", 0);
        struct {
            bool exact;
            const char* text;
            // A name rather than a row number, because the same topic stands at different rows in
            // the two orders.
            const char* found; // null: -1
        } cases[] = {
            {true, "ALPHA", "alpha"},
            {true, "Alph", nullptr},
            {false, "alph", user ? "Alphabet" : "alpha"},
            {false, "ALPHAB", "Alphabet"},
            {false, "g", "Gamma"},
            {false, "x", nullptr},
            {false, "", user ? "Gamma" : "alpha"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            const int row = c.exact ? f.list.findExact(c.text) : f.list.findPrefix(c.text);
            if (!c.found)
                EXPECT_EQ(row, -1);
            else
                EXPECT_EQ(row, f.rowOfName(c.found));
        }
        // From a start past the only match there is none.
        const int alpha = f.rowOfName("alpha");
        EXPECT_EQ(f.list.findExact("alpha", alpha + 1), -1);
        // Sorted, Alphabet follows alpha and still matches. In user order just Beta comes after
        // it, so nothing is found.
        EXPECT_EQ(f.list.findPrefix("alpha", alpha + 1), user ? -1 : f.rowOfName("Alphabet"));
        const VTopic* beta = &f.index.find("beta")->key();
        EXPECT_EQ(f.list.findTopic(beta), f.rowOfName("Beta"));
        // The range ends one row above Beta, so a topic that is in the list is still not found.
        EXPECT_EQ(f.list.findTopic(beta, 0, f.rowOfName("Beta") - 1), -1);
    }
}

// Removes every third row, 33 of 100, from 1 to 97. That is announced as one reset, followed by
// "sel" because the selected topic 1 is among those that go while 2 stays.
TEST(TopicListModel, ScatteredRowsGoInOneReset) {
    NumberedRows rows(100);
    std::vector<int> gone, kept;
    for (int i = 0; i < 100; ++i)
        (i % 3 == 1 ? gone : kept).push_back(i);
    rows.select({1, 2});
    // Set before the mirror listens, like the selection, so neither adds a notice.
    rows.list.setCaretRow(4);
    MirrorObserver mirror(rows.list);
    rows.list.addObserver(&mirror);
    rows.list.removeRows(gone);
    rows.list.removeObserver(&mirror);
    EXPECT_EQ(mirror.notices, (std::vector<std::string>{"+reset", "reset", "sel"}));
    EXPECT_EQ(mirror.faults, std::vector<std::string>{});
    EXPECT_EQ(rows.order(), kept);
    // Topic 2 is still selected although it now stands at row 1.
    EXPECT_EQ(rows.selectedTopics(), std::vector<int>{2});
    // The caret stood on 4, which went: the row after it takes its place.
    EXPECT_EQ(rows.list.caretRow(), 3);
    std::vector<int> numbers(kept.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    EXPECT_EQ(rows.orderNumbers(), numbers);
}
