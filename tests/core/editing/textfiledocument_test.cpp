/*
 * Drives TextFileDocument through opening, saving, closing and exporting, with real files in a
 * temporary directory and scripted answers in place of a user. The text lives in a StringBuffer,
 * whose modified mark decides whether a save writes and whether closing asks. File names come from
 * a queue of save-dialog answers, and replies to message boxes from a ScriptedMessages object in
 * scope around the call. The tests then compare return values, the modified mark and the bytes on
 * disk, including the .BAK copy of a replaced file.
 */
#include "core/editing/textfiledocument.h"
#include "scriptedmessages.h"
#include "stringbuffer.h"
#include "tempdir.h"

#include <deque>
#include <gtest/gtest.h>

namespace topicraft::editing {
namespace {

namespace fs = std::filesystem;
using platform::ResultCancel;
using platform::ResultNo;
using platform::ResultYes;
using testing::readFileBytes;
using testing::ScriptedMessages;
using testing::StringBuffer;
using testing::TempDir;
using testing::writeFileBytes;

// Save dialogs answered from a queue; an unexpected dialog fails the test.
class ScriptedPrompts : public platform::IPrompts {
public:
    std::optional<fs::path> saveFileName(const platform::SaveFileRequest& request) override {
        requests.push_back(request);
        // ADD_FAILURE marks the test as failed but runs on, so this branch has to return by
        // itself; calling front() on an empty deque would be undefined behaviour.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected save dialog";
            return std::nullopt;
        }
        std::optional<fs::path> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Used up from the front, one per dialog; a nullopt entry plays a dialog the user cancelled.
    std::deque<std::optional<fs::path>> answers;
    std::vector<platform::SaveFileRequest> requests;
};

struct Editor {
    StringBuffer buffer;
    ScriptedPrompts prompts;
    // Has to stay behind buffer and prompts: members are constructed in the order of declaration,
    // and the document is built from both.
    TextFileDocument document{buffer, prompts};

