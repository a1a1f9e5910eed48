/*
 * Tests the search that walks the rows of a folder window, matching topic names and, if asked,
 * their texts. The fixture builds a folder and a search on it; a test confirms a dialog's record,
 * which puts it into the shared search state, and then runs find, replace or select. Find next
 * continues from that shared state. A hit in a name ends a find on its row, while a hit in a text
 * is handed to an editor through the fake window, which keeps a list of what it was given.
 * Messages are scripted before the walk that is to show them.
 */
#include "core/folder/itopiceditor.h"
#include "core/folder/nameregistry.h"
#include "core/folder/topicoperations.h"
#include "core/search/foldersearch.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::testing;
using editing::SearchRecord;
using search::FindNextStep;
using search::FolderSearch;
using search::SearchDialog;

namespace {

struct Handed {
    std::string topic;
    SearchRecord record;
};

// The window around the search: editors that take a hit, a cancel window.
struct FakeWindow : search::IFolderSearchHost {
    // The call is recorded before the answer is given, so a test can see the attempt even when
    // editorsOpen is false and the search is told that no editor took the hit.
    bool handOver(folder::QzAssociation& topic, const SearchRecord& record) override {
        handed.push_back({topic.name(), record});
        return editorsOpen;
    }
    bool openCancelWindow() override {
        cancelWindow = true;
        return true;
    }
    void closeCancelWindow() override { cancelWindow = false; }
    std::vector<Handed> handed;
    bool editorsOpen = true;
    bool cancelWindow = false;
};

// An editor with nothing to store that agrees to everything; what matters to the search is that it
// is registered for a topic.
struct OpenEditor : folder::ITopicEditor {
    bool isModified() const override { return false; }
    bool storeText() override { return true; }
    bool agreeToClose() override { return true; }
    void close() override {}
};

using Topics = std::vector<std::pair<std::string, std::string>>;

class FolderSearchTest : public ::testing::Test {
protected:
    // May be called again within a test: the folder and the search are new each time, but the
    // shared search state and the window's list of hits carry over, so loops have to clear or set
    // those themselves.
    void make(const Topics& topics, bool userOrder = true) {
        m_folder = m_fx.make();
        m_folder->setEditorRegistry(&m_editors);
        for (const auto& [name, text] : topics)
            ASSERT_TRUE(folder::addTopicWithText(*m_folder, name, text)) << name;
        // User order numbers the rows as they stand sorted.
        m_folder->list().setUserOrder(userOrder);
        // Adding the topics may have marked the folder as modified; cleared here, the flag later
        // tells only what the search did.
        m_folder->setModified(false);
        m_search = std::make_unique<FolderSearch>(*m_folder, m_shared, kThisFolder, m_window);
    }
    static SearchRecord record(const char* text, bool contents = false, bool fromCurrent = false) {
        SearchRecord r;
        r.searchText = text;
        r.alsoContents = contents;
        r.continueFromCurrentTopic = fromCurrent;
        return r;
    }
    static SearchRecord replacing(const char* text, const char* with, bool all, bool prompt) {
        SearchRecord r = record(text);
        r.replaceText = with;
        r.allOccurrences = all;
        r.promptOnReplace = prompt;
        return r;
    }
    void find(const SearchRecord& r) {
        // The search takes its record from the shared state, so confirm has to come before find. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_search->confirm(SearchDialog::Find, r));
        m_search->find();
    }
    void replace(const SearchRecord& r) {
        ASSERT_TRUE(m_search->replaceAllowed());
        ASSERT_TRUE(m_search->confirm(SearchDialog::Replace, r));
        m_search->replace();
    }
    std::vector<int> selection() const { return m_folder->list().selectedRows(); }
    std::vector<std::string> names() const { return listedNames(*m_folder); }
    void openEditorOn(const std::string& name) {
        folder::QzAssociation* topic = m_folder->index().find(name);
        ASSERT_TRUE(topic && m_folder->makeWorkingCopy(*topic, false));
        // Editors are registered under the name of the working copy, so that copy has to be made
        // before its name can serve as the key.
        m_editors.add(topic->value().workingCopyName(), &m_editor);
    }

