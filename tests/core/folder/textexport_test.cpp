/*
 * Checks how topics leave a folder as text. The lowest layer breaks single lines at a column, the
 * next puts names, delimiters and texts of several topics into a byte sink, and the top one writes
 * a disk file and keeps the old one when anything fails. The fixture gives its tests a folder with
 * two topics, while questions and error messages are answered by scripted messages set up before
 * the call that raises them. The last test sends a random folder out and back in through the
 * importer.
 */
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/nameregistry.h"
#include "core/folder/textexport.h"
#include "core/folder/textimport.h"
#include "core/folder/textwriter.h"
#include "core/folder/topicoperations.h"
#include "faultinjector.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Puts one line through a fresh writer and returns the bytes. A line that comes without a line end
// gets CR LF, and column 0 turns breaking off.
std::string written(int column, int tabSize, std::string_view line) {
    std::string out;
    MemoryByteSink sink(out);
    TextWriter writer(sink);
    writer.setBreakColumn(column);
    writer.setTabSize(tabSize);
    writer.writeLine(line);
    return out;
}

// The two topic pointers are borrowed from the folder, so they hold only as long as it does.
// Members are destroyed in reverse order, so the folder goes before the fixture that made it.
class TextExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fx.make();
        ScriptedMessages quiet;
        // Alpha's text closes with CR LF and Beta's does not, so every expected export also shows
        // that a missing last line end is supplied.
        alpha = addTopicWithText(*folder, "Alpha", "first line\r\nsecond\r\n");
        beta = addTopicWithText(*folder, "Beta", "no line end");
    }
    std::string exported(const settings::TextExportOptions& o) {
        std::string out;
        MemoryByteSink sink(out);
        const std::vector<QzAssociation*> topics = {alpha, beta};
        EXPECT_TRUE(writeTopicsAsText(*folder, topics, sink, o));
        return out;
    }

    FolderFixture fx;
    std::unique_ptr<Folder> folder;
    QzAssociation* alpha = nullptr;
    QzAssociation* beta = nullptr;
};

} // namespace

TEST(TextWriter, BreaksLongLinesAtTheLastBlankBeforeTheColumn) {
    // At column 10, "the quick brown fox" breaks at the blank in position 10, and the blanks at a
    // break are dropped. Leading blanks are no place to break: four of them plus "indent" fill the
    // ten columns, and the word is cut there. "1234567890 next" shows that a word may end exactly
    // on the column. A bare LF already in the text stays, while the breaks added are CR LF.
    const struct {
        int column, tab;
        std::string_view in, out;
    } cases[] = {
        {0, 8, "no break column at all", "no break column at all\r\n"},
        {10, 8, "short\r\n", "short\r\n"},
        {10, 8, "bare LF stays\n", "bare LF\r\nstays\n"},
        {10, 8, "the quick brown fox", "the quick\r\nbrown fox\r\n"},
        {10, 8, "abcdefghijklmno", "abcdefghij\r\nklmno\r\n"},
        {10, 8, "1234567890 next", "1234567890\r\nnext\r\n"},
        {10, 8, "aaa      bbbbbbbbbb", "aaa\r\nbbbbbbbbbb\r\n"},
        {10, 8, "    indented_word_long", "    indent\r\ned_word_lo\r\nng\r\n"},
        {10, 4, "\t\tab cd", "\t\tab\r\ncd\r\n"}, // tabs to columns 4 and 8
        {10, 99, "\tx yyyy", "\tx\r\nyyyy\r\n"},  // tab size 99 counts as 8
        {10, 8, "trailing     ", "trailing\r\n"},
        {10, 8, "0123456789   ", "0123456789\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.column, c.tab, c.in), c.out) << c.in;
}

// One options object is changed step by step, so each expected text depends on all the settings
// made above it.
TEST_F(TextExportTest, NameDecorationsFollowTheOptions) {
    settings::TextExportOptions o;
    o.delimiterLine = "#TOPIC";
    EXPECT_EQ(exported(o), "#TOPIC\r\nAlpha\r\nfirst line\r\nsecond\r\n"
                           "#TOPIC\r\nBeta\r\nno line end\r\n");
    // The name block gets an empty line before the delimiter and another after the dashes. The
    // dashes are as many as the name has characters: five for Alpha, four for Beta.
    o.blankLinesAroundName = true;
    o.dashesAfterName = true;
    EXPECT_EQ(exported(o), "\r\n#TOPIC\r\nAlpha\r\n-----\r\n\r\nfirst line\r\nsecond\r\n"
                           "\r\n#TOPIC\r\nBeta\r\n----\r\n\r\nno line end\r\n");
    // An empty delimiter leaves its line out altogether; no blank line takes its place.
    o.delimiterLine.clear();
    o.blankLinesAroundName = false;
    EXPECT_EQ(exported(o),
              "Alpha\r\n-----\r\nfirst line\r\nsecond\r\nBeta\r\n----\r\nno line end\r\n");
    // The dashes are still switched on here, but without a name they are not written either.
    o.noTopicName = true;
    EXPECT_EQ(exported(o), "first line\r\nsecond\r\nno line end\r\n");
    o.breakLines = true;
    // The column is kept as text. With 6, "second" just fits and stays whole, while "no line"
    // would need 7 and breaks after "no".
    o.breakColumn = "6";
    EXPECT_EQ(exported(o), "first\r\nline\r\nsecond\r\nno\r\nline\r\nend\r\n");
}

// Blanks around the number are accepted, as " 1 " shows; zero, signs, letters, four digits and an
// empty text are not.
TEST(TextExportOptions, BreakColumnMustBeAPositiveNumberOfUpToThreeDigits) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"72", true},  {" 1 ", true},  {"999", true},   {"0", false},
                 {"-5", false}, {"abc", false}, {"1000", false}, {"", false}};
    for (const auto& c : cases) {
        settings::TextExportOptions o;
        o.breakLines = true;
        o.breakColumn = c.text;
        ScriptedMessages messages;
        // The message is scripted just for the bad texts, so a good one is checked with none
        // expected.
        if (!c.ok)
            messages.expect(msg::InvalidBreakColumn);
        EXPECT_EQ(checkBreakColumn(o), c.ok) << c.text;
    }
    settings::TextExportOptions off;
    off.breakColumn = "junk"; // not looked at while breaking is off
    EXPECT_TRUE(checkBreakColumn(off));
}

