/*
 * Feeds hand-built folder files to the reader and checks the header, list, records and texts that
 * come out, or the message that goes with a failed read. folderBytes lays out version, save
 * counter, header and topics, and the fixture writes them to disk and opens the result; a null
 * folder means the read failed. Formats 9046 to 9049 differ in header and record size, so some
 * tests run the same content through several of them. Expected messages are queued before the
 * open, because the reader puts its questions while it runs.
 */
#include "core/folder/folder.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::testing;
using folder::FolderHeader;
using folder::Rect16;

namespace {

// A short, an empty and a long text, and a name with bytes above 0x7F that must come through
// unchanged.
const std::vector<TopicBytes> kThreeTopics = {
    {"Alpha", "first line\r\nsecond\r\n", {}},
    {"Beta", "", {}},
    {"Gamma \xE9t\xE9", std::string(1000, 'g') + "\r\n", {}},
};

// Older records are a prefix of the 36-byte one: 4 bytes keep word wrap and indent, 32 keep all
// but the icon position.
std::string recordOfSize(size_t n) {
    std::string r = newRecord36(true, true, 7);
    r.resize(n);
    return r;
}

} // namespace

TEST(FolderRead, EveryVersionListsNamesAndDeliversTextsByteExact) {
    for (int version : {9046, 9047, 9048, 9049}) {
        SCOPED_TRACE(version);
        FolderFixture fx;
        ScriptedMessages sink;
        if (version == 9046 || version == 9048)
            sink.expect(msg::EarlierVersionFormat, platform::ResultYes);
        auto f = fx.open(folderBytes(version, 17, kThreeTopics));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->formatVersion(), version);
        EXPECT_EQ(f->saveCounter(), 17);
        EXPECT_EQ(listedNames(*f), (std::vector<std::string>{"Alpha", "Beta", "Gamma \xE9t\xE9"}));
        for (const auto& t : kThreeTopics)
            EXPECT_EQ(topicText(*f, t.name), t.content);
        // Only the conversions that the next save must make mark the folder.
        EXPECT_EQ(f->modified(), version == 9048);
        // 9046 counts as converted yet is not marked modified, and 9047 is neither, though its
        // header and records are shorter than those of 9049.
        EXPECT_EQ(f->converted(), version == 9046 || version == 9048);
    }
}

TEST(FolderRead, RecordsOfEachVersionFillTheirPartAndKeepDefaults) {
    struct {
        int version;
        size_t recordSize;
        bool hasOrderNumber;
        bool hasIcon;
    } cases[] = {{9046, 4, false, false},
                 {9047, 32, true, false},
                 {9048, 32, true, false},
                 {9049, 36, true, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.version);
        FolderFixture fx;
        ScriptedMessages sink;
        if (c.version == 9046 || c.version == 9048)
            sink.expect(msg::EarlierVersionFormat, platform::ResultYes);
        std::string rec = recordOfSize(c.recordSize);
        if (c.recordSize == 36) {
            // Bytes 32 to 35 hold the icon position, which only the 36-byte record has. 12 and 34
            // differ from the default -1 and from each other, so swapped words would show.
            rec.replace(32, 4, word(12) + word(34));
        }
        auto f = fx.open(folderBytes(c.version, 0, {{"T", "x\r\n", rec}}));
        ASSERT_TRUE(f);
        const auto& r = f->index().find("T")->value().record();
        EXPECT_TRUE(r.wordWrap());
        EXPECT_TRUE(r.autoIndent());
        EXPECT_EQ(r.orderNumber(), c.hasOrderNumber ? 7 : 0);
        if (c.version == 9046) {
            EXPECT_EQ(r.rect(), Rect16::notRecorded());
        }
        EXPECT_EQ(r.iconX(), c.hasIcon ? 12 : -1);
        EXPECT_EQ(r.iconY(), c.hasIcon ? 34 : -1);
    }
}

