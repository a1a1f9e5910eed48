/*
 * Runs the add, rename and delete commands on a small folder with scripted answers to their
 * prompts and messages. A command asks its question, changes the index, the list, the working
 * copies and the editors, and reports what it did; the tests compare all of these, because a
 * refused or failed command must leave them agreeing with each other. Answers and expected
 * messages are queued before the call and used up in it. New working copies are numbered, so a
 * test can tell the file name the next topic will get.
 */
#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/folder/topicnormalize.h"
#include "operationfixture.h"
#include "scriptedmessages.h"

#include <ctime>
#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Uses EXPECT because the fatal ASSERT macros return without a value and do not fit a function
// that returns a string. After a failed read the test goes on with whatever text there is.
std::string fileText(const fs::path& p) {
    std::string out;
    EXPECT_TRUE(fileio::readWholeFile(p, out)) << p;
    return out;
}

// Hears every notice; the operations must leave nothing a view would flash.
struct NoticeLog : ITopicListObserver {
    // Holds the first row of each insert, removal and move, and for a move its destination too.
    // The tests need just to know whether it stayed empty.
    std::vector<std::string> seen;
    void aboutToInsertRows(int f, int) override { seen.push_back("+ins " + std::to_string(f)); }
    void rowsInserted(int f, int) override { seen.push_back("ins " + std::to_string(f)); }
    void aboutToRemoveRows(int f, int) override { seen.push_back("+rem " + std::to_string(f)); }
    void rowsRemoved(int f, int) override { seen.push_back("rem " + std::to_string(f)); }
    void aboutToMoveRows(int f, int, int d) override {
        seen.push_back("+mov " + std::to_string(f) + ">" + std::to_string(d));
    }
    void rowsMoved(int f, int, int d) override {
        seen.push_back("mov " + std::to_string(f) + ">" + std::to_string(d));
    }
};

// A string shorter than the prefix compares unequal, so empty text simply gives false.
bool startsWith(const std::string& s, std::string_view p) {
    return s.compare(0, p.size(), p) == 0;
}

} // namespace

// Follows a typed name to the stored one. Outer blanks go, UTF-8 becomes ANSI, so the two bytes C3
// A9 turn into E9, and a name that ANSI cannot hold is refused. For the section names, a run of
// blanks shrinks to one, a word after the section is dropped, and a missing section gets a
// placeholder. Names starting with two tildes open no editor.
TEST(AddTopic, TypedNamesBecomeTopicsWithTheirTextAndEditor) {
    struct {
        std::optional<std::string> typed; // UTF-8, as the dialog gives it
        const char* stored;               // ANSI; null: nothing added
        bool builtinText;
        bool editor;
        std::vector<int> messages;
    } cases[] = {
        {"Intro", "Intro", false, true, {}},
        {"  Padded name \t", "Padded name", false, true, {}},
        {"Caf\xC3\xA9", "Caf\xE9", false, true, {}},
        {"~HpjReplaceSection",
         "~HpjReplaceSection put-hpj-section-name-here!",
         true,
         true,
         {msg::SpecialTopicNames}},
        {"~HpjAddToSection    Windows",
         "~HpjAddToSection Windows",
         true,
         true,
         {msg::SpecialTopicNames}},
        {"~hpjaddtosection Windows Extra",
         "~hpjaddtosection Windows",
         true,
         true,
         {msg::SpecialTopicNames}},
        {"~HelpAttributes Main", "~HelpAttributes Main", true, true, {msg::SpecialTopicNames}},
        {"~CNTFileContents", "~CNTFileContents", true, true, {msg::SpecialTopicNames}},
        {"~Other", "~Other", false, true, {}},
        {"~~Notes", "~~Notes", false, false, {}},
        {"   ", nullptr, false, false, {}},
        {std::nullopt, nullptr, false, false, {}},
        {"\xE6\x97\xA5", nullptr, false, false, {msg::NameNotAnsi}},
        {"Existing", nullptr, false, false, {msg::TopicExists}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(cancelled)"));
        // The warning about special names comes once a run. Without this reset just the first
        // special case would show it, and the later ones would wait for a message in vain.
        forgetSpecialNameWarning();
        OperationFolder of({"Existing"});
        of.prompts.answer(c.typed);
        ScriptedMessages sink;
        for (int id : c.messages)
            sink.expect(id);
        const int rowsBefore = of.f->list().count();
        AddedTopic added = addTopic(*of.f);
        EXPECT_TRUE(sink.allMet());
        ASSERT_EQ(of.prompts.asked.size(), 1u);
        EXPECT_EQ(of.prompts.asked[0].title, "Add A Topic");
        EXPECT_EQ(of.prompts.asked[0].prompt, "Enter Topic Name");
        EXPECT_EQ(of.prompts.asked[0].maxLength, 255);
        if (!c.stored) {
            EXPECT_EQ(added.topic, nullptr);
            EXPECT_EQ(of.f->list().count(), rowsBefore);
            // The index must have no more topics than before either: a name entered there without
            // a row would block a later try.
            EXPECT_EQ(of.f->index().count(), static_cast<size_t>(rowsBefore));
            EXPECT_FALSE(of.f->modified());
            continue;
        }
        ASSERT_NE(added.topic, nullptr);
        EXPECT_EQ(added.topic->name(), c.stored);
        EXPECT_EQ(added.defaultText, c.builtinText);
        EXPECT_EQ(added.openEditor, c.editor);
        EXPECT_FALSE(added.pasteClipboard);
        EXPECT_TRUE(of.f->modified());
        // The new topic becomes the whole selection, whatever was selected before.
        EXPECT_EQ(of.f->list().selectedRows(), std::vector<int>{of.row(c.stored)});
        const std::string text = fileText(added.topic->value().workingCopyName());
        if (c.builtinText) {
            // A comment block whose every line ends in CR LF, without the end marker.
            EXPECT_GT(text.size(), 40u);
            EXPECT_TRUE(text[0] == ';' || startsWith(text, "//")) << text;
            EXPECT_EQ(text.find("~~"), std::string::npos);
            EXPECT_TRUE(text.ends_with("\r\n"));
            // The i > 0 test keeps a line feed at the very start from reading in front of the
            // text; it fails the check instead.
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] == '\n')
                    EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << i;
        } else {
            // A topic without a built-in text starts with a single blank, not with an empty file.
            EXPECT_EQ(text, " ");
        }
    }
}

