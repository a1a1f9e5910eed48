/*
 * Checks how text becomes topics in a folder, either from one source cut at delimiter lines or
 * from whole files that each make a topic. Sources in memory cover parsing, naming, duplicates,
 * joining of lines and the size limit, and real files cover opening and the remembered filter.
 * Injected read and write faults, as well as Escape, show what stays in the folder when an import
 * ends early. Expected messages are scripted before the import that raises them. Two large imports
 * and a test of the line reader's look-ahead close the set.
 */
#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/base/textformat.h"
#include "core/folder/folder.h"
#include "core/folder/textimport.h"
#include "core/folder/textreader.h"
#include "core/folder/textspool.h"
#include "core/folder/topicnormalize.h"
#include "core/folder/topicoperations.h"
#include "faultinjector.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Without arguments this gives the plain case: lines stay as they are, and a repeated name makes a
// new topic.
settings::TextImportOptions delimited(bool join = false, bool append = false) {
    settings::TextImportOptions o;
    o.delimiterLine = "#TOPIC";
    o.joinLines = join;
    o.appendDuplicates = append;
    return o;
}

// A ByteSource whose read at `failAt` fails, as a disk error would.
class FailingSource : public ByteSource {
public:
    FailingSource(std::string bytes, std::int64_t failAt)
        : m_bytes(std::move(bytes)), m_failAt(failAt) {}
    // The fault fires only when a read starts exactly at the chosen offset, so that must be a
    // place where the reader begins a fill. Any other read is served from the bytes held here.
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override {
        if (offset == m_failAt)
            return -1;
        return MemoryByteSource(m_bytes).readAt(offset, buffer, n);
    }
    std::int64_t size() const override { return static_cast<std::int64_t>(m_bytes.size()); }

private:
    std::string m_bytes;
    std::int64_t m_failAt;
};

class TextImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fx.make();
        // The note that the special name warning was shown is kept outside the folder, so a new
        // folder alone would not reset it and the tests would depend on their order.
        forgetSpecialNameWarning();
    }
    // Imports from memory; "in.txt" is only the name passed along, and no such file is made.
    bool import(const std::string& bytes, const settings::TextImportOptions& o = delimited()) {
        MemoryByteSource source(bytes);
        return importTopicsFromText(*folder, source, "in.txt", o);
    }
    std::vector<int> selectedRows() const { return folder->list().selectedRows(); }

    FolderFixture fx;
    std::unique_ptr<Folder> folder;
};

} // namespace

// The delimiter counts at the start of a line, and what follows it there is ignored. The name
// loses its outer blanks, a bare LF comes out as CR LF, and a last line without an end stays
// without one.
TEST_F(TextImportTest, DelimitedFileGivesOneTopicPerDelimiterWithTheNameOnTheNextLine) {
    ScriptedMessages messages;
    ASSERT_TRUE(import("preamble is skipped\n"
                       "#topic (case does not matter)\n"
                       "  First \r\n"
                       "line one\n"
                       "line two\r\n"
                       "#TOPIC\n"
                       "Second\n"
                       "#TOPIC\n"
                       "\n"
                       "last text"));
    EXPECT_EQ(listedNames(*folder),
              (std::vector<std::string>{"Empty Topic Name", "First", "Second"}));
    EXPECT_EQ(topicText(*folder, "First"), "line one\r\nline two\r\n");
    // A topic never ends up with an empty text; a single blank stands in for it.
    EXPECT_EQ(topicText(*folder, "Second"), " "); // the delimiter came at once
    EXPECT_EQ(topicText(*folder, "Empty Topic Name"), "last text");
    const QzAssociation* first = folder->index().find("First");
    EXPECT_TRUE(first->value().record().wordWrap());
    EXPECT_TRUE(first->value().record().autoIndent());
    EXPECT_TRUE(folder->modified());
    // The last topic imported is the one selected.
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
    EXPECT_EQ(messages.statusTexts().front(),
              "Press ESC to cancel operation: \"Importing topics...\"");
}