TEST(FolderRead, OldHeaderIsConvertedIntoTheNewLayout) {
    // The 746 old bytes land in two runs: 0 to 61 stay where they are, and those from 62 on move
    // up by 26. So the print title goes from 62 to 88 and the last byte from 745 to 771.
    std::string old(746, '\0');
    old.replace(0, 2, word(1));         // word wrap default
    old.replace(60, 2, word(1));        // user order
    old.replace(88 - 26, 5, "Print");   // print title at new 88
    old.replace(369 - 26, 6, "Titled"); // window title at new 369
    old.replace(414 - 26, 8, word(10) + word(20) + word(300) + word(200));
    old.replace(745, 1, "\x55"); // last old byte lands at 771
    FolderFixture fx;
    auto f = fx.open(folderBytes(9047, 3, {{"A", "a\r\n", recordOfSize(32)}}, old));
    ASSERT_TRUE(f);
    const FolderHeader& h = f->header();
    EXPECT_EQ(h.word(FolderHeader::WordWrapDefault), 1);
    EXPECT_TRUE(h.userOrder());
    EXPECT_TRUE(f->list().userOrder());
    EXPECT_EQ(h.printTitle(), "Print");
    EXPECT_EQ(h.title(), "Titled");
    EXPECT_EQ(h.rect(FolderHeader::WindowRect), (Rect16{10, 20, 300, 200}));
    EXPECT_EQ(h.bytes()[771], 0x55);
    EXPECT_EQ(h.listFontSize(), 10);
    // The edges of the two ranges that the old header does not fill: the gap from 62 to 87 and the
    // tail from 772 to 833.
    for (int off : {62, 87, 772, 833})
        EXPECT_EQ(h.bytes()[static_cast<size_t>(off)], 0) << off;
}

TEST(FolderRead, Version9046HasNoHeaderAndKeepsNewFolderDefaults) {
    FolderFixture fx;
    ScriptedMessages sink;
    sink.expect(msg::EarlierVersionFormat, platform::ResultYes);
    std::string bytes = folderBytes(9046, 0, {{"First", "1\r\n", {}}});
    ASSERT_EQ(bytes.substr(4, 2), word(5)); // the first topic starts at offset 4
    auto f = fx.open(bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->header(), FolderHeader());
    EXPECT_EQ(topicText(*f, "First"), "1\r\n");
}

TEST(FolderRead, VersionWordDecidesBetweenQuestionLaterVersionAndForeignFile) {
    // The cases sit on both sides of each limit: 9050 and 9144 are later versions, 9045 and 9145
    // are foreign files. 9046 and 9048 are left out because they put a question, which has its own
    // test.
    struct {
        int version;
        int message; // 0: opens without a message
    } cases[] = {{9047, 0},
                 {9049, 0},
                 {9050, msg::LaterVersion},
                 {9144, msg::LaterVersion},
                 {9145, msg::NotAFolderFile},
                 {9045, msg::NotAFolderFile},
                 {0, msg::NotAFolderFile}};
    for (auto c : cases) {
        SCOPED_TRACE(c.version);
        FolderFixture fx;
        ScriptedMessages sink;
        if (c.message)
            sink.expect(c.message);
        auto f = fx.open(
            folderBytes(9049, 0, {}).replace(0, 2, word(static_cast<std::uint16_t>(c.version))));
        EXPECT_EQ(f != nullptr, c.message == 0);
        if (c.message == msg::LaterVersion) {
            EXPECT_EQ(
                sink.recorded().at(0).text,
                "'test.qxn' file's version seems to be later than the version of this 'Topicraft "
                "Pro' "
                "program! Make sure that you are running the correct version of Topicraft Pro!");
        }
    }
}

TEST(FolderRead, EarlierVersionQuestionAnsweredNoFailsTheRead) {
    for (int version : {9046, 9048}) {
        FolderFixture fx;
        ScriptedMessages sink;
        sink.expect(msg::EarlierVersionFormat, platform::ResultNo);
        EXPECT_FALSE(fx.open(folderBytes(version, 0, kThreeTopics)));
        EXPECT_NE(sink.recorded().at(0).text.find("'test.qxn' is in an earlier version format"),
                  std::string::npos);
    }
}

