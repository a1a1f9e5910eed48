/*
 * Checks four commands that work on a folder's topics: forgetting stored window placements,
 * forcing word wrap, counting words, and preparing a file to be handed on. Each test builds a
 * folder, sets the header words and records the command reads, scripts the answers to its
 * messages, and then looks at the records, the open editors and the folder's modified state.
 * Messages must be scripted before the command runs, since it asks its question during the call.
 */
#include "core/folder/topicmaintenance.h"
#include "operationfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;

// The count returned covers topics that had a placement to lose: Unplaced is selected but adds
// nothing, so the result is 1 and not 2. When topics do not open at their last position, the
// records stay as they are and the result is 0.
TEST(ResetSizes, OnlyStoredPlacementsAndOnlyWhenTopicsOpenThere) {
    for (bool openAtLast : {false, true}) {
        SCOPED_TRACE(openAtLast);
        OperationFolder of({"Placed", "Unplaced", "NotSelected"});
        of.f->header().setWord(FolderHeader::OpenAtLastPosition, openAtLast ? 1 : 0);
        for (const char* n : {"Placed", "NotSelected"}) {
            of.topic(n)->value().record().setRect(Rect16{5, 6, 200, 100});
            of.topic(n)->value().record().setSelection(7, 9);
        }
        of.select({of.row("Placed"), of.row("Unplaced")});
        EXPECT_EQ(resetSelectedSizes(*of.f), openAtLast ? 1 : 0);
        const TopicWindowRecord& placed = of.topic("Placed")->value().record();
        EXPECT_EQ(placed.rect().recorded(), !openAtLast);
        EXPECT_EQ(placed.selectionEnd(), openAtLast ? 0 : 9);
        EXPECT_TRUE(of.topic("NotSelected")->value().record().rect().recorded());
        // Dropping a placement counts as a change of the desktop, not of the topics, so the folder
        // is not marked modified.
        EXPECT_EQ(of.f->desktopChanged(), openAtLast);
        EXPECT_FALSE(of.f->modified());
    }
}

// The answer reaches a closed topic through its record and an open one through its editor as well.
// Other is not selected and keeps its setting.
TEST(ForceWordWrap, TheAnswerGoesToEditorsRecordsAndTheDefault) {
    struct {
        int answer;
        // Empty after a cancel, which is different from false, the answer that turns wrapping off.
        std::optional<bool> result;
        bool modified;
    } cases[] = {
        {platform::ResultYes, true, true},
        // Off is what every topic has already: nothing changes but the default.
        {platform::ResultNo, false, false},
        {platform::ResultCancel, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        OperationFolder of({"Closed", "Open", "Other"});
        FakeEditor& editor = of.openEditor("Open");
        // Lets the last check tell a default written as 0 from one left alone: after a cancel it
        // still reads 7.
        of.f->header().setWord(FolderHeader::WordWrapDefault, 7); // neither answer
        of.select({of.row("Closed"), of.row("Open")});
        ScriptedMessages sink;
        sink.expect(msg::ForceWordWrap, c.answer);
        EXPECT_EQ(forceWordWrap(*of.f), c.result);
        EXPECT_EQ(of.f->modified(), c.modified);
        const bool on = c.result.value_or(false);
        EXPECT_EQ(of.topic("Closed")->value().record().wordWrap(), on);
        EXPECT_EQ(editor.wrap, on);
        EXPECT_FALSE(of.topic("Other")->value().record().wordWrap());
        EXPECT_EQ(of.f->header().word(FolderHeader::WordWrapDefault), c.result ? (on ? 1 : 0) : 7);
    }
}

// A topic's name counts along with its text. For Intro that is 5 characters and 1 word, and "it's
// a&b test" adds 4 + 1 + 3 + 1 + 4 = 13 characters and 3 words.
TEST(WordCount, NamesAndTextsOfTheSelectedTopics) {
    struct {
        std::vector<std::pair<std::string, std::string>> topics;
        std::int64_t words;
        std::int64_t characters;
    } cases[] = {
        // The name, it's, a&b and test; CR is no character.
        {{{"Intro", "it's a&b test"}}, 4, 5 + 13},
        // The line break counts once: its LF.
        {{{"Intro", "it's a&b\r\ntest"}}, 4, 5 + 13},
        // A word never runs from a name into its text or into the next topic.
        {{{"One", "two"}, {"Three", "four five"}}, 5, 3 + 3 + 5 + 9},
        {{{"Empty", ""}}, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topics.front().second);
        OperationFolder of;
        for (const auto& [name, text] : c.topics)
            ASSERT_TRUE(addTopicWithText(*of.f, name, text));
        // Takes in all rows, so the totals run over every topic of the case.
        std::vector<int> all;
        for (int r = 0; r < of.f->list().count(); ++r)
            all.push_back(r);
        of.select(all);
        ScriptedMessages sink;
        sink.expect(msg::SelectedWordCounts);
        std::optional<WordCount> counted = countSelectedWords(*of.f);
        ASSERT_TRUE(counted);
        EXPECT_EQ(counted->words, c.words);
        EXPECT_EQ(counted->characters, c.characters);
        // The number must also reach the user in the message, not just the caller.
        EXPECT_NE(
            sink.recorded().at(0).text.find("Total number of words = " + std::to_string(c.words)),
            std::string::npos);
    }
}

// An open editor's unsaved text is what gets counted. The name T and "one two three" make 4 words.
TEST(WordCount, CountsWhatTheEditorShows) {
    OperationFolder of({"T"});
    FakeEditor& editor = of.openEditor("T");
    editor.modified = true;
    editor.text = "one two three";
    of.select({0});
    ScriptedMessages sink;
    sink.expect(msg::SelectedWordCounts);
    std::optional<WordCount> counted = countSelectedWords(*of.f);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->words, 4);
}