// The three blocks build on each other: the second relies on the old text having survived the
// first, the third on the file written by the second.
TEST_F(TextExportTest, AnExistingFileIsReplacedOnlyWhenAllowedAndKeptAsBak) {
    settings::TextExportOptions o;
    o.noTopicName = true;
    const std::vector<QzAssociation*> topics = {beta};
    const fs::path file = fx.write("out.txt", "old text");
    {
        ScriptedMessages messages;
        messages.expect(msg::TextFileExistsOverwrite, platform::ResultNo);
        EXPECT_FALSE(exportTopicsToFile(*folder, topics, file, o));
        EXPECT_EQ(readFileBytes(file), "old text");
    }
    {
        // A backup is already there, so the export has to replace it with the text it is about to
        // overwrite.
        writeFileBytes(fx.dir() / "out.BAK", "older backup");
        ScriptedMessages messages;
        messages.expect(msg::TextFileExistsOverwrite, platform::ResultYes);
        ASSERT_TRUE(exportTopicsToFile(*folder, topics, file, o));
        EXPECT_EQ(readFileBytes(file), "no line end\r\n");
        EXPECT_EQ(readFileBytes(fx.dir() / "out.BAK"), "old text");
        EXPECT_EQ(folder->header().fixedString(FolderHeader::LastExportFile, 80), file.string());
    }
    {
        // Without write permission the export still asks first, and even after Yes it gives up and
        // leaves the contents alone.
        chmod(file.c_str(), 0444);
        ScriptedMessages messages;
        messages.expect(msg::TextFileExistsOverwrite, platform::ResultYes);
        messages.expect(msg::FileReadOnly);
        EXPECT_FALSE(exportTopicsToFile(*folder, topics, file, o));
        EXPECT_EQ(readFileBytes(file), "no line end\r\n");
    }
}

TEST_F(TextExportTest, AFailedWriteLeavesTheOldFile) {
    settings::TextExportOptions o;
    const std::vector<QzAssociation*> topics = {alpha, beta};
    const fs::path file = fx.write("out.txt", "old text");
    ScriptedMessages messages;
    // Returning 0 lets an operation go through. Only the sync fails, so the new text has already
    // been written when the export has to back out.
    ScriptedFaults faults(
        [](fileio::Op op, const fs::path&) { return op == fileio::Op::Sync ? EIO : 0; });
    messages.expect(msg::TextFileExistsOverwrite, platform::ResultYes);
    messages.expect(msg::CantWriteFile);
    EXPECT_FALSE(exportTopicsToFile(*folder, topics, file, o));
    EXPECT_EQ(readFileBytes(file), "old text");
    // A temporary file that was not cleaned up would show here under another name. The backup is
    // allowed but not required.
    for (const auto& e : fs::directory_iterator(fx.dir()))
        EXPECT_TRUE(e.path().filename() == "out.txt" || e.path().filename() == "out.BAK" ||
                    e.path().filename() == "scratch")
            << "left behind: " << e.path();

    // The folder "no" does not exist, so there is no old file to ask about and the failure is one
    // of opening, with its own message.
    messages.expect(msg::CantOpenFileNamed);
    EXPECT_FALSE(exportTopicsToFile(*folder, topics, fx.dir() / "no" / "such.txt", o));
}

