/*
 * Checks how topics are reordered in a folder list: by drops onto a row, by move commands and by
 * switching between sorted and user order, along with the list's status text. The tests build a
 * folder, select rows, call the function under test and compare listed names, order numbers and
 * the modified flag. The selection must be made before the call, because the functions act on the
 * selected rows. Expected messages are scripted beforehand too, so that a question finds its
 * answer waiting.
 */
#include "core/folder/topicorder.h"
#include "operationfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;

namespace {

// Ten topics T0..T9 in user order.
struct UserOrderFolder : OperationFolder {
    // Leaves the topics numbered as they are named and the folder unmodified, so a modified flag
    // seen later comes from the test's own operations.
    UserOrderFolder() {
        f->list().setUserOrder(true);
        for (int i = 0; i < 10; ++i)
            addTopicWithText(*f, "T" + std::to_string(i), "x");
        f->list().setUserOrder(false);
        f->list().setUserOrder(true); // numbered in name order
        f->setModified(false);
    }
};

} // namespace

TEST(TopicOrder, DropOnARowAsksAndMoves) {
    struct {
        bool noConfirm;
        int answer; // 0: no question
        bool moved;
    } cases[] = {
        {false, platform::ResultYes, true},
        {false, platform::ResultNo, false},
        {false, platform::ResultCancel, false},
        {true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        UserOrderFolder of;
        // Rows 2 and 5 lie above the target, row 8 below it. With the three taken out, T6 stands
        // at index 4, and the block goes in behind it at 5 to 7, its inner order kept.
        of.select({2, 5, 8});
        ScriptedMessages sink;
        if (c.answer)
            sink.expect(msg::ConfirmMoveTopics, c.answer);
        EXPECT_EQ(dropSelectedTopicsOnRow(*of.f, 6, c.noConfirm), c.moved);
        const std::vector<std::string> moved = {"T0", "T1", "T3", "T4", "T6",
                                                "T2", "T5", "T8", "T7", "T9"};
        const std::vector<std::string> kept = {"T0", "T1", "T2", "T3", "T4",
                                               "T5", "T6", "T7", "T8", "T9"};
        EXPECT_EQ(listedNames(*of.f), c.moved ? moved : kept);
        EXPECT_EQ(of.f->modified(), c.moved);
        if (c.answer) {
            EXPECT_EQ(sink.recorded().at(0).caption, "Move Topics");
            EXPECT_EQ(sink.recorded().at(0).text, "Do you really want to move the selected topics "
                                                  "to the position occupied by topic 'T6'?");
        }
    }
}

TEST(TopicOrder, DropsThatMoveNothing) {
    UserOrderFolder of;
    of.select({2, 5});
    {
        ScriptedMessages sink; // on a selected row: nothing, not even a question
        EXPECT_FALSE(dropSelectedTopicsOnRow(*of.f, 5, false));
    }
    toggleSortedList(*of.f);
    // The switch to sorted order itself marks the folder modified, so the flag is cleared to show
    // that the refused drop leaves it alone.
    of.f->setModified(false);
    ScriptedMessages sink;
    sink.expect(msg::NoReorderSorted);
    EXPECT_FALSE(dropSelectedTopicsOnRow(*of.f, 7, false));
    EXPECT_FALSE(of.f->modified());
}

TEST(TopicOrder, MoveCommandsMarkTheFolderChangedOnlyWhenTheyRun) {
    UserOrderFolder of;
    of.select({0});
    // T0 is already at the top, so nothing moves and the command returns false.
    EXPECT_FALSE(moveSelectedTopics(*of.f, TopicListModel::MoveKind::Top));
    EXPECT_FALSE(of.f->modified());
    EXPECT_TRUE(moveSelectedTopics(*of.f, TopicListModel::MoveKind::Bottom));
    EXPECT_TRUE(of.f->modified());
    EXPECT_EQ(listedNames(*of.f).back(), "T0");
    EXPECT_EQ(of.topic("T0")->value().record().orderNumber(), 9);
}

TEST(TopicOrder, ToggleKeepsTheSelectionAndNumbersUserOrder) {
    OperationFolder of({"Cherry", "Apple", "Banana"});
    // An earlier user order, kept in the records while the list is sorted.
    of.topic("Cherry")->value().record().setOrderNumber(0);
    // The gaps make the renumbering visible: 0, 5, 7 give Cherry, Banana, Apple, and after the
    // switch Apple holds 2.
    of.topic("Banana")->value().record().setOrderNumber(5);
    of.topic("Apple")->value().record().setOrderNumber(7);
    for (int r = 0; r < 3; ++r)
        of.f->index().takeOrderKeys(r);
    of.select({of.row("Banana"), of.row("Cherry")});
    // Returns the new state, true for sorted. The selection follows the topics, not the row
    // numbers.
    EXPECT_FALSE(toggleSortedList(*of.f));
    EXPECT_EQ(listedNames(*of.f), (std::vector<std::string>{"Cherry", "Banana", "Apple"}));
    EXPECT_TRUE(of.f->header().userOrder());
    EXPECT_TRUE(of.f->modified());
    EXPECT_EQ(of.f->list().selectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(of.topic("Apple")->value().record().orderNumber(), 2);
    EXPECT_TRUE(toggleSortedList(*of.f));
    EXPECT_EQ(listedNames(*of.f), (std::vector<std::string>{"Apple", "Banana", "Cherry"}));
    EXPECT_FALSE(of.f->header().userOrder());
    EXPECT_EQ(of.f->list().selectedRows(), (std::vector<int>{1, 2}));
}

TEST(TopicOrder, ListStatusText) {
    OperationFolder empty;
    EXPECT_EQ(listStatusText(*empty.f, 0, -1), "");
    {
        ScriptedMessages sink; // an empty list shows nothing
        showListStatus(*empty.f, 0, -1);
    }
    OperationFolder of({"A", "B", "C", "D"});
    of.select({1, 3});
    // Rows are passed counting from zero and shown counting from one.
    EXPECT_EQ(listStatusText(*of.f, 1, 2), "Total topics:\t4\nVisible topics:\t2 to 3\n"
                                           "Selected topics:\t2\nFolder file: Untitled");
    ScriptedMessages sink;
    sink.expect(msg::ListStatus);
    showListStatus(*of.f, 0, 3);
}
