/*
 * Builds small folder files, opens a topic's content and checks what the reader returns by block
 * and by line. openContent picks the source, either the working copy or the topic's range in the
 * folder file, and checks it before handing out a reader. A refusal comes back as null together
 * with a message, which the tests catch in a ScriptedMessages made beforehand. After a successful
 * open the caller reads until readBlock or readLine returns false.
 */
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::testing;
using folder::TMemoFile;

TEST(TMemoFile, EmptyContentGivesOneEmptyBlockThenTheEnd) {
    FolderFixture fx;
    auto f = fx.open(folderBytes(9049, 0, {{"Empty", "", {}}}));
    ASSERT_TRUE(f);
    auto r = f->openContent(*f->index().find("Empty"));
    ASSERT_TRUE(r);
    const char* data = nullptr;
    // Starts at a value the reader must overwrite, so a length left unset cannot pass for 0.
    std::size_t n = 99;
    ASSERT_TRUE(r->readBlock(data, n));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(data[0], '\0');
    EXPECT_FALSE(r->readBlock(data, n));
}

TEST(TMemoFile, LargeContentComesInBufferSizedBlocks) {
    FolderFixture fx;
    std::string text(40000, 'x');
    auto f = fx.open(folderBytes(9049, 0, {{"Big", text, {}}}));
    ASSERT_TRUE(f);
    auto r = f->openContent(*f->index().find("Big"));
    ASSERT_TRUE(r);
    std::vector<std::size_t> sizes;
    const char* data;
    std::size_t n;
    while (r->readBlock(data, n)) {
        // Each block has a NUL behind its n bytes, outside the count; the 40000 bytes come as
        // 32767 and then 7233.
        EXPECT_EQ(data[n], '\0');
        sizes.push_back(n);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{32767, 40000 - 32767}));
}

TEST(TMemoFile, ReadLineSplitsAtLineFeedsAndConvertsCrLf) {
    FolderFixture fx;
    auto f = fx.open(folderBytes(9049, 0, {{"Lines", "one\r\ntwo\nlonger line\r\nend", {}}}));
    ASSERT_TRUE(f);
    auto r = f->openContent(*f->index().find("Lines"));
    ASSERT_TRUE(r);
    // Room for 7 characters and the NUL: "longer line" is cut after "longer " and the next call
    // goes on with "line", its CR LF turned into one line feed. The last line has no line feed and
    // gets none.
    char line[8];
    std::vector<std::string> got;
    while (r->readLine(line, sizeof line, true))
        got.emplace_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"one\n", "two\n", "longer ", "line\n", "end"}));

    auto raw = f->openContent(*f->index().find("Lines"));
    char wide[64];
    ASSERT_TRUE(raw->readLine(wide, sizeof wide, false));
    EXPECT_STREQ(wide, "one\r\n");
}

TEST(TMemoFile, IntegrityCheckRefusesARangeWithoutItsLengthWord) {
    // Both ends are inclusive, so 0 to 0 is one byte with no room for the two-byte length word
    // before it. The second range is 4 bytes long, against the 5 of "hello".
    struct {
        std::int64_t start, end;
        const char* what;
    } cases[] = {
        {0, 0, "before the file start"},
        {838 + 2 + 1 + 40 + 2 + 1, 838 + 2 + 1 + 40 + 2 + 4, "shifted by one"},
        {100000, 100004, "past the end of the file"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        FolderFixture fx;
        auto f = fx.open(folderBytes(9049, 0, {{"T", "hello", {}}}));
        ASSERT_TRUE(f);
        auto* e = f->index().find("T");
        e->value().setContentRange(c.start, c.end);
        ScriptedMessages sink;
        sink.expect(msg::UnexpectedReadError);
        EXPECT_FALSE(f->openContent(*e));
        const std::string& text = sink.recorded().at(0).text;
        EXPECT_EQ(text.rfind("**ATTENTION (" + std::to_string(f->file().handle()) + ")**", 0), 0u);
        EXPECT_NE(text.find("folder 'test.qxn'"), std::string::npos);
        EXPECT_NE(text.find("Close the folder without saving any changes and try reopening it. "
                            "\r\n\r\nSuch a problem"),
                  std::string::npos);
    }
}

TEST(TMemoFile, WorkingCopyIsReadUnlessItsNameStartsWithTilde) {
    FolderFixture fx;
    auto f = fx.open(folderBytes(9049, 0, {{"T", "from folder\r\n", {}}}));
    ASSERT_TRUE(f);
    auto* e = f->index().find("T");
    auto copy = fx.dir() / "copy";
    writeFileBytes(copy, "from working copy");
    e->value().setWorkingCopyName(copy.string());
    EXPECT_EQ(topicText(*f, "T"), "from working copy");
    // The tilde leaves the name set but sends the reader back to the folder's text.
    e->value().setWorkingCopyName("~" + copy.string());
    EXPECT_EQ(topicText(*f, "T"), "from folder\r\n");

    // A named copy that is missing fails the open; the folder's text is not used in its place.
    e->value().setWorkingCopyName((fx.dir() / "missing").string());
    ScriptedMessages sink;
    sink.expect(msg::CantOpenFile);
    EXPECT_FALSE(f->openContent(*e));
    EXPECT_EQ(sink.recorded()[0].text,
              "Can not open Temporary file: " + (fx.dir() / "missing").string());
}
