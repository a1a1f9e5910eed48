/*
 * Runs the jump features that work on a whole folder of topics: collecting topic texts, turning
 * files into link topics, importing dropped files and finding a topic's help definition. A test
 * builds an OperationFolder with a few named topics, announces the boxes it expects and their
 * answers to a ScriptedMessages, calls one function and then checks both the result and what the
 * folder now holds. The announcements have to come before the call, since the answers steer the
 * path the code takes.
 */
#include "core/folder/topicoperations.h"
#include "core/jumps/definitionlocator.h"
#include "core/jumps/droppedfiles.h"
#include "core/jumps/topiccontents.h"
#include "operationfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::jumps;
using namespace topicraft::testing;

namespace fs = std::filesystem;

TEST(TopicContents, NamesBlankLinesAndTextsInListOrder) {
    OperationFolder of({"A", "B", "C"});
    of.select({0, 1, 2});
    const auto topics = selectedTopics(*of.f);
    const auto withNames = topicContentsText(*of.f, topics, true);
    ASSERT_TRUE(withNames);
    // With names, a topic gives its name, a blank line and its text. Two blank lines part it from
    // the next topic, and the last one ends in a single line break.
    EXPECT_EQ(*withNames, "A\r\n\r\nA text\r\n\r\n\r\nB\r\n\r\nB text\r\n\r\n\r\n"
                          "C\r\n\r\nC text\r\n");
    const auto bare = topicContentsText(*of.f, topics, false);
    ASSERT_TRUE(bare);
    // Without names the texts follow one another with one line break and no blank line.
    EXPECT_EQ(*bare, "A text\r\nB text\r\nC text\r\n");
}

TEST(TopicContents, AnUnreadableTextGivesNothing) {
    OperationFolder of({"A", "B"});
    ASSERT_TRUE(of.f->makeWorkingCopy(*of.topic("B"), false));
    // Deleting the working copy leaves B in the list with a text that can't be opened. A is still
    // readable, so the empty result below shows that one failure gives up the whole text instead
    // of returning A's part alone.
    fs::remove(of.topic("B")->value().workingCopyName());
    of.select({0, 1});
    ScriptedMessages sink;
    sink.expect(msg::CantOpenFile);
    EXPECT_FALSE(topicContentsText(*of.f, selectedTopics(*of.f), true));
}

namespace {

// The longer link name, holding the full path, which addFileLink turns to when the name with the
// bare file name is taken.
std::string linkOf(const fs::path& file) {
    return "~~JumpFile Link to " + file.string();
}

} // namespace

TEST(FileLinks, ANewLinkNamesTheFileAndHoldsItsFullName) {
    OperationFolder of({"A"});
    const fs::path file = of.fx.dir() / "report.doc";
    writeFileBytes(file, "x");
    ScriptedMessages sink;
    EXPECT_EQ(addFileLink(*of.f, file), LinkOutcome::Added);
    // The topic's name has only "report.doc". The full path stands in the first line of the text,
    // which is the line linkTopicTarget reads when the link is followed.
    const std::string name = "~~JumpFile Link to report.doc";
    ASSERT_TRUE(of.topic(name));
    EXPECT_EQ(topicText(*of.f, name),
              file.string() + "\r\n\r\nPut your comments about the above file here.");
    EXPECT_TRUE(of.f->modified());
    // The new link ends up as the only selected row.
    EXPECT_EQ(of.f->list().selectedRows(), std::vector<int>{of.row(name)});
}

// The short name is taken in each case, so the first question always comes. Yes goes on to the
// full name, which is added if free; if that is taken too, a second message follows and the file
// is skipped. No skips the file at once, and Cancel is reported as its own outcome.
TEST(FileLinks, ALinkThatExistsByShortAndFullName) {
    const int Yes = platform::ResultYes, No = platform::ResultNo, Cancel = platform::ResultCancel;
    struct {
        bool fullExists;
        int answer;
        LinkOutcome outcome;
        bool fullAdded;
    } cases[] = {
        {true, Yes, LinkOutcome::Skipped, false},
        {false, Yes, LinkOutcome::Added, true},
        {false, No, LinkOutcome::Skipped, false},
        {false, Cancel, LinkOutcome::Cancelled, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fullExists << " " << c.answer);
        OperationFolder of({"~~JumpFile Link to report.doc"});
        const fs::path file = of.fx.dir() / "report.doc";
        if (c.fullExists) {
            // The text "old" marks the existing topic, so that the check at the end of the loop
            // can tell it was not overwritten.
            ASSERT_TRUE(folder::addTopicWithText(*of.f, linkOf(file), "old"));
        }
        const std::size_t before = of.f->list().count();
        ScriptedMessages sink;
        sink.expect(msg::LinkNameExists, c.answer);
        if (c.fullExists)
            sink.expect(msg::LinkFullNameExists);
        EXPECT_EQ(addFileLink(*of.f, file), c.outcome);
        EXPECT_EQ(of.f->list().count(), before + (c.fullAdded ? 1 : 0));
        EXPECT_EQ(sink.recorded().front().caption, "Dropping Links...");
        EXPECT_NE(sink.recorded().front().text.find("(Topic: ~~JumpFile Link to report.doc)"),
                  std::string::npos);
        if (c.fullExists) {
            EXPECT_EQ(topicText(*of.f, linkOf(file)), "old");
        }
    }
}