    // Selects the whole text first, so the typed text replaces it instead of being inserted.
    void edit(std::string_view text) {
        buffer.setSelection(0, buffer.length());
        buffer.type(text);
    }
};

TEST(TextFileDocumentTest, OpensAFileUnmodifiedWithItsNameAsTitle) {
    TempDir dir;
    // Byte 0x1A ends the text: of the 13 bytes in the file only the first five reach the buffer.
    // The hex escape stops before the "i", which is no hex digit.
    writeFileBytes(dir / "read.me", "hello\x1aignored");
    Editor e;
    EXPECT_EQ(e.document.title(), "(Untitled Text File)");
    ASSERT_TRUE(e.document.open(dir / "read.me"));
    EXPECT_EQ(e.buffer.text(), "hello");
    EXPECT_FALSE(e.buffer.modified());
    EXPECT_EQ(e.document.title(), "read.me");
}

TEST(TextFileDocumentTest, SaveWritesOnlyModifiedTextAndKeepsItModifiedOnFailure) {
    TempDir dir;
    writeFileBytes(dir / "a.txt", "old");
    Editor e;
    ASSERT_TRUE(e.document.open(dir / "a.txt"));
    // Nothing was edited, so the save succeeds without touching the disk; a write would have left
    // a backup behind.
    EXPECT_TRUE(e.document.save());
    EXPECT_FALSE(fs::exists(dir / "a.BAK")) << "an unmodified text is not written";

    e.edit("new");
    fs::permissions(dir / "a.txt", fs::perms::owner_write, fs::perm_options::remove);
    {
        ScriptedMessages script;
        script.expect(msg::FileReadOnly);
        EXPECT_FALSE(e.document.save());
        EXPECT_TRUE(e.buffer.modified());
    }
    // The failed save left the text modified, so once the write bit is back this same call does
    // write, and "old" moves to the backup.
    fs::permissions(dir / "a.txt", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(e.document.save());
    EXPECT_FALSE(e.buffer.modified());
    EXPECT_EQ(readFileBytes(dir / "a.txt"), "new");
    EXPECT_EQ(readFileBytes(dir / "a.BAK"), "old");
}

TEST(TextFileDocumentTest, SaveAsAsksBeforeReplacingAnotherFile) {
    TempDir dir;
    writeFileBytes(dir / "other.txt", "theirs");
    Editor e;
    e.edit("mine");
    // Two answers are needed because the refused first save leaves the document untitled, so the
    // second save asks for a name again.
    e.prompts.answers = {dir / "other.txt", dir / "other.txt"};
    {
        ScriptedMessages script;
        script.expect(msg::ReplaceCurrentFile, ResultNo);
        EXPECT_FALSE(e.document.save());
        EXPECT_EQ(script.recorded()[0].caption, "File Changed");
        EXPECT_EQ(script.recorded()[0].text, "Replace Current \"other.txt\"?");
    }
    EXPECT_TRUE(e.document.untitled());
    EXPECT_EQ(readFileBytes(dir / "other.txt"), "theirs");
    {
        ScriptedMessages script;
        script.expect(msg::ReplaceCurrentFile, ResultYes);
        EXPECT_TRUE(e.document.save());
    }
    EXPECT_EQ(e.document.fileName(), dir / "other.txt");
    EXPECT_EQ(readFileBytes(dir / "other.txt"), "mine");
    EXPECT_EQ(readFileBytes(dir / "other.BAK"), "theirs");
    EXPECT_FALSE(e.buffer.modified());

    const platform::SaveFileRequest& request = e.prompts.requests.front();
    EXPECT_EQ(request.title, "Save As A Text File");
    EXPECT_EQ(request.initial.filename(), "UNTITLED.TXT");
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_FALSE(request.refuseReadOnly);
}

TEST(TextFileDocumentTest, SaveAsFailureKeepsTheOldName) {
    TempDir dir;
    writeFileBytes(dir / "mine.txt", "text");
    writeFileBytes(dir / "locked.txt", "locked");
    fs::permissions(dir / "locked.txt", fs::perms::owner_write, fs::perm_options::remove);
    Editor e;
    ASSERT_TRUE(e.document.open(dir / "mine.txt"));
    e.edit("changed");
    ScriptedMessages script;
    // Yes gets past the replace question, and only then does the write meet the missing write
    // permission. The document must not take the new name before the write has succeeded.
    script.expect(msg::ReplaceCurrentFile, ResultYes).expect(msg::FileReadOnly);
    EXPECT_FALSE(e.document.saveAs(dir / "locked.txt"));
    EXPECT_EQ(e.document.fileName(), dir / "mine.txt");
    EXPECT_TRUE(e.buffer.modified());
    // Choosing its own name is a plain save, without the replace question.
    EXPECT_TRUE(e.document.saveAs(dir / "mine.txt"));
    EXPECT_EQ(readFileBytes(dir / "mine.txt"), "changed");
}

TEST(TextFileDocumentTest, CanCloseAsksAboutChangedText) {
    struct Case {
        bool titled;
        int answer;
        bool closes;
        bool written;
    } cases[] = {
        {true, ResultYes, true, true},
        {true, ResultNo, true, false},
        {true, ResultCancel, false, false},
        {false, ResultNo, true, false},
    };
    // Each case gets its own directory and editor, because a Yes rewrites f.txt and would spoil
    // the "old" that the next case starts from.
    for (const Case& c : cases) {
        TempDir dir;
        writeFileBytes(dir / "f.txt", "old");
        Editor e;
        if (c.titled) {
            ASSERT_TRUE(e.document.open(dir / "f.txt"));
        }
        e.edit("new");
        ScriptedMessages script;
        script.expect(c.titled ? msg::FileChangedSave : msg::UntitledFileChanged, c.answer);
        EXPECT_EQ(e.document.canClose(), c.closes) << c.titled << " " << c.answer;
        // In the untitled case f.txt was not opened, so it must still hold "old" whatever happens
        // to the buffer.
        EXPECT_EQ(readFileBytes(dir / "f.txt"), c.written ? "new" : "old");
        if (c.titled) {
            EXPECT_EQ(script.recorded()[0].text, "File \"f.txt\" has changed.  Save?");
        }
    }
    Editor unchanged;
    EXPECT_TRUE(unchanged.document.canClose());
}

TEST(TextFileDocumentTest, UntitledYesOnCloseStaysOpenWhenTheDialogIsCancelled) {
    Editor e;
    e.edit("text");
    // Yes on an untitled text leads to the save dialog; cancelling that makes the save fail, and a
    // failed save must keep the document open.
    e.prompts.answers = {std::nullopt};
    ScriptedMessages script;
    script.expect(msg::UntitledFileChanged, ResultYes);
    EXPECT_FALSE(e.document.canClose());
}

TEST(TextFileDocumentTest, HtmlCommandsOnlyForHtmPages) {
    TempDir dir;
    for (const char* name : {"page.htm", "PAGE.HTM", "page.html", "page.txt"}) {
        writeFileBytes(dir / name, "<p>");
        Editor e;
        ASSERT_TRUE(e.document.open(dir / name));
        // "page.html" ends in "html", so it does not count as an htm page although its first three
        // extension letters match.
        const bool htm =
            std::string_view(name).ends_with("htm") || std::string_view(name).ends_with("HTM");
        EXPECT_EQ(e.document.isHtmPage(), htm) << name;
        EXPECT_EQ(e.document.htmlLink().empty(), !htm) << name;
    }
    Editor e;
    // page.htm is still there from the loop above, which wrote it into the same directory.
    ASSERT_TRUE(e.document.open(dir / "page.htm"));
    EXPECT_EQ(e.document.htmlLink(),
              "<A HREF=\"page.htm\">Type your linking text to page.htm here</A>");
    e.edit("<p>new");
    EXPECT_TRUE(e.document.saveForBrowser());
    EXPECT_EQ(readFileBytes(dir / "page.htm"), "<p>new");
}

// The pattern is cut after three characters, so ".html" gives "*.htm", while the shorter ".c"
// stays whole. A name with no extension, or with nothing behind its dot, falls back to "*.TXT".
TEST(TextFileDocumentTest, LastTxtExtensionKeepsThreeCharacters) {
    struct Case {
        const char* path;
        const char* pattern;
    } cases[] = {
        {"/d/notes.txt", "*.txt"}, {"/d/page.html", "*.htm"}, {"/d/README", "*.TXT"},
        {"/d/odd.", "*.TXT"},      {"/d/a.c", "*.c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFileDocument::lastTxtExtension(c.path), c.pattern) << c.path;
}

TEST(TextFileDocumentTest, TopicSaveToTextFileBreaksLinesOnYes) {
    TempDir dir;
    StringBuffer topic("a long paragraph\r\nend");
    // Differs from the stored text in its line breaks, so the bytes in the file tell which of the
    // two was written: Yes takes the displayed lines, No the text itself.
    topic.displayed = "a long\r\nparagraph\r\nend\r\n";
    ScriptedPrompts prompts;
    prompts.answers = {dir / "yes.txt", dir / "no.txt", dir / "cancel.txt"};
    ScriptedMessages script;
    script.expect(msg::BreakIntoLines, ResultYes)
        .expect(msg::BreakIntoLines, ResultNo)
        .expect(msg::BreakIntoLines, ResultCancel);
    EXPECT_TRUE(TextFileDocument::saveTopicToTextFile(topic, prompts));
    EXPECT_TRUE(TextFileDocument::saveTopicToTextFile(topic, prompts));
    EXPECT_FALSE(TextFileDocument::saveTopicToTextFile(topic, prompts));
    EXPECT_EQ(readFileBytes(dir / "yes.txt"), "a long\r\nparagraph\r\nend\r\n");
    EXPECT_EQ(readFileBytes(dir / "no.txt"), "a long paragraph\r\nend");
    EXPECT_FALSE(fs::exists(dir / "cancel.txt"));
}

} // namespace
} // namespace topicraft::editing