TEST_F(TextExportTest, AnUnreadableTopicEndsTheExportWithoutTouchingTheFile) {
    settings::TextExportOptions o;
    const std::vector<QzAssociation*> topics = {alpha, beta};
    // Beta's text is read from its working copy, so deleting that makes the topic unreadable.
    // Alpha comes first and can still be read, which places the failure in the middle of the
    // export.
    fs::remove(beta->value().workingCopyName());
    ScriptedMessages messages;
    messages.expect(msg::CantOpenFile);
    EXPECT_FALSE(exportTopicsToFile(*folder, topics, fx.dir() / "new.txt", o));
    EXPECT_FALSE(fs::exists(fx.dir() / "new.txt"));
}

TEST_F(TextExportTest, OpenEditorsStoreTheirChangesFirst) {
    // An editor holding unsaved text for Beta; it writes that text when asked.
    struct Editor : ITopicEditor {
        std::string path;
        bool refuse = false;
        bool isModified() const override { return true; }
        bool storeText() override {
            if (refuse)
                return false;
            writeFileBytes(path, "edited\r\n");
            return true;
        }
        bool agreeToClose() override { return true; }
        void close() override {}
    } editor;
    editor.path = beta->value().workingCopyName();
    NameRegistry<ITopicEditor> editors;
    // The registry is keyed by the path of the working copy; that is how the export finds the
    // editor belonging to a topic.
    editors.add(editor.path, &editor);
    folder->setEditorRegistry(&editors);
    settings::TextExportOptions o;
    o.noTopicName = true;
    const std::vector<QzAssociation*> topics = {beta};
    ScriptedMessages messages;
    ASSERT_TRUE(exportTopicsToFile(*folder, topics, fx.dir() / "e.txt", o));
    EXPECT_EQ(readFileBytes(fx.dir() / "e.txt"), "edited\r\n");
    // An editor that cannot store its text ends the export before a file is made, rather than
    // letting the stale text out.
    editor.refuse = true;
    EXPECT_FALSE(exportTopicsToFile(*folder, topics, fx.dir() / "f.txt", o));
    EXPECT_FALSE(fs::exists(fx.dir() / "f.txt"));
}

// A generated folder exported and imported into a new folder gives back the
// same names and texts.
TEST(TextRoundTrip, ExportThenImportGivesTheSameTopics) {
    FolderFixture fx;
    auto source = fx.make();
    // A fixed seed gives the same folder on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    // Gives 0 to n - 1; n must be above zero.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // There is no "=" among these characters, so no text line can pass for the delimiter used
    // below. The blank after \xDF also ends that escape; a digit right behind it would be read as
    // part of it.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz ABC\xE4\xF6\xFC\xDF 0123456789\t.,;-";
    {
        ScriptedMessages quiet;
        for (int t = 0; t < 60; ++t) {
            // The running number keeps the names apart even where the random tails are equal.
            std::string name = "Topic " + std::to_string(t) + " " + letters.substr(0, pick(20) + 1);
            std::string text;
            // Makes 1 to 30 lines of 0 to 119 characters. At most that is 30 * 121 = 3630 bytes,
            // far below the 20000 at which an import starts a continuation topic.
            for (int l = pick(30); l >= 0; --l) {
                for (int c = pick(120); c > 0; --c)
                    text += letters[static_cast<size_t>(pick(static_cast<int>(letters.size())))];
                text += "\r\n";
            }
            ASSERT_TRUE(addTopicWithText(*source, name, text));
        }
    }
    std::vector<QzAssociation*> topics;
    for (int row = 0; row < source->list().count(); ++row)
        topics.push_back(source->index().entryOf(source->list().at(row)));
    settings::TextExportOptions out;
    out.delimiterLine = "=== topic ===";
    const fs::path file = fx.dir() / "all.txt";
    {
        ScriptedMessages quiet;
        ASSERT_TRUE(exportTopicsToFile(*source, topics, file, out));
    }

    FolderFixture other; // working copies of their own
    auto target = other.make();
    settings::TextImportOptions in;
    // The import finds the topics by the very line the export wrote between them.
    in.delimiterLine = out.delimiterLine;
    {
        ScriptedMessages quiet;
        ASSERT_TRUE(importTopicsFromText(*target, file, in));
    }
    EXPECT_EQ(listedNames(*target), listedNames(*source));
    for (const std::string& name : listedNames(*source))
        EXPECT_EQ(topicText(*target, name), topicText(*source, name)) << name;
}