// The two section prefixes share one text even though their section names differ, while ~RtfMacros
// has one of its own that begins with //.
TEST(AddTopic, BothProjectFilePrefixesGetTheSameBuiltinText) {
    forgetSpecialNameWarning();
    OperationFolder of;
    // The answers are used in this order, one for each addTopic call below.
    of.prompts.answer("~HpjReplaceSection A").answer("~HpjAddToSection B").answer("~RtfMacros");
    ScriptedMessages sink;
    sink.expect(msg::SpecialTopicNames); // once a run, not once a topic
    AddedTopic a = addTopic(*of.f);
    AddedTopic b = addTopic(*of.f);
    AddedTopic c = addTopic(*of.f);
    ASSERT_TRUE(a.topic && b.topic && c.topic);
    const std::string hpj = fileText(a.topic->value().workingCopyName());
    EXPECT_EQ(fileText(b.topic->value().workingCopyName()), hpj);
    EXPECT_NE(fileText(c.topic->value().workingCopyName()), hpj);
    EXPECT_TRUE(startsWith(fileText(c.topic->value().workingCopyName()), "//"));
}

// The folder's options decide which date stands in the prompt before the user types. No option
// gives an empty start, and the date-and-time word works even when the date bit is off.
TEST(AddTopic, DatePrefixIsTheInitialTextOfThePrompt) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so month 2 is March.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    // Leaves it to mktime to find out whether daylight saving time applies on that day.
    t.tm_isdst = -1;
    // Made from local time, so the prompt shows 09:07 in whatever time zone the test runs.
    const std::time_t moment = std::mktime(&t);
    struct {
        bool dateBit;
        std::uint16_t dateTime;
        std::uint16_t longDate;
        const char* initial;
    } cases[] = {
        {false, 0, 0, ""},
        {true, 0, 0, "03/05/26 "},
        {false, 1, 0, "03/05/26 09:07 AM "},
        {true, 0, 1, "Thursday, March 05, 2026 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        OperationFolder of;
        FolderHeader& h = of.f->header();
        // Sets the whole option byte, so no other option in it plays a part in the case.
        h.bytes()[FolderHeader::OptionBits] = c.dateBit ? FolderHeader::PrefixDateBit : 0;
        h.setWord(FolderHeader::PrefixDateTime, c.dateTime);
        h.setWord(FolderHeader::LongDate, c.longDate);
        // The answer is the full content of the field, prefix included, just as a user would leave
        // it after typing behind the date.
        of.prompts.answer(std::string(c.initial) + "Meeting");
        AddTopicRequest request;
        // Replaces the clock for this request, so the expected dates can be written out as
        // constants.
        request.clock = [moment] { return moment; };
        AddedTopic added = addTopic(*of.f, request);
        ASSERT_EQ(of.prompts.asked.size(), 1u);
        EXPECT_EQ(of.prompts.asked[0].initial, c.initial);
        EXPECT_FALSE(of.prompts.asked[0].selectInitial); // the caret after the prefix
        ASSERT_TRUE(added.topic);
        EXPECT_EQ(added.topic->name(), ansi::trimBlanks(std::string(c.initial) + "Meeting"));
    }
}