TEST(DroppedFiles, ImportOrLink) {
    const int Yes = platform::ResultYes, No = platform::ResultNo, Cancel = platform::ResultCancel;
    struct {
        DroppedFilesAction action;
        int join; // the join question's answer; 0 when not asked
        // What dropFiles returns: both files when the question is answered Yes or No, none when it
        // is cancelled.
        int handled;
        // Only the beginnings of the names, because an imported topic's name goes on with the
        // file's full path, which differs from run to run.
        std::vector<std::string> added;
    } cases[] = {
        {DroppedFilesAction::Import, No, 2, {"Copy of ", "Copy of "}},
        {DroppedFilesAction::Import, Yes, 2, {"Copy of ", "Copy of "}},
        {DroppedFilesAction::Import, Cancel, 0, {}},
        {DroppedFilesAction::Link,
         0,
         2,
         {"~~JumpFile Link to one.txt", "~~JumpFile Link to two.txt"}},
    };
    // Carried from case to case, so the order of the table matters. The first question must offer
    // Yes and is answered No, the second must then offer No and is answered Yes, and the third
    // must offer Yes again. The folder and the sink are new each time, so the answer is remembered
    // outside both.
    int lastJoin = Yes;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.action) << " " << c.join);
        OperationFolder of({"A"});
        const fs::path one = of.fx.dir() / "one.txt", two = of.fx.dir() / "two.txt";
        writeFileBytes(one, "line one\r\nline two\r\n");
        writeFileBytes(two, "other\r\n");
        ScriptedMessages sink;
        if (c.join)
            sink.expect(msg::JoinLinesQuestion, c.join);
        const std::vector<fs::path> files = {one, two};
        EXPECT_EQ(dropFiles(*of.f, files, c.action), c.handled);
        // The previous answer is the next question's default button.
        if (c.join) {
            EXPECT_EQ(sink.recorded().front().defaultAnswer, lastJoin);
            if (c.join != Cancel)
                lastJoin = c.join;
        }
        std::vector<std::string> names = listedNames(*of.f);
        // Takes out the topic the folder started with, leaving just the added ones to compare by
        // position.
        names.erase(std::find(names.begin(), names.end(), "A"));
        ASSERT_EQ(names.size(), c.added.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i].substr(0, c.added[i].size()), c.added[i]);
        if (c.action == DroppedFilesAction::Import && c.handled) {
            const std::string first = "Copy of " + one.string();
            ASSERT_TRUE(of.topic(first));
            // Joining turns the break between the two lines into a space but keeps the one that
            // ends the text.
            EXPECT_EQ(topicText(*of.f, first), c.join == Yes
                                                   ? std::string("line one line two\r\n")
                                                   : std::string("line one\r\nline two\r\n"));
        }
    }
}