TEST_F(TextImportTest, FilesThatHoldNoTopicOrNoTextAreRefusedWithTheirMessage) {
    // The length 13 is needed because a plain literal would stop at the NUL. The other literal is
    // split after \x1A since "b" and "c" are hex digits and would be taken into the escape. Both
    // texts hold a good delimiter line, yet the odd character decides.
    const struct {
        std::string bytes;
        int message;
    } cases[] = {
        {"", msg::NoTopicInFile},
        {"text\nbut no delimiter line\n", msg::NoTopicInFile},
        {std::string("#TOPIC\0\nName\n", 13), msg::NotATextFile},
        {std::string("a\x1A") + "bc\n#TOPIC\nName\n", msg::NotATextFile},
    };
    // Each refusal must leave the folder empty, which is why one folder can serve all the cases.
    for (const auto& c : cases) {
        ScriptedMessages messages;
        messages.expect(c.message);
        EXPECT_FALSE(import(c.bytes)) << c.bytes;
        EXPECT_EQ(folder->index().count(), 0u);
    }
    ScriptedMessages messages;
    // Default options carry no delimiter, and the import refuses to start without one.
    messages.expect(msg::DelimiterRequired);
    EXPECT_FALSE(import("#TOPIC\nName\n", settings::TextImportOptions{}));
}

