/*
 * Runs EditorSearch over in-memory windows and checks what it selects, replaces and asks. Windows
 * built on one SharedSearch have the last search record and the id of the window that ran it in
 * common, so a find or replace started in one window decides what findNext() does in another. The
 * questions and messages are scripted through ScriptedMessages, and findNext() reports by its
 * FindNextStep whether it searched or a dialog or the folder search has to take over. The last
 * test covers the record's fixed byte form, which must survive a round trip.
 */
#include "core/base/ansi.h"
#include "core/editing/editorsearch.h"
#include "scriptedmessages.h"
#include "stringbuffer.h"

#include <gtest/gtest.h>

namespace topicraft::editing {
namespace {

using platform::ResultCancel;
using platform::ResultNo;
using platform::ResultYes;
using testing::ScriptedMessages;
using testing::StringBuffer;

SearchRecord findRecord(std::string text, bool caseSensitive = false) {
    SearchRecord r;
    r.searchText = std::move(text);
    r.caseSensitive = caseSensitive;
    return r;
}

// Leaves replaceMode at its default. EditorSearch::replace() turns it on in the shared record; a
// test that stores this record itself has to set it by hand.
SearchRecord replaceRecord(std::string text, std::string with, bool all, bool prompt) {
    SearchRecord r = findRecord(std::move(text));
    r.replaceText = std::move(with);
    r.allOccurrences = all;
    r.promptOnReplace = prompt;
    return r;
}

struct Window {
    Window(SharedSearch& shared, WindowId id, std::string text)
        : buffer(std::move(text)), edit(buffer), search(shared, id) {}
    // The order of these members matters: they are built in the order of declaration, and edit
    // works on buffer for as long as the window lives.
    StringBuffer buffer;
    EditText edit;
    EditorSearch search;
};

TEST(EditorSearchTest, FindIgnoresCaseUnlessAskedAndNeverWraps) {
    SharedSearch shared;
    Window w(shared, 1, "xx ABC yy abc");
    {
        ScriptedMessages script;
        w.search.find(w.edit, findRecord("abc"));
        EXPECT_EQ(w.buffer.selectionStart(), 3u);
        EXPECT_EQ(w.buffer.selectionEnd(), 6u);
        EXPECT_EQ(script.statusTexts().front(),
                  MessageService::formatFromTable(msg::PressEscToCancel,
                                                  StringTable::text(msg::SearchingText)));
    }
    EXPECT_EQ(w.search.findNext(w.edit), FindNextStep::Searched);
    EXPECT_EQ(w.buffer.selectionStart(), 10u);

    ScriptedMessages script;
    // The match at 10 is the last one. Wrapping round would select the one at 3 again instead of
    // giving this message.
    script.expect(msg::TextNotFound);
    EXPECT_EQ(w.search.findNext(w.edit), FindNextStep::Searched);
    EXPECT_EQ(script.recorded()[0].text, "'abc' not found!");
    EXPECT_EQ(w.buffer.selectionStart(), 10u) << "a failed search keeps the selection";
}

TEST(EditorSearchTest, CaseSensitiveFindSkipsOtherCases) {
    SharedSearch shared;
    Window w(shared, 1, "ABC abc");
    ScriptedMessages script;
    w.search.find(w.edit, findRecord("abc", true));
    EXPECT_EQ(w.buffer.selectionStart(), 4u);
}

TEST(EditorSearchTest, ReplaceAllWithoutPromptReplacesEverythingQuietly) {
    SharedSearch shared;
    Window w(shared, 1, "a cat, a CAT, a cAt");
    ScriptedMessages script; // no "not found" after a quiet replace-all
    // The new text contains the search text, so the search has to go on behind each replacement.
    // Looking at "catcat" again would find "cat" in it without end.
    w.search.replace(w.edit, replaceRecord("cat", "catcat", true, false));
    EXPECT_EQ(w.buffer.text(), "a catcat, a catcat, a catcat");
    EXPECT_TRUE(shared.record().replaceMode);
}

TEST(EditorSearchTest, PromptedReplaceFollowsTheAnswers) {
    SharedSearch shared;
    Window w(shared, 1, "1 x 2 x 3 x 4 x");
    ScriptedMessages script;
    // Yes changes the first x, No steps over the second and Cancel ends the run at the third, so
    // the fourth is not asked about. Each question first has its box placed below the caret line,
    // hence three placements.
    script.expect(msg::ReplaceOccurrence, ResultYes)
        .expect(msg::ReplaceOccurrence, ResultNo)
        .expect(msg::ReplaceOccurrence, ResultCancel);
    w.search.replace(w.edit, replaceRecord("x", "Y", true, true));
    EXPECT_EQ(w.buffer.text(), "1 Y 2 x 3 x 4 x");
    EXPECT_EQ(script.recorded()[0].caption, "Search/Replace");
    EXPECT_EQ(w.buffer.boxPlacements, 3);
}

TEST(EditorSearchTest, PromptedReplaceAllEndsWithNotFound) {
    SharedSearch shared;
    Window w(shared, 1, "x x");
    ScriptedMessages script;
    // With prompts the end of the run is announced, unlike in the quiet replace-all. The empty
    // replacement simply deletes both matches and leaves the blank between them.
    script.expect(msg::ReplaceOccurrence, ResultYes)
        .expect(msg::ReplaceOccurrence, ResultYes)
        .expect(msg::TextNotFound);
    w.search.replace(w.edit, replaceRecord("x", "", true, true));
    EXPECT_EQ(w.buffer.text(), " ");
}

TEST(EditorSearchTest, ReplaceOneOccurrenceAtATime) {
    SharedSearch shared;
    Window w(shared, 1, "x x");
    ScriptedMessages script;
    w.search.replace(w.edit, replaceRecord("x", "y", false, false));
    EXPECT_EQ(w.buffer.text(), "y x");
    // The same window ran the replace, so findNext() repeats it without a dialog and changes the
    // second x.
    EXPECT_EQ(w.search.findNext(w.edit), FindNextStep::Searched);
    EXPECT_EQ(w.buffer.text(), "y y");
}

TEST(EditorSearchTest, QuietReplaceNeverStartsInAnotherWindow) {
    SharedSearch shared;
    Window first(shared, 1, "x");
    Window second(shared, 2, "x x");
    ScriptedMessages script;
    first.search.replace(first.edit, replaceRecord("x", "y", true, false));
    // The shared record holds a replace without prompt that window 1 ran. Repeating it here would
    // change text without a question, so findNext() only asks for the dialog.
    EXPECT_EQ(second.search.findNext(second.edit), FindNextStep::OpenReplaceDialog);
    EXPECT_EQ(second.buffer.text(), "x x");

    // Confirmed there, the replacement runs and that window owns the search.
    second.search.replace(second.edit, shared.record());
    EXPECT_EQ(second.buffer.text(), "y y");
    EXPECT_EQ(shared.lastSearchWindow(), 2u);
}

TEST(EditorSearchTest, FindNextAsksForADialogWhenThereIsNothingToRun) {
    SharedSearch shared;
    Window w(shared, 1, "text");
    // There is no search text yet. replaceMode alone decides which of the two dialogs is asked
    // for.
    EXPECT_EQ(w.search.findNext(w.edit), FindNextStep::OpenFindDialog);
    shared.record().replaceMode = true;
    EXPECT_EQ(w.search.findNext(w.edit), FindNextStep::OpenReplaceDialog);

    // Prompting makes another window's replace safe to continue.
    shared.record() = replaceRecord("t", "T", false, true);
    shared.record().replaceMode = true;
    ScriptedMessages script;
    // One question only: allOccurrences is off, so the final t of "text" stays as it is.
    script.expect(msg::ReplaceOccurrence, ResultYes);
    EXPECT_EQ(w.search.findNext(w.edit), FindNextStep::Searched);
    EXPECT_EQ(w.buffer.text(), "Text");
}

TEST(EditorSearchTest, AFolderSearchHandedOverRunsAndGoesBackOnF3) {
    SharedSearch shared;
    Window w(shared, 1, "one two one");
    // The caret is put in front of the second "one". A search from the caret would select 8, one
    // from the top selects 0.
    w.buffer.setSelection(8, 8);
    ScriptedMessages script;
    w.search.continueFolderSearch(w.edit, findRecord("ONE"));
    EXPECT_EQ(w.buffer.selectionStart(), 0u) << "searched from the start of the text";
    EXPECT_EQ(w.search.findNext(w.edit), FindNextStep::FolderContinues);
    // An ordinary find ends the handover, so a later F3 belongs to the editor again.
    w.search.find(w.edit, findRecord("two"));
    EXPECT_FALSE(w.search.folderSearchHandedOver());
}

TEST(EditorSearchTest, AnchorIsFoundFromTheTop) {
    StringBuffer buffer("<a name=\"Here\">\r\n<A NAME=\"here\">");
    EditText edit(buffer);
    // The caret at the end shows that its position does not count. Case is ignored too: "HERE"
    // matches "Here" at 3, ahead of the second anchor.
    buffer.setSelection(buffer.length(), buffer.length());
    EXPECT_TRUE(EditorSearch::selectFromTop(edit, "name=\"HERE\""));
    EXPECT_EQ(buffer.selectionStart(), 3u);
    EXPECT_FALSE(EditorSearch::selectFromTop(edit, "missing"));
}

TEST(SearchRecordTest, FieldsSitAtTheirOffsetsAndUnknownBytesSurvive) {
    std::array<unsigned char, SearchRecord::kSize> bytes{};
    bytes[SearchRecord::kSearchTextOffset] = 'a';
    bytes[SearchRecord::kBitsOffset] = 0x07; // case, continue and an unknown bit
    bytes[SearchRecord::kAlsoContentsOffset] = 1;
    bytes[SearchRecord::kReplaceTextOffset] = 'b';
    bytes[SearchRecord::kAllOccurrencesOffset] = 2; // an odd "on"
    bytes[SearchRecord::kReplaceModeOffset] = 1;
    bytes[300] = 0x55; // behind the replace text's NUL

    SearchRecord r = SearchRecord::fromBytes(bytes.data());
    EXPECT_EQ(r.searchText, "a");
    EXPECT_EQ(r.replaceText, "b");
    EXPECT_TRUE(r.caseSensitive && r.continueFromCurrentTopic && r.alsoContents);
    EXPECT_TRUE(r.allOccurrences && r.replaceMode);
    EXPECT_FALSE(r.promptOnReplace);

    std::array<unsigned char, SearchRecord::kSize> out{};
    r.toBytes(out.data());
    // The whole block is compared, so the unknown bit, the 2 used as "on" and the stray byte at
    // 300 must all come back unchanged.
    EXPECT_EQ(out, bytes);

    r.caseSensitive = false;
    r.promptOnReplace = true;
    r.searchText = std::string(300, 'z'); // the field holds 254 and its NUL
    r.toBytes(out.data());
    // Only bit 0, case sensitivity, is cleared: 0x07 becomes 0x06, and the unknown bit stays set.
    EXPECT_EQ(out[SearchRecord::kBitsOffset], 0x06);
    EXPECT_EQ(out[SearchRecord::kPromptOffset], 1);
    EXPECT_EQ(SearchRecord::fromBytes(out.data()).searchText, std::string(254, 'z'));
    // The byte just in front of the flags is 0, so the shortened text has not run up to them.
    EXPECT_EQ(out[SearchRecord::kBitsOffset - 1], 0);
}

} // namespace
} // namespace topicraft::editing