// The option to add without an editor gives way to a built-in text and to a paste, but a name with
// two tildes stays closed even when pasting. The clipboard is used where an editor opens and the
// topic has no built-in text.
TEST(AddTopic, EditorOpensUnlessTheOptionOrTheNameSaysNo) {
    struct {
        const char* name;
        bool noEditorOption;
        bool paste;
        bool editor;
        bool pasteClipboard;
    } cases[] = {
        {"Plain", false, false, true, false},
        {"Plain", true, false, false, false},
        // A built-in text is shown whatever the option says.
        {"~RtfMacros", true, false, true, false},
        // Paste New Topic opens its editor: the clipboard would be lost otherwise.
        {"Plain", true, true, true, true},
        {"Plain", false, true, true, true},
        // A built-in text is not pasted over.
        {"~RtfMacros", false, true, true, false},
        {"~~Links", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << c.noEditorOption << c.paste);
        forgetSpecialNameWarning();
        rememberSpecialNameWarningIn(nullptr);
        OperationFolder of;
        of.f->header().setWord(FolderHeader::NoEditorOnAdd, c.noEditorOption ? 1 : 0);
        of.prompts.answer(c.name);
        ScriptedMessages sink;
        // Matches ~RtfMacros and not ~~Links, whose second character is a tilde, so just the
        // former expects the warning.
        if (std::string_view(c.name).starts_with("~R"))
            sink.expect(msg::SpecialTopicNames);
        AddTopicRequest request;
        request.pasteNewTopic = c.paste;
        AddedTopic added = addTopic(*of.f, request);
        ASSERT_TRUE(added.topic);
        EXPECT_EQ(added.openEditor, c.editor);
        EXPECT_EQ(added.pasteClipboard, c.pasteClipboard);
    }
}

// B at row 1 is selected, so Zed takes row 1 with order number 1, and B and C each go down by one.
// The wrap and indent settings come from the folder header.
TEST(AddTopic, NewTopicTakesTheFolderDefaultsAndTheSelectedPlaceInUserOrder) {
    OperationFolder of({"A", "B", "C"});
    of.f->list().setUserOrder(true);
    of.f->header().setWord(FolderHeader::WordWrapDefault, 1);
    of.f->header().setWord(FolderHeader::AutoIndentDefault, 1);
    of.select({1});
    of.prompts.answer("Zed");
    AddedTopic added = addTopic(*of.f);
    ASSERT_TRUE(added.topic);
    EXPECT_EQ(listedNames(*of.f), (std::vector<std::string>{"A", "Zed", "B", "C"}));
    EXPECT_EQ(of.f->list().selectedRows(), std::vector<int>{1});
    EXPECT_TRUE(added.topic->value().record().wordWrap());
    EXPECT_TRUE(added.topic->value().record().autoIndent());
    EXPECT_EQ(added.topic->value().record().orderNumber(), 1);
}

TEST(AddTopic, AFailedWorkingCopyShowsNoRowAtAll) {
    OperationFolder of({"A"});
    // The next working copy name is taken by a link: it must not be followed.
    const fs::path next = of.fx.scratch() / "N0000001";
    // The link's target does not exist. Writing through the link would create it, and that is what
    // the check on "elsewhere" would show.
    fs::create_symlink(of.fx.dir() / "elsewhere", next);
    NoticeLog log;
    of.f->list().addObserver(&log);
    of.prompts.answer("B");
    ScriptedMessages sink;
    sink.expect(msg::CantCreateTempFile);
    AddedTopic added = addTopic(*of.f);
    of.f->list().removeObserver(&log);
    EXPECT_EQ(added.topic, nullptr);
    // The working copy must be tried before the row is inserted. Adding the row first and taking
    // it out again would leave two pairs of notices here.
    EXPECT_EQ(log.seen, std::vector<std::string>{});
    EXPECT_EQ(of.topic("B"), nullptr);
    EXPECT_FALSE(fs::exists(of.fx.dir() / "elsewhere"));
    EXPECT_NE(sink.recorded().at(0).text.find("N0000001"), std::string::npos);
}