// Yes replaces the text but keeps the spelling "Old". No leaves that topic alone and makes a
// continuation, spelled as in the file. Cancel ends the import, so "Other" further down is never
// reached.
TEST_F(TextImportTest, AskingToReplaceAnExistingTopicFollowsTheAnswer) {
    const struct {
        int answer;
        bool ok;
        std::vector<std::string> names;
        std::string oldText;
    } cases[] = {
        {platform::ResultYes, true, {"Old", "Other"}, "imported\r\n"},
        {platform::ResultNo, true, {"Old", "old (Part 002.00)", "Other"}, "kept\r\n"},
        {platform::ResultCancel, false, {"Old"}, "kept\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        folder = fx.make();
        ASSERT_TRUE(addTopicWithText(*folder, "Old", "kept\r\n"));
        ScriptedMessages messages;
        messages.expect(msg::ReplaceTopicInFolder, c.answer);
        MemoryByteSource source("#TOPIC\nold\nimported\n#TOPIC\nOther\nx\n");
        // The last argument turns the question on; the fixture's helper leaves it out.
        EXPECT_EQ(importTopicsFromText(*folder, source, "in.txt", delimited(), true), c.ok);
        EXPECT_EQ(listedNames(*folder), c.names);
        EXPECT_EQ(topicText(*folder, "Old"), c.oldText);
    }
}

TEST_F(TextImportTest, CtrlZClosingTheFileIsDropped) {
    ScriptedMessages messages;
    // Ctrl-Z is accepted as the very last character only; with text after it, the source is
    // refused as not being text.
    ASSERT_TRUE(import("#TOPIC\nName\ntext\r\n\x1A"));
    EXPECT_EQ(topicText(*folder, "Name"), "text\r\n");
}

TEST_F(TextImportTest, DuplicateNamesGetContinuationNumbersOrAreAppended) {
    // The three spellings count as one name, because names are compared without regard to case.
    // Each new topic still keeps the spelling of its own line.
    const std::string bytes = "#TOPIC\nDup\none\n#TOPIC\ndup\ntwo\n#TOPIC\nDUP\nthree\n";
    {
        ScriptedMessages messages;
        ASSERT_TRUE(import(bytes));
        EXPECT_EQ(listedNames(*folder),
                  (std::vector<std::string>{"Dup", "dup (Part 002.00)", "DUP (Part 003.00)"}));
        EXPECT_EQ(topicText(*folder, "Dup (Part 003.00)"), "three\r\n");
    }
    folder = fx.make();
    {
        ScriptedMessages messages;
        ASSERT_TRUE(import(bytes, delimited(false, true)));
        EXPECT_EQ(listedNames(*folder), std::vector<std::string>{"Dup"});
        EXPECT_EQ(topicText(*folder, "Dup"), "one\r\ntwo\r\nthree\r\n");
    }
    // Appending goes to the highest continuation there is.
    folder = fx.make();
    {
        ScriptedMessages messages;
        addTopicWithText(*folder, "Dup", "base\r\n");
        // Parts 2 and 3 are missing on purpose: counting up to the first gap would stop at "Dup"
        // and append to the wrong topic.
        addTopicWithText(*folder, "Dup (Part 004.00)", "four\r\n");
        ASSERT_TRUE(import("#TOPIC\nDup\nmore\n", delimited(false, true)));
        EXPECT_EQ(topicText(*folder, "Dup"), "base\r\n");
        EXPECT_EQ(topicText(*folder, "Dup (Part 004.00)"), "four\r\nmore\r\n");
    }
}

TEST_F(TextImportTest, NoFreeContinuationNumberEndsTheImportWithMessage156) {
    ScriptedMessages messages;
    // The suffix " (Part 002.00)" takes 14 characters, and 241 + 14 = 255 is the longest name a
    // topic can have.
    const std::string base(250, 'n'); // continuations use its first 241 characters
    addTopicWithText(*folder, base, "x");
    // Takes all the numbers from 2 to 999, so that the import finds none left for this name.
    for (int n = 2; n <= 999; ++n)
        ASSERT_TRUE(addTopicWithText(*folder, continuationName(base, n), "x"));
    const std::size_t before = folder->index().count();
    messages.expect(msg::TooManyTopicNames);
    // "Other" stands before the name that cannot be placed. It is imported first and stays, hence
    // one topic more than before.
    EXPECT_FALSE(import("#TOPIC\nOther\nkept\n#TOPIC\n" + base + "\ntext\n"));
    EXPECT_EQ(folder->index().count(), before + 1);
    EXPECT_EQ(topicText(*folder, "Other"), "kept\r\n");
}

TEST_F(TextImportTest, LongTextsGoOnInContinuationTopicsOfAtMost20000Characters) {
    ScriptedMessages messages;
    // Two and a half times the limit, in lines of 100 characters with CR LF.
    std::string text;
    // 98 + 2 makes 100 bytes a line, so 500 lines give exactly 50000, and a full topic of 20000
    // would end on a line end.
    const std::string line = std::string(98, 'x') + "\r\n";
    while (text.size() < 50000)
        text += line;
    ASSERT_TRUE(import("#TOPIC\nLong\n" + text + "#TOPIC\nAfter\nend\n"));
    EXPECT_EQ(listedNames(*folder), (std::vector<std::string>{"After", "Long", "Long (Part 002.00)",
                                                              "Long (Part 003.00)"}));
    const std::string parts[] = {topicText(*folder, "Long"),
                                 topicText(*folder, "Long (Part 002.00)"),
                                 topicText(*folder, "Long (Part 003.00)")};
    // A size that is no multiple of 100 would mean a cut inside a line. Joined again, the parts
    // must equal the source, so nothing is lost or added at the seams.
    for (const std::string& p : parts) {
        EXPECT_LE(p.size(), 20000u);
        EXPECT_EQ(p.size() % line.size(), 0u) << "a line was split";
    }
    EXPECT_EQ(parts[0] + parts[1] + parts[2], text);
    EXPECT_EQ(topicText(*folder, "After"), "end\r\n");
}

TEST_F(TextImportTest, ALineLongerThanATopicIsCutAndStillImported) {
    ScriptedMessages messages;
    // There is no line end to cut at, so the line itself has to be split. 45000 characters need
    // three topics, and the only CR LF is the one closing the whole line.
    const std::string text(45000, 'y');
    ASSERT_TRUE(import("#TOPIC\nWide\n" + text + "\n"));
    const std::string all = topicText(*folder, "Wide") + topicText(*folder, "Wide (Part 002.00)") +
                            topicText(*folder, "Wide (Part 003.00)");
    EXPECT_EQ(all, text + "\r\n");
}

TEST_F(TextImportTest, AppendingStaysWithinTheLimitAndContinuesInANewTopic) {
    ScriptedMessages messages;
    // 19990 + 16 for "some more text" with its CR LF is 20006, over the limit. The line goes whole
    // into a new topic instead of filling up the last ten characters.
    addTopicWithText(*folder, "Full", std::string(19990, 'a'));
    ASSERT_TRUE(import("#TOPIC\nFull\nsome more text\n", delimited(false, true)));
    EXPECT_EQ(topicText(*folder, "Full").size(), 19990u);
    EXPECT_EQ(topicText(*folder, "Full (Part 002.00)"), "some more text\r\n");
}

TEST_F(TextImportTest, JoinLinesFormsParagraphs) {
    // A line joins the one before unless it is empty or starts with a blank, a tab or a dash
    // bullet. "- item" opens a new paragraph and "-x joined" does not, while "-" and "--" on their
    // own stand alone. Blanks and tabs at the end of a line are dropped before joining. A
    // paragraph gets its CR LF even when the file stops without one, and a delimiter closes it
    // too.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"one\ntwo  \n indented\n", "one two\r\n indented\r\n"},
        {"para\n- item\n-x joined\n", "para\r\n- item -x joined\r\n"},
        {"a\n\nb\nc\t\n", "a\r\n\r\nb c\r\n"},
        {"a\n--\n", "a\r\n--\r\n"},
        {"a\n-\n", "a\r\n-\r\n"},
        {"tab\n\tstarts anew\nand joins\n", "tab\r\n\tstarts anew and joins\r\n"},
        {"last\nwithout end", "last without end\r\n"},
        {"x\ny\n#TOPIC\nU\n", "x y\r\n"},
    };
    for (const auto& c : cases) {
        folder = fx.make();
        ScriptedMessages messages;
        ASSERT_TRUE(import(std::string("#TOPIC\nT\n") + c.in, delimited(true)));
        EXPECT_EQ(topicText(*folder, "T"), c.out) << c.in;
    }
}