// Six files are dropped and a link to the first already exists, so its question gives the test a
// moment to act in the middle of the run. Escape is set while that box is open; the first file is
// still finished, and the other five are left alone.
TEST(DroppedFiles, EscapeStopsAfterTheCurrentFile) {
    OperationFolder of({"A"});
    std::vector<fs::path> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(of.fx.dir() / ("f" + std::to_string(i) + ".txt"));
        writeFileBytes(files.back(), "x");
    }
    ScriptedMessages sink;
    // The first link's question stands in for the user's Escape.
    ASSERT_TRUE(folder::addTopicWithText(*of.f, "~~JumpFile Link to f0.txt", "x"));
    sink.expect(msg::LinkNameExists, platform::ResultNo);
    // Passes everything on to the scripted sink and sets the Escape flag once the box has its
    // answer. The answer itself stays No, so the stop comes from the flag and not from a Cancel.
    struct EscapeOnBox : platform::IMessageSink {
        platform::IMessageSink* inner;
        int showBox(BoxKind k, int id, std::string_view cap, std::string_view text) override {
            const int answer = inner->showBox(k, id, cap, text);
            messages().setEscape();
            return answer;
        }
        void statusText(std::string_view t) override { inner->statusText(t); }
    } escape;
    escape.inner = &sink;
    messages().setSink(&escape);
    // The first file counts as handled although the answer No added nothing for it.
    EXPECT_EQ(dropFiles(*of.f, files, DroppedFilesAction::Link), 1);
    // `escape` is destroyed before `sink` at the end of the test, so the messages must not go on
    // pointing at it.
    messages().setSink(&sink);
    // "A" and the link made beforehand: no topic was added for f1.txt to f5.txt.
    EXPECT_EQ(of.f->list().count(), 2u);
    ASSERT_FALSE(sink.statusTexts().empty());
    EXPECT_NE(sink.statusTexts().front().find("Importing topics..."), std::string::npos);
}

namespace {

// The options statement stands before the topic's statement, and the search test below uses that
// order to bound the offset it gets.
const char* const kAttributes = "; attributes\r\nGlobalHelpOptions {}\r\n"
                                "HelpTopic \"Intro\" { Keywords = \"a\" }\r\n";

} // namespace

TEST(DefinitionLocator, FindsTheStatementInTheFirstAttributesTopicThatHasIt) {
    OperationFolder of({"Intro", "Other"});
    // This topic holds nothing but a comment, so the search has to go on to the second attributes
    // topic.
    ASSERT_TRUE(folder::addTopicWithText(*of.f, "~HelpAttributes 1", "; nothing here\r\n"));
    ASSERT_TRUE(folder::addTopicWithText(*of.f, "~HelpAttributes 2", kAttributes));
    of.select({of.row("Intro")});
    ScriptedMessages sink;
    const auto place = locateHelpTopicDefinition(*of.f);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->topic, "~HelpAttributes 2");
    const std::string text = kAttributes;
    // The place is just past the closing quote of the name: the opening quote is at 46 and "Intro"
    // with its quotes takes 7 characters, which gives 53.
    EXPECT_EQ(place->offset, text.find("\"Intro\"") + 7);
    EXPECT_FALSE(place->atError);
    const auto global = locateGlobalOptionsDefinition(*of.f);
    ASSERT_TRUE(global);
    EXPECT_EQ(global->topic, "~HelpAttributes 2");
    // The exact position is left open; it only has to lie inside the options statement, after its
    // start at 14 and before the next statement at 36.
    EXPECT_GT(global->offset, text.find("GlobalHelpOptions"));
    EXPECT_LT(global->offset, text.find("HelpTopic"));
}

// The cases fail one step further each time: two topics selected, an attributes topic selected, a
// proper topic without a definition, and a definition that names a topic the folder doesn't have.
// Only the last returns a place, marked as an error, so a caller must look at atError before
// taking it for the definition.
TEST(DefinitionLocator, Messages) {
    struct {
        std::vector<std::string> selected;
        const char* attributes;
        int message;
        bool place;
    } cases[] = {
        {{"Intro", "Other"}, kAttributes, msg::SelectOneTopic, false},
        {{"~HelpAttributes 1"}, kAttributes, msg::TopicNameReserved, false},
        {{"Other"}, kAttributes, msg::HelpTopicNotFound, false},
        // A wrong statement stops the search at the error.
        {{"Other"}, "HelpTopic \"NoSuchTopic\" {}\r\n", msg::InvalidDefinedTopicName, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        OperationFolder of({"Intro", "Other"});
        ASSERT_TRUE(folder::addTopicWithText(*of.f, "~HelpAttributes 1", c.attributes));
        std::vector<int> rows;
        for (const std::string& s : c.selected)
            rows.push_back(of.row(s));
        of.select(rows);
        ScriptedMessages sink;
        sink.expect(c.message);
        const auto place = locateHelpTopicDefinition(*of.f);
        EXPECT_EQ(place.has_value(), c.place);
        if (place) {
            EXPECT_TRUE(place->atError);
        }
    }
    // With no attributes topic in the folder at all, the search for the global options ends in a
    // message and no place.
    OperationFolder none({"Intro"});
    ScriptedMessages sink;
    sink.expect(msg::GlobalOptionsNotFound);
    EXPECT_FALSE(locateGlobalOptionsDefinition(*none.f));
}