// The recorder runs after Yes alone. The file is not saved after a cancel or when the recorder
// refuses; No saves it without the desktop.
TEST(PrepareDistributable, TheDesktopGoesWithTheFileOnlyWhenAskedFor) {
    struct {
        bool restoreDesktop;
        int answer; // 0: not asked
        bool recorderAgrees;
        bool recorded;
        bool saved;
    } cases[] = {
        {false, 0, true, false, true},
        {true, platform::ResultYes, true, true, true},
        {true, platform::ResultNo, true, false, true},
        {true, platform::ResultCancel, true, false, false},
        {true, platform::ResultYes, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.restoreDesktop << " " << c.answer);
        FolderFixture fx;
        auto f = fx.open(folderBytes(9049, 0, {{"A", "a", {}}, {"B", "b", {}}}));
        ASSERT_TRUE(f);
        NameRegistry<ITopicEditor> editors;
        f->setEditorRegistry(&editors);
        f->header().setWord(FolderHeader::RestoreDesktop, c.restoreDesktop ? 1 : 0);
        FakeEditor editor;
        ASSERT_TRUE(f->makeWorkingCopy(*f->index().find("A"), false));
        // An editor is found under its topic's working copy name, so the copy has to be made
        // before the editor can be registered.
        editors.add(f->index().find("A")->value().workingCopyName(), &editor);
        // Gives B a desktop flag from before the command, so the last check can show that it has
        // been cleared.
        f->index().setDesktopBits("B", TopicWindowRecord::SelectedRow);
        bool recorded = false;
        ScriptedMessages sink;
        if (c.answer)
            sink.expect(msg::DistributeDesktop, c.answer);
        EXPECT_EQ(prepareDistributable(*f,
                                       [&](Folder&) {
                                           recorded = true;
                                           return c.recorderAgrees;
                                       }),
                  c.saved);
        EXPECT_EQ(recorded, c.recorded);
        // The folder counts as modified exactly when the save did not take place.
        EXPECT_EQ(f->modified(), !c.saved);
        // The image is in the file at most; the folder keeps none afterwards.
        if (c.answer != platform::ResultCancel)
            EXPECT_EQ(f->index().find("B")->value().record().desktopFlags(), 0);
    }
}