TEST_F(TextImportTest, JoinedParagraphsNeverExceedTheTopicLimit) {
    ScriptedMessages messages;
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "word word\n"; // one paragraph of 50000 characters
    ASSERT_TRUE(import("#TOPIC\nP\n" + text, delimited(true)));
    std::size_t total = 0;
    // Every piece has to respect the limit, continuation topics included.
    for (const std::string& name : listedNames(*folder)) {
        const std::string t = topicText(*folder, name);
        EXPECT_LE(t.size(), 20000u);
        total += t.size();
    }
    EXPECT_GE(listedNames(*folder).size(), 3u);
    // The sum is only bounded from below, leaving room for blanks lost where the paragraph is cut.
    // With 20000 at most in each topic, more than 49000 characters also need at least three of
    // them.
    EXPECT_GT(total, 49000u);
}

TEST_F(TextImportTest, NamesAreNormalisedAndSpecialNamesWarnOnce) {
    // A bare section name gets a placeholder, runs of blanks shrink to one, and the third case
    // keeps just the first word after the keyword. Names are cut at 255 characters. In the last
    // case that cut falls behind a blank, which is then trimmed, leaving 254.
    const struct {
        std::string line;
        std::string name;
    } cases[] = {
        {"~HpjReplaceSection", "~HpjReplaceSection put-hpj-section-name-here!"},
        {"~HpjAddToSection    Windows", "~HpjAddToSection Windows"},
        {"~hpjaddtosection Linux Extra", "~hpjaddtosection Linux"},
        {std::string(300, 'L'), std::string(255, 'L')},
        {std::string(254, 'B') + "  tail", std::string(254, 'B')},
    };
    ScriptedMessages messages;
    messages.expect(msg::SpecialTopicNames); // once for the three special names
    std::string bytes;
    for (const auto& c : cases)
        bytes += "#TOPIC\n" + c.line + "\ntext\n";
    ASSERT_TRUE(import(bytes));
    // Finding a name ignores case, so the stored spelling is compared as well.
    for (const auto& c : cases)
        EXPECT_TRUE(folder->index().find(c.name) && folder->index().find(c.name)->name() == c.name)
            << c.name;
    // "~~" topics are the user's own notes and never warn.
    forgetSpecialNameWarning();
    // The warning has just been made due again and none is scripted, so silence here comes from
    // the name and not from an earlier warning.
    EXPECT_TRUE(import("#TOPIC\n~~Notes\ntext\n"));
}

TEST_F(TextImportTest, EscapeStopsTheImportKeepingTheTopicsSoFar) {
    ScriptedMessages messages;
    // The escape flag is cleared when the long operation starts, so it is
    // set from the index's change handler once the first topic is in.
    folder->index().setChangeHandler([] { topicraft::messages().setEscape(); });
    messages.expect(msg::OperationCanceled);
    EXPECT_FALSE(import("#TOPIC\nA\na\n#TOPIC\nB\nb\n"));
    EXPECT_EQ(listedNames(*folder), std::vector<std::string>{"A"});
    EXPECT_FALSE(topicraft::messages().escape()); // the operation cleared it on its way out
}

