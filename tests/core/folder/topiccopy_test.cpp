/*
 * Copies, moves or links the selected topics of one folder into another and checks both folders,
 * the count returned and the messages shown. A name the target has already raises the replace
 * question, and once the copies are made a move asks again, unless told not to, before the copied
 * topics leave the source. The answers are scripted in a ScriptedMessages before the call. The
 * return value counts topics copied or linked, not topics deleted.
 */
#include "core/folder/topiccopy.h"
#include "operationfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;

namespace {

// A source with A, B, C all selected and a target that has its own B.
struct TwoFolders {
    OperationFolder source{{"A", "B", "C"}};
    OperationFolder target{{"B", "Z"}};
    TwoFolders() { source.select({0, 1, 2}); }
};

} // namespace

TEST(CopyTopics, AnswersToTheReplaceQuestion) {
    const int Yes = platform::ResultYes, No = platform::ResultNo, Cancel = platform::ResultCancel;
    // B is the one clash. Answered No, it is left out and the count is 2, for A and C. Cancel
    // arrives after A was copied, so the count is 1 and C never gets there. Declining the deletion
    // keeps the count at 3, since the copies are made by then.
    struct {
        bool move;
        int replace;     // the answer for B
        int confirmMove; // 0: not asked
        int copied;
        std::vector<std::string> sourceAfter;
        const char* targetB; // B's text in the target afterwards
        bool targetC;
    } cases[] = {
        {false, Yes, 0, 3, {"A", "B", "C"}, "B text\r\n", true},
        {false, No, 0, 2, {"A", "B", "C"}, "B text\r\n", true},
        // A move leaves the topic answered No in the source.
        {true, No, Yes, 2, {"B"}, "B text\r\n", true},
        {true, Yes, Yes, 3, {}, "B text\r\n", true},
        {true, Yes, No, 3, {"A", "B", "C"}, "B text\r\n", true},
        // Cancel ends everything at once: nothing leaves the source.
        {true, Cancel, 0, 1, {"A", "B", "C"}, "B text\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.move << " " << c.replace << " " << c.confirmMove);
        TwoFolders two;
        // The two B's differ, so a replace shows.
        ASSERT_TRUE(two.target.f->makeWorkingCopy(*two.target.topic("B"), false));
        // The text goes straight into the working copy's file, which is read in place of the
        // folder's text.
        writeFileBytes(two.target.topic("B")->value().workingCopyName(), "target's own B");
        ScriptedMessages sink;
        sink.expect(msg::ReplaceTopicInFolder, c.replace);
        if (c.confirmMove)
            sink.expect(msg::DeleteMovedTopics, c.confirmMove);
        // The second option, false here, is the one that makes a move delete without asking.
        EXPECT_EQ(copyDroppedTopics(*two.target.f, *two.source.f, {c.move, false}), c.copied);
        EXPECT_TRUE(sink.allMet());
        EXPECT_EQ(listedNames(*two.source.f), c.sourceAfter);
        EXPECT_EQ(topicText(*two.target.f, "A"), "A text\r\n");
        EXPECT_EQ(topicText(*two.target.f, "B"),
                  c.replace == Yes ? std::string(c.targetB) : "target's own B");
        EXPECT_EQ(two.target.topic("C") != nullptr, c.targetC);
        EXPECT_EQ(sink.recorded().at(0).text,
                  "(Untitled): Topic 'B' already exists!\r\nDo you want to replace it?");
        // Holds after Cancel too, because A had gone in before the question.
        EXPECT_TRUE(two.target.f->modified());
    }
}

TEST(CopyTopics, AMoveWithoutConfirmationDeletesAtOnce) {
    TwoFolders two;
    // Leaves out B, the name both folders have, so no replace question is due.
    two.source.select({0, 2});
    ScriptedMessages sink;
    EXPECT_EQ(copyDroppedTopics(*two.target.f, *two.source.f, {true, true}), 2);
    EXPECT_EQ(listedNames(*two.source.f), std::vector<std::string>{"B"});
    EXPECT_EQ(listedNames(*two.target.f), (std::vector<std::string>{"A", "B", "C", "Z"}));
}

TEST(CopyTopics, TheCopyTakesRecordAndTextButKeepsTheTargetsOrder) {
    OperationFolder source({"Note"});
    OperationFolder target({"P", "Q"});
    target.f->list().setUserOrder(true);
    TopicWindowRecord& r = source.topic("Note")->value().record();
    r.setWordWrap(true);
    r.setAutoIndent(true);
    r.setRect(Rect16{10, 20, 300, 200});
    // A number the copy must not bring along: placed ahead of the selected row 1, Note gets order
    // number 1 in the target and Q moves down.
    r.setOrderNumber(42);
    // The text in the source's editor is newer than its working copy.
    FakeEditor& editor = source.openEditor("Note");
    editor.modified = true;
    editor.text = "typed just now";
    source.select({0});
    target.select({1});
    ScriptedMessages sink;
    ASSERT_EQ(copyDroppedTopics(*target.f, *source.f, {}), 1);
    const TopicWindowRecord& copied = target.topic("Note")->value().record();
    EXPECT_TRUE(copied.wordWrap());
    EXPECT_TRUE(copied.autoIndent());
    EXPECT_EQ(copied.rect(), (Rect16{10, 20, 300, 200}));
    EXPECT_EQ(listedNames(*target.f), (std::vector<std::string>{"P", "Note", "Q"}));
    EXPECT_EQ(copied.orderNumber(), 1);
    EXPECT_EQ(topicText(*target.f, "Note"), "typed just now");
    // The selection ends on the new topic, which now stands in row 1 where Q was.
    EXPECT_EQ(target.f->list().selectedRows(), std::vector<int>{1});
}

TEST(CopyTopics, AReplacedTopicsEditorClosesFirstOrTheReplaceIsSkipped) {
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        TwoFolders two;
        two.source.select({1});
        FakeEditor& editor = two.target.openEditor("B");
        editor.refuseClose = refuse;
        ScriptedMessages sink;
        sink.expect(msg::ReplaceTopicInFolder, platform::ResultYes);
        // A refused close takes the topic out of the move: nothing is copied, so there is no
        // deletion to confirm.
        if (refuse)
            sink.expect(msg::SkippingReplace);
        else
            sink.expect(msg::DeleteMovedTopics, platform::ResultYes);
        EXPECT_EQ(copyDroppedTopics(*two.target.f, *two.source.f, {true, false}), refuse ? 0 : 1);
        EXPECT_EQ(editor.closed, !refuse);
        // Skipped: B stays in the source.
        EXPECT_EQ(two.source.topic("B") != nullptr, refuse);
    }
}