// The limit is checked before the index entry or the working copy is made, so there is nothing to
// undo: one topic, one file in the scratch folder.
TEST(AddTopic, AFullListRefusesBeforeAnythingIsMade) {
    OperationFolder of({"A"});
    of.f->list().setRowLimit(1);
    of.prompts.answer("B");
    ScriptedMessages sink;
    sink.expect(msg::NoMoreTopics);
    EXPECT_EQ(addTopic(*of.f).topic, nullptr);
    EXPECT_EQ(of.topic("B"), nullptr);
    EXPECT_EQ(of.f->index().count(), 1u);
    for (const auto& e : fs::directory_iterator(of.fx.scratch()))
        EXPECT_EQ(e.path().filename(), "N0000000"); // A's, nothing for B
}

// With none or two selected the command gives its message and returns before the name prompt
// opens.
TEST(RenameTopic, OnlyOneSelectedTopicIsRenamed) {
    for (const std::vector<int>& selection : {std::vector<int>{}, std::vector<int>{0, 1}}) {
        OperationFolder of({"A", "B"});
        of.select(selection);
        ScriptedMessages sink;
        sink.expect(msg::SelectOneTopic);
        EXPECT_FALSE(renameSelectedTopic(*of.f));
        EXPECT_TRUE(of.prompts.asked.empty());
    }
}