TEST_F(TextImportTest, AReadErrorEndsTheImportWithItsMessage) {
    ScriptedMessages messages;
    // B's text goes on beyond the first buffer, whose next fill fails.
    const std::string bytes = "#TOPIC\nA\na\n#TOPIC\nB\n" + std::string(30000, 'b') + "\n";
    // The first fill starts at 0 and takes a full buffer, so the second starts at this offset, in
    // the middle of B's text. By then A is complete.
    FailingSource source(bytes, TextReader::kBufferSize);
    messages.expect(msg::CantReadFile);
    EXPECT_FALSE(importTopicsFromText(*folder, source, "in.txt", delimited()));
    // A topic whose text could not be read whole is not made.
    EXPECT_EQ(listedNames(*folder), std::vector<std::string>{"A"});
}

TEST_F(TextImportTest, AFailedAppendKeepsTheExistingTextAndTopic) {
    ScriptedMessages messages;
    addTopicWithText(*folder, "Kept", "original\r\n");
    // Set up after the topic was added, since that has to write its text without a fault. Only
    // writes fail, so the text can still be read back below.
    ScriptedFaults faults(
        [](fileio::Op op, const fs::path&) { return op == fileio::Op::Write ? ENOSPC : 0; });
    messages.expect(msg::CantWriteFile);
    EXPECT_FALSE(import("#TOPIC\nKept\nappended\n", delimited(false, true)));
    ASSERT_TRUE(folder->index().find("Kept"));
    EXPECT_EQ(topicText(*folder, "Kept"), "original\r\n");
}

TEST_F(TextImportTest, AFailedWriteOfANewTopicRemovesOnlyThatTopic) {
    ScriptedMessages messages;
    // This import runs before the faults are in place, and its topic must outlive the failure of
    // the next one.
    ASSERT_TRUE(import("#TOPIC\nFirst\none\n"));
    ScriptedFaults faults(
        [](fileio::Op op, const fs::path&) { return op == fileio::Op::Write ? EIO : 0; });
    messages.expect(msg::CantWriteFile);
    EXPECT_FALSE(import("#TOPIC\nSecond\ntwo\n"));
    EXPECT_EQ(listedNames(*folder), std::vector<std::string>{"First"});
}

TEST_F(TextImportTest, AFileOnDiskSetsTheImportFilter) {
    ScriptedMessages messages;
    const fs::path file = fx.write("notes.text", "#TOPIC\nN\nn\n");
    ASSERT_TRUE(importTopicsFromText(*folder, file, delimited()));
    // The filter comes from the file's own ending, shortened to three letters: "notes.text" gives
    // "*.tex".
    EXPECT_EQ(folder->header().fixedString(FolderHeader::ImportFilter, 6), "*.tex");
    messages.expect(msg::CantOpenFile);
    EXPECT_FALSE(importTopicsFromText(*folder, fx.dir() / "missing.txt", delimited()));
    messages.expect(msg::CantOpenFile); // a directory is no text file
    EXPECT_FALSE(importTopicsFromText(*folder, fx.dir(), delimited()));
}

TEST_F(TextImportTest, WholeFilesBecomeTopicsNamedAfterTheirPaths) {
    ScriptedMessages messages;
    const fs::path a = fx.write("a.txt", "joined\nlines\n");
    const fs::path empty = fx.write("empty.txt", "");
    const std::vector<fs::path> files = {a, empty};
    // With joining on, the two lines of a.txt become one. An empty file is no error and makes a
    // topic holding a single blank.
    ASSERT_TRUE(importWholeFiles(*folder, files, true));
    EXPECT_EQ(topicText(*folder, "Copy of " + a.string()), "joined lines\r\n");
    EXPECT_EQ(topicText(*folder, "Copy of " + empty.string()), " ");
    EXPECT_EQ(folder->header().fixedString(FolderHeader::ImportFilter, 6), "*.txt");

    // Importing again: Yes skips the file, No ends the import.
    const fs::path b = fx.write("b.txt", "bee\n");
    // The first file is already a topic and the second is new, so b.txt arriving proves that Yes
    // skips one file without ending the import.
    const std::vector<fs::path> again = {a, b};
    messages.expect(msg::FileAlreadyTopic, platform::ResultYes);
    ASSERT_TRUE(importWholeFiles(*folder, again, false));
    EXPECT_EQ(topicText(*folder, "Copy of " + b.string()), "bee\r\n");
    // Both files are topics by now, but No ends the import at the first, so a single question is
    // scripted.
    messages.expect(msg::FileAlreadyTopic, platform::ResultNo);
    EXPECT_FALSE(importWholeFiles(*folder, again, false));
    // The three are a.txt, empty.txt and b.txt; neither repeat added another.
    EXPECT_EQ(folder->index().count(), 3u);
}