TEST(FolderRead, EmptyAndTruncatedFiles) {
    FolderFixture fx;
    {
        ScriptedMessages sink;
        sink.expect(msg::NotAFolderFile);
        EXPECT_FALSE(fx.open("")); // a short read gives version 0
    }
    // Version, counter and header: a folder without topics.
    auto f = fx.open(folderBytes(9049, 0, {}, newHeader834()));
    ASSERT_TRUE(f);
    // 2 bytes of version, 2 of counter and 834 of header make 838. The file cut at 500 below
    // therefore has 496 of its 834 header bytes.
    EXPECT_EQ(std::filesystem::file_size(f->path()), 838u);
    EXPECT_EQ(f->list().count(), 0);
    // The file ends inside the header: still a folder, with the new-folder header.
    auto g = fx.open(folderBytes(9049, 0, {}, newHeader834()).substr(0, 500), "short.qxn");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->list().count(), 0);
}

TEST(FolderRead, NameAndContentLimits) {
    // Each limit is tried at its last good value and one above. 'After' follows the long topic,
    // and its text comes out right only if that topic was read to its exact end.
    struct {
        size_t nameLength;
        size_t contentLength;
        bool ok;
    } cases[] = {{255, 10, true}, {256, 10, false}, {5, 40767, true}, {5, 40768, false}};
    for (auto c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.nameLength) + "/" +
                     ::testing::PrintToString(c.contentLength));
        FolderFixture fx;
        ScriptedMessages sink;
        if (!c.ok)
            sink.expect(msg::FolderCorrupted);
        std::string name(c.nameLength, 'n');
        std::string content(c.contentLength, 'c');
        auto f = fx.open(folderBytes(9049, 0, {{name, content, {}}, {"After", "z", {}}}));
        ASSERT_EQ(f != nullptr, c.ok);
        if (f) {
            EXPECT_EQ(topicText(*f, name).size(), c.contentLength);
            EXPECT_EQ(topicText(*f, "After"), "z");
        }
    }
}

TEST(FolderRead, CorruptStructureIsReportedNeverTrusted) {
    // The cuts are counted from the 838 bytes before the first topic. A 2-byte name length and the
    // 4 letters of 'Name' come next, so the first cut leaves 'Na' and the second leaves 20 bytes
    // of the record.
    std::string good = folderBytes(9049, 0, {{"Name", "text\r\n", {}}});
    struct {
        std::string bytes;
        const char* what;
    } cases[] = {
        {good.substr(0, 838 + 2 + 2), "name cut short"},
        {good.substr(0, 838 + 2 + 4 + 20), "record cut short"},
        {good.substr(0, 838 + 2 + 4 + 40 + 1), "length word cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FolderFixture fx;
        ScriptedMessages sink;
        sink.expect(msg::FolderCorrupted);
        EXPECT_FALSE(fx.open(c.bytes));
        EXPECT_NE(sink.recorded().at(0).text.find("'test.qxn' seems corrupted."),
                  std::string::npos);
    }
}

TEST(FolderRead, DuplicateNamesAreRepairedAfterConfirmation) {
    FolderFixture fx;
    ScriptedMessages sink;
    // The names are equal when case is ignored, so the second and the third each put a question.
    // The first keeps its name, and the others get 002 and 003 added to their own spelling.
    sink.expect(msg::DuplicateRenamed, platform::ResultYes)
        .expect(msg::DuplicateRenamed, platform::ResultYes);
    auto f =
        fx.open(folderBytes(9049, 0, {{"Intro", "1", {}}, {"INTRO", "2", {}}, {"intro", "3", {}}}));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->modified());
    EXPECT_EQ(topicText(*f, "Intro"), "1");
    EXPECT_EQ(topicText(*f, "INTRO (Part 002.00)"), "2");
    EXPECT_EQ(topicText(*f, "intro (Part 003.00)"), "3");
    EXPECT_EQ(sink.recorded()[0].caption, "Topicraft Pro Warning");
    EXPECT_NE(sink.recorded()[0].text.find("renamed to 'INTRO (Part 002.00)'"), std::string::npos);
}