TEST(LinkTopics, LinksPointBackAtTheSourceFolder) {
    FolderFixture fx;
    auto source =
        fx.open(folderBytes(9049, 0, {{"Intro", "x", {}}, {"Usage", "y", {}}}), "src.qxn");
    ASSERT_TRUE(source);
    source->list().selectOnly(0);
    source->list().setSelected(1, true);
    // Holds Usage's link beforehand, so of the two selected topics Intro alone is new. The topic
    // name carries the source's file name without its directory; the full path goes into the text.
    OperationFolder target({"~~JumpQxn Link to src.qxn::Usage"});
    ScriptedMessages sink;
    EXPECT_EQ(linkDroppedTopics(*target.f, *source), 1); // Usage's link is there already
    const QzAssociation* link = target.topic("~~JumpQxn Link to src.qxn::Intro");
    ASSERT_TRUE(link);
    EXPECT_EQ(topicText(*target.f, link->name()),
              (fx.dir() / "src.qxn").string() +
                  "::Intro\r\n\r\nPut your comments about the above file here.");
    EXPECT_EQ(target.f->list().selectedRows(),
              std::vector<int>{target.row("~~JumpQxn Link to src.qxn::Intro")});

    // A folder without a file has no path that a link could name, so nothing is linked.
    OperationFolder untitled({"A"});
    untitled.select({0});
    EXPECT_EQ(linkDroppedTopics(*target.f, *untitled.f), 0);
}