TEST_F(TextImportTest, WholeFileThatDoesNotLookLikeTextAsksFirst) {
    ScriptedMessages messages;
    std::string bytes = "binary";
    // The NUL is added on its own because a string built from a plain literal would end there.
    bytes += '\0';
    bytes += "data\n";
    const fs::path bin = fx.write("bin.dat", bytes);
    const std::vector<fs::path> files = {bin};
    messages.expect(msg::NotTextContinue, platform::ResultNo);
    EXPECT_FALSE(importWholeFiles(*folder, files, false));
    EXPECT_EQ(folder->index().count(), 0u);
    // A delimited import refuses such bytes outright, but here Yes takes them in.
    messages.expect(msg::NotTextContinue, platform::ResultYes);
    ASSERT_TRUE(importWholeFiles(*folder, files, false));
    // 13 is 6 for "binary", 1 for the NUL, 4 for "data" and 2 for CR LF; without the length the
    // comparison would stop at the NUL.
    EXPECT_EQ(topicText(*folder, "Copy of " + bin.string()), std::string("binary\0data\r\n", 13));
    const std::vector<fs::path> missing = {fx.dir() / "none.txt"};
    messages.expect(msg::CantOpenFile);
    EXPECT_FALSE(importWholeFiles(*folder, missing, false));
}

TEST_F(TextImportTest, JoinLinesQuestionSetsTheOption) {
    ScriptedMessages messages;
    settings::TextImportOptions o;
    messages.expect(msg::JoinLinesQuestion, platform::ResultYes);
    EXPECT_TRUE(askJoinLines(o));
    EXPECT_TRUE(o.joinLines);
    // The option is still on from the Yes above, so No has to clear it and not just leave it
    // alone. Only Cancel returns false, telling the caller to give up.
    messages.expect(msg::JoinLinesQuestion, platform::ResultNo);
    EXPECT_TRUE(askJoinLines(o));
    EXPECT_FALSE(o.joinLines);
    messages.expect(msg::JoinLinesQuestion, platform::ResultCancel);
    EXPECT_FALSE(askJoinLines(o));
}

namespace {

// Enough topics that the texts of an import fill the spool's buffer more
// than once.
constexpr int kManyTopics = 30'000;

// Five digits with leading zeros make the sorted order the same as the numeric one, which lets the
// tests below take the first topics by number.
std::string manyTopics() {
    std::string bytes;
    for (int i = 0; i < kManyTopics; ++i)
        bytes +=
            formatText("#TOPIC\nT%05d\ntext of topic %05d, as long as a short note is\n", i, i);
    return bytes;
}

// Must match the text line in manyTopics(), with CR LF in place of LF. At 49 bytes each, the 30000
// texts come to 1470000.
std::string manyTopicsText(int i) {
    return formatText("text of topic %05d, as long as a short note is\r\n", i);
}

} // namespace