TEST(FolderRead, DuplicateRepairCutsLongNamesAndStopsOnNo) {
    FolderFixture fx;
    std::string longName(255, 'L');
    {
        ScriptedMessages sink;
        sink.expect(msg::DuplicateRenamed, platform::ResultYes);
        auto f = fx.open(folderBytes(9049, 0, {{longName, "1", {}}, {longName, "2", {}}}));
        ASSERT_TRUE(f);
        // The suffix ' (Part 002.00)' takes 14 characters, so the name is cut from 255 to 241 to
        // stay within the 255 limit.
        EXPECT_EQ(topicText(*f, std::string(241, 'L') + " (Part 002.00)"), "2");
    }
    ScriptedMessages sink;
    // One declined rename fails the whole read; the folder is not opened with the duplicate left
    // in or dropped.
    sink.expect(msg::DuplicateRenamed, platform::ResultNo);
    EXPECT_FALSE(fx.open(folderBytes(9049, 0, {{"A", "1", {}}, {"a", "2", {}}}), "no.qxn"));
}

TEST(FolderRead, NamesAreTrimmedAndBlankNamesKept) {
    FolderFixture fx;
    auto f = fx.open(folderBytes(9049, 0, {{"  \tPadded\r\n", "p", {}}, {"   ", "blank", {}}}));
    ASSERT_TRUE(f);
    // The blank name is trimmed to an empty one and comes first, because the list is in name order
    // although the file has it second.
    EXPECT_EQ(listedNames(*f), (std::vector<std::string>{"", "Padded"}));
    EXPECT_EQ(topicText(*f, ""), "blank");
}

TEST(FolderRead, PrintTitleRepeatingTheFileNameIsCleared) {
    FolderFixture fx;
    // The title is matched without regard to case, against both the full path and the bare file
    // name. Each pass opens the same path again, which works because f from the pass before is
    // gone and no longer holds the file.
    for (bool fullPath : {true, false}) {
        auto path = fx.dir() / "Named.qxn";
        std::string header = newHeader834();
        std::string title = fullPath ? path.string() : "NAMED.QXN";
        for (auto& c : title)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        header.replace(88, title.size() + 1, title + '\0');
        auto f = fx.open(folderBytes(9049, 0, {}, header), "Named.qxn");
        ASSERT_TRUE(f);
        EXPECT_EQ(f->header().printTitle(), "");
    }
    std::string header = newHeader834();
    // The explicit length counts the NUL. Without it the literal would give 5 characters for the 6
    // replaced, and the header would shrink by a byte and shift all that follows.
    header.replace(88, 6, "Other\0", 6);
    auto f = fx.open(folderBytes(9049, 0, {}, header), "Kept.qxn");
    EXPECT_EQ(f->header().printTitle(), "Other");
}

TEST(FolderRead, UserOrderListsByOrderNumberThenName) {
    FolderFixture fx;
    std::string header = newHeader834();
    header.replace(60, 2, word(1));
    // b and a share order number 2, so the name decides and a comes first; z with 0 goes ahead of
    // c with 1.
    auto f = fx.open(folderBytes(9049, 0,
                                 {{"c", "", newRecord36(false, false, 1)},
                                  {"b", "", newRecord36(false, false, 2)},
                                  {"a", "", newRecord36(false, false, 2)},
                                  {"z", "", newRecord36(false, false, 0)}},
                                 header));
    ASSERT_TRUE(f);
    EXPECT_EQ(listedNames(*f), (std::vector<std::string>{"z", "c", "a", "b"}));
}

TEST(FolderRead, FileHeldByAnotherOpenIsRefused) {
    FolderFixture fx;
    auto f = fx.open(folderBytes(9049, 0, {}));
    ASSERT_TRUE(f);
    ScriptedMessages sink;
    sink.expect(msg::CantOpenFileNamed);
    // f is still alive and holds the file open, which is what makes the second open fail.
    auto g = fx.make();
    EXPECT_FALSE(g->open(f->path()));
    EXPECT_NE(sink.recorded()[0].text.find("Can not open ZestFolder file '"), std::string::npos);
}

TEST(FolderRead, ListThatRefusesARowFailsTheRead) {
    FolderFixture fx;
    auto f = fx.make();
    // The limit must be set before the read, so the folder is made first and opened separately.
    // With room for two of the three topics, the third row is refused and the read fails as a
    // whole.
    f->list().setRowLimit(2);
    ScriptedMessages sink;
    sink.expect(msg::NoMoreTopics);
    EXPECT_FALSE(f->open(fx.write("full.qxn", folderBytes(9049, 0, kThreeTopics))));
    EXPECT_EQ(sink.recorded()[0].text, "No more topics allowed.");
}