// A rename that goes through moves the row to its sorted place and marks the folder modified.
// Typing the present name, nothing, or cancelling changes nothing and needs no message; another
// topic's name is refused even in different letter case.
TEST(RenameTopic, NewNamesAndWhatTheyDo) {
    struct {
        std::optional<std::string> typed;
        std::vector<std::string> rows; // afterwards
        // 0 stands for no message expected.
        int message;
        bool renamed;
    } cases[] = {
        {"Echo", {"Alpha", "Delta", "Echo"}, 0, true},
        {"  Able ", {"Able", "Alpha", "Delta"}, 0, true},
        // Letter case alone: same place, same text.
        {"CHARLIE", {"Alpha", "CHARLIE", "Delta"}, 0, true},
        {"Charlie", {"Alpha", "Charlie", "Delta"}, 0, false},
        {"delta", {"Alpha", "Charlie", "Delta"}, msg::TopicExists, false},
        {"", {"Alpha", "Charlie", "Delta"}, 0, false},
        {std::nullopt, {"Alpha", "Charlie", "Delta"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(cancelled)"));
        OperationFolder of({"Alpha", "Charlie", "Delta"});
        // Taken before the rename and used after it: the entry has to stay the same object, or
        // this pointer would no longer lead to the topic.
        QzAssociation* charlie = of.topic("Charlie");
        // A mark in the record that must still be there afterwards.
        charlie->value().record().setSelection(3, 4);
        FakeEditor& editor = of.openEditor("Charlie");
        of.select({1});
        of.prompts.answer(c.typed);
        ScriptedMessages sink;
        if (c.message)
            sink.expect(c.message);
        EXPECT_EQ(renameSelectedTopic(*of.f), c.renamed);
        EXPECT_EQ(listedNames(*of.f), c.rows);
        ASSERT_EQ(of.prompts.asked.size(), 1u);
        EXPECT_EQ(of.prompts.asked[0].title, "Rename A Topic");
        EXPECT_EQ(of.prompts.asked[0].prompt, "Enter New Topic Name");
        EXPECT_EQ(of.prompts.asked[0].initial, "Charlie");
        EXPECT_EQ(of.f->modified(), c.renamed);
        // The same entry under its new name: text, record and editor kept.
        EXPECT_EQ(of.f->index().count(), 3u);
        EXPECT_EQ(charlie->value().record().selectionStart(), 3);
        EXPECT_EQ(topicText(*of.f, charlie->name()), "Charlie text\r\n");
        // An open editor's title has to follow the new name, and in the refused cases still show
        // the old one.
        EXPECT_EQ(editor.title, charlie->name());
        EXPECT_EQ(of.f->list().selectedRows(),
                  std::vector<int>{of.f->list().rowOf(&charlie->key())});
    }
}

// After a deletion one row is selected: the one that now has the number of the first deleted row.
// With 0 and 2 gone that is row 0, now B. With 2 and 3 gone row 2 no longer exists and row 1 is
// taken, and an empty list selects nothing. Any answer but Yes leaves rows and selection alone.
TEST(DeleteTopics, QuestionsAndAnswers) {
    struct {
        std::vector<int> selected;
        int question;
        int answer;
        std::vector<std::string> rows;
        std::vector<int> selectedAfter;
    } cases[] = {
        {{1}, msg::ConfirmDeleteTopic, platform::ResultYes, {"A", "C", "D"}, {1}},
        {{1}, msg::ConfirmDeleteTopic, platform::ResultNo, {"A", "B", "C", "D"}, {1}},
        {{1, 2}, msg::ConfirmDeleteTopics, platform::ResultCancel, {"A", "B", "C", "D"}, {1, 2}},
        {{0, 2}, msg::ConfirmDeleteTopics, platform::ResultYes, {"B", "D"}, {0}},
        // The first deleted row is past the end afterwards: the last row.
        {{2, 3}, msg::ConfirmDeleteTopics, platform::ResultYes, {"A", "B"}, {1}},
        {{0, 1, 2, 3}, msg::ConfirmDeleteTopics, platform::ResultYes, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.size());
        OperationFolder of({"A", "B", "C", "D"});
        of.select(c.selected);
        ScriptedMessages sink;
        sink.expect(c.question, c.answer);
        const bool yes = c.answer == platform::ResultYes;
        EXPECT_EQ(deleteSelectedTopics(*of.f), yes);
        EXPECT_EQ(listedNames(*of.f), c.rows);
        EXPECT_EQ(of.f->list().selectedRows(), c.selectedAfter);
        EXPECT_EQ(of.f->index().count(), c.rows.size());
        EXPECT_EQ(of.f->modified(), yes);
        // A single topic is named in its question; several get a different message.
        if (c.question == msg::ConfirmDeleteTopic)
            EXPECT_EQ(sink.recorded().at(0).text, "Do you really want to delete topic 'B'?");
    }
}

// Deleting drops unsaved text on purpose: the editor is closed without storing it, and the topic's
// working copy is removed with it.
TEST(DeleteTopics, EditorsCloseWithoutSavingAndWorkingCopiesGo) {
    OperationFolder of({"A", "B"});
    FakeEditor& editor = of.openEditor("B");
    editor.modified = true;
    editor.text = "unsaved";
    // Copied before the deletion, since the entry that holds the name is gone afterwards.
    const fs::path wc = of.topic("B")->value().workingCopyName();
    of.select({1});
    // The false argument leaves out the question, so no message is scripted here.
    EXPECT_TRUE(deleteSelectedTopics(*of.f, false));
    EXPECT_TRUE(editor.closedWithoutSaving);
    EXPECT_EQ(editor.stores, 0);
    EXPECT_FALSE(fs::exists(wc));
    EXPECT_EQ(of.topic("B"), nullptr);
}

TEST(DeleteTopics, AWorkingCopyThatCannotGoStopsTheRest) {
    OperationFolder of({"A", "B", "C"});
    // A working copy name that is a directory with something in it: no
    // unlink removes it, whoever runs the test.
    const fs::path stuck = of.fx.scratch() / "stuck";
    fs::create_directories(stuck / "inside");
    // From here on, deleting B means removing that directory, which fails while there is something
    // in it.
    of.topic("B")->value().setWorkingCopyName(stuck.string());
    of.select({0, 1, 2});
    ScriptedMessages sink;
    sink.expect(msg::CantDeleteFile);
    // Returns true although it stopped early, because C had already been deleted.
    EXPECT_TRUE(deleteSelectedTopics(*of.f, false));
    // Last first: C went, B stopped the operation, A stays.
    EXPECT_EQ(listedNames(*of.f), (std::vector<std::string>{"A", "B"}));
    EXPECT_NE(sink.recorded().at(0).text.find("Temporary"), std::string::npos);
}