TEST_F(TextImportTest, ManyImportedTopicsAreEditableAndSavedWithTheirTexts) {
    ScriptedMessages messages;
    ASSERT_TRUE(import(manyTopics()));
    ASSERT_EQ(folder->list().count(), kManyTopics);
    // Editing one makes its working copy from the imported text.
    QzAssociation* edited = folder->index().find("T00007");
    ASSERT_TRUE(edited && folder->makeWorkingCopy(*edited, false));
    EXPECT_EQ(topicText(*folder, "T00007"), manyTopicsText(7));
    const fs::path file = fx.dir() / "many.qxn";
    ASSERT_TRUE(folder->saveAs(file));
    // Once saved, the folder no longer needs the spooled texts, and their file must be gone from
    // the scratch directory.
    EXPECT_FALSE(fileio::nameExists(fx.scratch() / TextSpool::kFileName));
    // The old folder is dropped first, so the texts read below can come only from the saved file.
    folder.reset();
    std::unique_ptr<Folder> reread = fx.make();
    ASSERT_TRUE(reread->open(file));
    ASSERT_EQ(reread->list().count(), kManyTopics);
    // Takes both ends, the middle and topic 7, the one that was given a working copy.
    for (const int i : {0, 1, 7, 12'345, kManyTopics - 1})
        EXPECT_EQ(topicText(*reread, formatText("T%05d", i)), manyTopicsText(i)) << i;
}

TEST_F(TextImportTest, AWriteFailureInALargeImportKeepsTheTopicsWhoseTextsWereWritten) {
    ScriptedMessages messages;
    int writes = 0;
    // The first write goes through and every later one fails, so some topics have their text on
    // disk and others do not.
    ScriptedFaults faults([&writes](fileio::Op op, const fs::path&) {
        return op == fileio::Op::Write && ++writes > 1 ? ENOSPC : 0;
    });
    messages.expect(msg::CantWriteFile);
    EXPECT_FALSE(import(manyTopics()));
    // Numbers start at 0, so this is also the number of the first topic that must be missing, as
    // the last check confirms.
    const int kept = folder->list().count();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kManyTopics);
    // What stays is the start of the file, each topic with its whole text.
    for (int i = 0; i < kept; ++i)
        ASSERT_EQ(topicText(*folder, formatText("T%05d", i)), manyTopicsText(i)) << i;
    EXPECT_FALSE(folder->index().find(formatText("T%05d", kept)));
}

TEST_F(TextImportTest, AnImportPastItsFirstEstimateKeepsEveryTopic) {
    // Short topics first and long ones after them: the index is sized from
    // the short ones, and the topics beyond that guess must still come in
    // whole, with duplicates numbered as always.
    constexpr int kShort = 70'000;
    constexpr int kLong = 300;
    std::string bytes;
    // 7919 shares no factor with 70000, so the products run through every number from 0 to 69999
    // once, but out of order. The index therefore has to sort them, and the largest product,
    // 554322081, still fits an int.
    for (int i = 0; i < kShort; ++i)
        bytes += formatText("#TOPIC\nS%05d\nx\n", (i * 7919) % kShort);
    const std::string longText(3000, 'y');
    for (int i = 0; i < kLong; ++i)
        bytes += formatText("#TOPIC\nL%03d\n", i) + longText + "\n";
    // Repeats a name from the very start after all the others, so the duplicate must be found in
    // an index that has outgrown its first size. It accounts for the + 1 in the counts.
    bytes += "#TOPIC\nS00000\nagain\n";
    ScriptedMessages messages;
    ASSERT_TRUE(import(bytes));
    ASSERT_EQ(folder->list().count(), kShort + kLong + 1);
    EXPECT_EQ(folder->index().count(), static_cast<std::size_t>(kShort + kLong + 1));
    for (const int i : {0, 1, 12'345, kShort - 1})
        EXPECT_EQ(topicText(*folder, formatText("S%05d", i)), "x\r\n") << i;
    for (const int i : {0, kLong - 1})
        EXPECT_EQ(topicText(*folder, formatText("L%03d", i)), longText + "\r\n") << i;
    EXPECT_EQ(topicText(*folder, "S00000 (Part 002.00)"), "again\r\n");
    const std::vector<std::string> names = listedNames(*folder);
    // Sorted order has to hold over all the names: the L topics that came last go in front, and
    // the continuation stands right behind "S00000".
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(TextReader, PeekingShowsTheNextWholeLineWithoutTakingIt) {
    // With its LF this line leaves three bytes of the buffer, so only "nex" of the following line
    // is there to be looked at.
    const std::string lineOfBuffer(TextReader::kBufferSize - 4, 'a');
    // An empty result means that no whole line is at hand, be it for lack of an LF, at the end or
    // at the edge of the buffer. An empty line is different and shows as "\n".
    const struct {
        std::string bytes;
        int linesBefore;
        std::string peeked;
    } cases[] = {
        {"one\ntwo\r\nthree", 1, "two\r\n"},
        {"one\ntwo\r\nthree", 2, ""},       // no LF yet: not all of it is at hand
        {"one\n", 1, ""},                   // the end
        {"\n\nx\n", 1, "\n"},               // an empty line
        {lineOfBuffer + "\nnext\n", 1, ""}, // the next line runs past the buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        MemoryByteSource source(c.bytes);
        TextReader reader(source);
        std::string line;
        for (int i = 0; i < c.linesBefore; ++i)
            ASSERT_EQ(reader.readLine(line, 100000), TextReader::Status::Line);
        EXPECT_EQ(reader.peekLine(), c.peeked);
        // Reading on must give the same line again, which proves that the peek did not move the
        // reader.
        if (!c.peeked.empty()) {
            ASSERT_EQ(reader.readLine(line, 100000), TextReader::Status::Line);
            EXPECT_EQ(line, c.peeked);
        }
    }
}