    // The window id under which a confirmed search is remembered; a test uses this number plus one
    // to play another folder.
    static constexpr editing::WindowId kThisFolder = 7;
    FolderFixture m_fx;
    folder::NameRegistry<folder::ITopicEditor> m_editors;
    OpenEditor m_editor;
    std::unique_ptr<folder::Folder> m_folder;
    editing::SharedSearch m_shared;
    FakeWindow m_window;
    // Declared last so that it is destroyed first, before the folder, the shared state and the
    // window it was built with.
    std::unique_ptr<FolderSearch> m_search;
};

// Rows 0 to 3 in either order.
const Topics kTopics = {{"Alpha", "first text\r\n"},
                        {"Beta", "has the Needle inside\r\n"},
                        {"Delta", "another needle\r\n"},
                        {"Gamma alpha", "plain\r\n"}};

TEST_F(FolderSearchTest, FindWalksNamesAndTextsInListOrder) {
    // Each case starts on selectedBefore and names the row the walk must end on. Searching texts
    // for "needle" from row 2 passes over Beta in row 1 and stops at Delta. With case counting,
    // "alpha" skips "Alpha" in row 0 and ends at "Gamma alpha" in row 3. A search of names alone
    // that finds nothing leaves the selection on row 0, but one through the texts ends on the last
    // row.
    struct {
        const char* name;
        SearchRecord record;
        int selectedBefore;
        int message;          // 0: none
        int selectedRow;      // after the walk
        const char* handedTo; // "" when no editor got the search
    } cases[] = {
        // From the first topic its name counts too.
        {"first name", record("ALPHA"), 2, 0, 0, ""},
        {"case sensitive",
         [] {
             SearchRecord r = record("alpha");
             r.caseSensitive = true;
             return r;
         }(),
         0, 0, 3, ""},
        {"from the current row, its name is passed over", record("alpha", false, true), 0, 0, 3,
         ""},
        {"names only, nothing", record("zeta"), 0, msg::TextNotFound, 0, ""},
        {"texts, nothing", record("zeta", true), 0, msg::SearchReachedEnd, 3, ""},
        {"a text", record("needle", true), 0, 0, 1, "Beta"},
        {"a text from the current row", record("needle", true, true), 2, 0, 2, "Delta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(kTopics);
        m_folder->list().selectOnly(c.selectedBefore);
        m_window.handed.clear();
        ScriptedMessages script;
        if (c.message)
            script.expect(c.message);
        find(c.record);
        EXPECT_EQ(selection(), std::vector<int>{c.selectedRow});
        EXPECT_EQ(m_window.handed.empty() ? "" : m_window.handed.front().topic,
                  std::string(c.handedTo));
        // The expression looks at the first character of handedTo, so the search must report a
        // handover exactly in the cases that name a topic.
        EXPECT_EQ(m_search->handedOver(), *c.handedTo != 0);
        // Whatever the outcome, the long operation must be over when the walk returns.
        EXPECT_FALSE(messages().longOperation());
    }
}

TEST_F(FolderSearchTest, NotFoundNamesTheSearchText) {
    make(kTopics);
    ScriptedMessages script;
    script.expect(msg::TextNotFound);
    find(record("zeta"));
    EXPECT_EQ(script.recorded().at(0).text, "'zeta' not found!");
    // The status line told how to stop the walk, and is empty again.
    EXPECT_EQ(
        script.statusTexts(),
        (std::vector<std::string>{"Press ESC to cancel operation: \"Searching for text...\"", ""}));
}

TEST_F(FolderSearchTest, FindNextGoesOnFromTheRowAfterTheHit) {
    make(kTopics);
    find(record("a", true));
    // "Alpha": a name hit ends the walk on its row.
    EXPECT_EQ(selection(), std::vector<int>{0});
    EXPECT_TRUE(m_window.handed.empty());
    // Its own text comes next, then the next rows' names.
    EXPECT_EQ(m_search->findNext(), FindNextStep::Searched);
    EXPECT_EQ(selection(), std::vector<int>{1});
    EXPECT_TRUE(m_window.handed.empty()); // "Beta" holds an a in its name
    EXPECT_EQ(m_search->findNext(), FindNextStep::Searched);
    ASSERT_EQ(m_window.handed.size(), 1u);
    EXPECT_EQ(m_window.handed[0].topic, "Beta");
    // The editor gives the walk back: Beta's text is done.
    EXPECT_EQ(m_search->findNext(true), FindNextStep::Searched);
    EXPECT_EQ(selection(), std::vector<int>{2});
    EXPECT_EQ(m_window.handed.size(), 1u);
}

TEST_F(FolderSearchTest, FindNextInTheFolderGoesPastTheTextHandedOver) {
    make(kTopics);
    find(record("needle", true));
    ASSERT_EQ(m_window.handed.size(), 1u);
    // F3 in the folder window itself, its row still the editor's: the
    // editor has that text, the walk goes on below it.
    EXPECT_EQ(m_search->findNext(), FindNextStep::Searched);
    ASSERT_EQ(m_window.handed.size(), 2u);
    EXPECT_EQ(m_window.handed[1].topic, "Delta");
    // With another row chosen in between, that row's text is searched.
    m_folder->list().selectOnly(1);
    // Row 1 lies above the last hit in row 2, so the walk has to follow the selection and not the
    // place where it stopped.
    m_search->findNext();
    ASSERT_EQ(m_window.handed.size(), 3u);
    EXPECT_EQ(m_window.handed[2].topic, "Beta");
}

TEST_F(FolderSearchTest, AnOpenEditorTakesTheSearchWithItsOwnText) {
    make(kTopics);
    openEditorOn("Alpha");
    find(record("needle", true));
    // Its stored text has no needle; the editor's text is what counts.
    ASSERT_EQ(m_window.handed.size(), 1u);
    EXPECT_EQ(m_window.handed[0].topic, "Alpha");
    EXPECT_EQ(m_window.handed[0].record.searchText, "needle");
}

TEST_F(FolderSearchTest, NoEditorCouldOpenEndsTheWalkWithoutHandingOver) {
    make(kTopics);
    m_window.editorsOpen = false;
    find(record("needle", true));
    // One attempt and no more: the walk does not go on to Delta, which holds the text as well.
    EXPECT_EQ(m_window.handed.size(), 1u);
    EXPECT_FALSE(m_search->handedOver());
}

TEST_F(FolderSearchTest, ATextThatCannotBeReadEndsTheWalkAfterItsMessage) {
    make(kTopics);
    folder::QzAssociation* alpha = m_folder->index().find("Alpha");
    // The name "Alpha" does not contain the search text, so the walk has to read the text and
    // fails there. It then ends on row 0 and does not try Beta, which would have been a hit.
    std::filesystem::remove(alpha->value().workingCopyName());
    ScriptedMessages script;
    script.expect(msg::CantOpenFile);
    find(record("needle", true));
    EXPECT_TRUE(m_window.handed.empty());
    EXPECT_EQ(selection(), std::vector<int>{0});
    EXPECT_FALSE(messages().longOperation());
}

TEST_F(FolderSearchTest, AnOccurrenceAcrossTwoBlocksOfTheTextIsFound) {
    // The reader delivers a long text in blocks of about 32 KB; the search
    // text is placed at every position around the first block's end.
    for (std::size_t at = 32740; at < 32775; at += 3) {
        SCOPED_TRACE(at);
        std::string text(at, 'x');
        text += "needle";
        // Filled up to 40000 characters so that the text goes on well past the first block.
        text.append(40000 - text.size(), 'y');
        make({{"Long", text}});
        find(record("needle", true));
        ASSERT_EQ(m_window.handed.size(), 1u);
        m_window.handed.clear();
    }
}

TEST_F(FolderSearchTest, ReplaceIsRefusedInSortedPresentation) {
    make(kTopics, false);
    ScriptedMessages script;
    script.expect(msg::ReplaceNotSorted);
    EXPECT_FALSE(m_search->replaceAllowed());
    // F3 after a replace that was confirmed in user order says the same.
    m_folder->list().setUserOrder(true);
    ASSERT_TRUE(m_search->confirm(SearchDialog::Replace, replacing("a", "b", true, true)));
    m_folder->list().setUserOrder(false);
    script.expect(msg::ReplaceNotSorted);
    // The result says only that no dialog is needed; the replace itself was refused, as the
    // unchanged names show.
    EXPECT_EQ(m_search->findNext(), FindNextStep::Searched);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma alpha"}));
}

TEST_F(FolderSearchTest, ReplaceRenamesTopicsAndAsks) {
    const Topics topics = {{"New two", "a\r\n"},
                           {"Old", "b\r\n"},
                           {"Old one", "c\r\n"},
                           {"Old two", "d\r\n"},
                           {"Other", "e\r\n"}};
    // The row order stays as it was, because renaming does not sort a list in user order. In the
    // first case "Old two" would become "New two", which row 0 already has: Yes skips that topic
    // and the walk runs to its end, whereas No in the third case stops there without the end
    // message.
    struct {
        const char* name;
        SearchRecord record;
        // The messages must come in this order, each with the answer it gets. In the prompting
        // case No keeps "Old", Yes makes "Fresh one" and Cancel ends the walk at "Old two", so no
        // end message follows.
        std::vector<std::pair<int, int>> messages; // id, answer
        std::vector<std::string> after;
    } cases[] = {
        {"all, no prompt",
         replacing("old", "New", true, false),
         {{msg::ReplacedNameExists, platform::ResultYes}, {msg::SearchReachedEnd, 0}},
         {"New two", "New", "New one", "Old two", "Other"}},
        {"the first only",
         replacing("OLD", "Fresh", false, false),
         {},
         {"New two", "Fresh", "Old one", "Old two", "Other"}},
        {"a name already there ends the walk on No",
         replacing("old", "New", true, false),
         {{msg::ReplacedNameExists, platform::ResultNo}},
         {"New two", "New", "New one", "Old two", "Other"}},
        {"prompting: No, Yes, Cancel",
         replacing("old", "Fresh", true, true),
         {{msg::ReplaceOccurrence, platform::ResultNo},
          {msg::ReplaceOccurrence, platform::ResultYes},
          {msg::ReplaceOccurrence, platform::ResultCancel}},
         {"New two", "Old", "Fresh one", "Old two", "Other"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(topics);
        ScriptedMessages script;
        for (auto [id, answer] : c.messages)
            script.expect(id, answer);
        replace(c.record);
        EXPECT_EQ(names(), c.after);
        EXPECT_TRUE(script.allMet());
        // Every case renames at least one topic, including those that end early, so both flags
        // must be set.
        EXPECT_TRUE(m_search->replaced());
        EXPECT_TRUE(m_folder->modified());
    }
}

TEST_F(FolderSearchTest, ReplacingANameEmptyLeavesIt) {
    make({{"Drop me", "a\r\n"}, {"Keep", "b\r\n"}});
    ScriptedMessages script;
    // The search text covers the whole name, so nothing would remain of it. The topic is skipped
    // and the walk goes on; at the end it says that the end was reached and not that the text was
    // missing, since there was an occurrence.
    script.expect(msg::EmptyReplacedName).expect(msg::SearchReachedEnd);
    replace(replacing("drop me", "", true, false));
    EXPECT_EQ(names(), (std::vector<std::string>{"Drop me", "Keep"}));
    EXPECT_EQ(script.recorded().at(0).text,
              "Empty replaced value for this topic name 'Drop me'! Ignoring.");
    EXPECT_FALSE(m_folder->modified());
}

TEST_F(FolderSearchTest, ASilentReplaceAllShowsTheCancelWindowWhileItRuns) {
    make(kTopics);
    bool openDuring = false;
    struct Watch : ScriptedMessages {
        bool* seen;
        FakeWindow* window;
        // Called while the walk is running, which is the only time the window is open. Once seen,
        // the flag stays set, so later calls after the window has closed cannot undo it.
        void processPending() override { *seen = *seen || window->cancelWindow; }
    } script;
    script.seen = &openDuring;
    script.window = &m_window;
    script.expect(msg::TextNotFound);
    replace(replacing("zzz", "y", true, false));
    EXPECT_TRUE(openDuring);
    EXPECT_FALSE(m_window.cancelWindow);
}

TEST_F(FolderSearchTest, EscapeStopsTheWalk) {
    make(kTopics);
    struct Escaping : ScriptedMessages {
        int left = 3;
        void processPending() override {
            // Only the third call sets Escape; after that the counter is negative and does not
            // reach zero again.
            if (--left == 0)
                messages().setEscape();
        }
    } script;
    // Row 0's name and text, then Escape before row 1's name: nothing
    // found and nothing said.
    find(record("zeta", true));
    EXPECT_TRUE(m_window.handed.empty());
    EXPECT_EQ(selection(), std::vector<int>{0});
    EXPECT_FALSE(messages().longOperation());
}

TEST_F(FolderSearchTest, FindNextDecidesWhetherToGoOn) {
    struct {
        const char* name;
        bool replaceMode;
        bool prompt;
        bool lastHere;
        FindNextStep step;
    } cases[] = {
        {"find", false, false, false, FindNextStep::Searched},
        {"replace with prompting", true, true, false, FindNextStep::Searched},
        {"replace confirmed here", true, false, true, FindNextStep::Searched},
        {"silent replace of another folder", true, false, false, FindNextStep::OpenReplaceDialog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make({{"Nothing", "x\r\n"}});
        // The record is written directly because confirming it would make this folder the last one
        // searched, and the cases need to choose that themselves.
        m_shared.record() = replacing("zzz", "y", true, c.prompt);
        m_shared.record().replaceMode = c.replaceMode;
        m_shared.setLastSearchFolder(c.lastHere ? kThisFolder : kThisFolder + 1);
        ScriptedMessages script;
        // In the remaining case the walk does not start, so it has no message to show: a silent
        // replace confirmed in another folder must be confirmed here before it changes names.
        if (c.step == FindNextStep::Searched)
            script.expect(msg::TextNotFound);
        EXPECT_EQ(m_search->findNext(), c.step);
        EXPECT_EQ(names(), std::vector<std::string>{"Nothing"});
    }
    make({});
    m_shared.record() = {};
    EXPECT_EQ(m_search->findNext(), FindNextStep::OpenFindDialog); // nothing to search for yet
}

TEST_F(FolderSearchTest, SelectContainingSelectsEveryRowWithTheText) {
    struct {
        SearchRecord record;
        std::vector<int> rows;
    } cases[] = {
        {record("alpha"), {0, 3}},
        {record("needle", true), {1, 2}},
        {record("e", true), {0, 1, 2}},
        {record("zeta", true), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.searchText);
        make(kTopics);
        // Row 3 is selected beforehand to show that the old selection is replaced and not added
        // to: "zeta" has to leave no row selected. For "e", row 0 matches by its text and rows 1
        // and 2 by their names.
        m_folder->list().selectOnly(3);
        ASSERT_TRUE(m_search->confirm(SearchDialog::SelectContaining, c.record));
        m_search->selectContaining();
        EXPECT_EQ(selection(), c.rows);
        EXPECT_TRUE(m_window.handed.empty());
    }
}

TEST_F(FolderSearchTest, ConfirmedDialogsShareTheRecord) {
    make(kTopics);
    SearchRecord r = record("text", true, true);
    // An empty search text is refused; the assertions on the shared record below concern the
    // later, accepted dialogs.
    EXPECT_FALSE(m_search->confirm(SearchDialog::Find, record("")));
    ASSERT_TRUE(m_search->confirm(SearchDialog::Replace, r));
    // The mode comes from the dialog that was confirmed, as the record passed in does not set it.
    EXPECT_TRUE(m_shared.record().replaceMode);
    EXPECT_EQ(m_shared.lastSearchFolder(), kThisFolder);
    // Select Topics Containing keeps where the next search starts.
    r.continueFromCurrentTopic = false;
    ASSERT_TRUE(m_search->confirm(SearchDialog::SelectContaining, r));
    EXPECT_TRUE(m_shared.record().continueFromCurrentTopic);
    EXPECT_FALSE(m_shared.record().replaceMode);
}

} // namespace
