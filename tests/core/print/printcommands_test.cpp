/*
 * Prints folders and editor text onto a recording device and checks pages, positions and titles.
 * PrintFolder writes a small folder file to a temporary directory and opens it, Printer bundles
 * device, status and options into a PrintContext, and the tests read the recorded pages once the
 * command has returned. Heights follow from lines of 20 pixels, with the body starting at 125
 * under a header and at 75 without one.
 */
#include "core/folder/folder.h"
#include "core/print/printcommands.h"
#include "folderbytes.h"
#include "recordingdevice.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace topicraft::print {
namespace {

using testing::CountingStatus;
using testing::DrawnText;
using testing::RecordingDevice;

constexpr int kTopY = 75;
// With a header: its text at 75, its rule at 95, the body from 125.
constexpr int kBodyTopWithHeader = 125;

std::string lines(int count, const std::string& stem) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += stem + std::to_string(i) + "\r\n";
    return text;
}

// A folder in user order: the topics stand in the list as given.
class PrintFolder {
public:
    explicit PrintFolder(const std::vector<testing::TopicBytes>& topics) {
        std::vector<testing::TopicBytes> records = topics;
        // Topics given without a record get one with word wrap on and a number from their
        // position, starting at 1; a test passes its own record when wrapping matters.
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].record.empty())
                records[i].record =
                    testing::newRecord36(true, false, static_cast<std::uint16_t>(i + 1));
        std::string header = testing::newHeader834();
        // The two bytes of the field are overwritten in place, so the rest of the header keeps its
        // offsets.
        header.replace(folder::FolderHeader::UserOrder, 2, testing::word(1));
        const std::filesystem::path path = m_dir / "p.qxn";
        testing::writeFileBytes(path, testing::folderBytes(9049, 0, records, header));
        std::filesystem::create_directory(m_dir / "scratch");
        m_folder = std::make_unique<folder::Folder>(m_dir / "scratch");
        EXPECT_TRUE(m_folder->open(path));
    }
    folder::Folder& folder() { return *m_folder; }
    std::vector<folder::QzAssociation*> all() { return m_folder->index().listTopics(); }

private:
    // Members are destroyed in reverse order, so the folder goes before the directory that holds
    // its file and scratch space.
    testing::TempDir m_dir;
    std::unique_ptr<folder::Folder> m_folder;
};

struct Printer {
    RecordingDevice device;
    CountingStatus status;
    settings::PrintOptions options;

    // Options have to be set before this call; what a print command does is recorded in device and
    // status here, where the tests read it.
    PrintContext context() { return PrintContext{device, status, options, true, "", std::nullopt}; }
    // The first page (0-based) on which `text` was drawn, -1 if none.
    int pageOf(std::string_view text) const {
        // Contents pages repeat the topic names, but they come last, so searching from the front
        // finds the body page first.
        for (std::size_t p = 0; p < device.pages.size(); ++p)
            if (device.find(p, text))
                return static_cast<int>(p);
        return -1;
    }
};

TEST(PrintCommands, TopicsStartWhereTheirBeginningFitsOrOnANewPageWhenAsked) {
    // 41 lines fit under the header; One takes 36 with its title and the
    // lines around it, which leaves less than the 7 (keep 4 + after 2 + 1)
    // that Two needs; Three fits below Two.
    PrintFolder f({{"One", lines(30, "one "), {}},
                   {"Two", lines(2, "two "), {}},
                   {"~~Private", "hidden\r\n", {}},
                   {"Three", "three\r\n", {}}});
    const struct {
        bool pageBreaks;
        int pageOfTwo, pageOfThree;
    } cases[] = {{false, 1, 1}, {true, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageBreaks);
        Printer p;
        TopicPrintout how{"Title", c.pageBreaks, true};
        ASSERT_TRUE(printFolderTopics(p.context(), f.folder(), f.all(), how));
        EXPECT_EQ(p.pageOf("One"), 0);
        EXPECT_EQ(p.pageOf("Two"), c.pageOfTwo);
        EXPECT_EQ(p.pageOf("Three"), c.pageOfThree);
        // Since pageOf also looks through the contents page, -1 means the name is missing there as
        // well.
        EXPECT_EQ(p.pageOf("~~Private"), -1);
        EXPECT_EQ(p.pageOf("hidden"), -1);
        // Header on every body page, the contents last with each topic's page.
        const std::size_t contents = p.device.pages.size() - 1;
        for (std::size_t page = 0; page < contents; ++page)
            EXPECT_EQ(p.device.atY(page, kTopY).at(0).text, "Title");
        const DrawnText* three = p.device.find(contents, "Three");
        ASSERT_NE(three, nullptr);
        const std::vector<DrawnText> row = p.device.atY(contents, three->y);
        // Page indexes count from 0 and printed numbers from 1, so a topic on page 1 is listed as
        // "2". The number is the last item drawn on its row.
        EXPECT_EQ(row.back().text, std::to_string(c.pageOfThree + 1));
        // The footer of the first page names the topic printed last on it.
        const std::vector<DrawnText> footer = p.device.atY(0, 1100 - 75 - 20);
        EXPECT_EQ(footer.at(0).text, "One");
        EXPECT_EQ(footer.at(1).text, "Page 1");
    }
}

TEST(PrintCommands, TopicTitleBodyAndSpacingAroundIt) {
    PrintFolder f({{"First", "a\r\n\r\nb\r\n", {}}, {"Second", "c\r\n", {}}});
    Printer p;
    p.options.linesAfterTitle = 3;
    p.options.linesBeforeTitle = 4;
    ASSERT_TRUE(printFolderTopics(p.context(), f.folder(), f.all(), {"T", false, true}));
    // In pixels: First stands at 125, then 20 for the title and 3 * 20 below it put a at 205 and b
    // at 245. The three body lines end at 265, and 4 * 20 more give 345 for Second.
    const struct {
        std::string text;
        int y;
        FontRole font;
    } expected[] = {
        {"First", kBodyTopWithHeader, FontRole::Title},
        {"a", kBodyTopWithHeader + 20 + 60, FontRole::Body},
        // The empty line advances one line.
        {"b", kBodyTopWithHeader + 20 + 60 + 40, FontRole::Body},
        {"Second", kBodyTopWithHeader + 20 + 60 + 60 + 80, FontRole::Title},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        const DrawnText* d = p.device.find(0, e.text);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->y, e.y);
        EXPECT_EQ(d->font, e.font);
    }
}

TEST(PrintCommands, OneSelectedTopicPrintsAloneAndEachTopicKeepsItsWordWrap) {
    const std::string longLine = std::string(60, 'a') + " " + std::string(20, 'b');
    PrintFolder f({{"Wrapped", longLine + "\r\n", testing::newRecord36(true, false, 1)},
                   {"Cut", longLine + "\r\n", testing::newRecord36(false, false, 2)}});
    // The line has 81 characters and the text area holds 67. Wrapping breaks at the blank and
    // leaves the 20 b's; cutting keeps 60 a's, the blank and 6 b's on the first line, which leaves
    // 14 b's beside a continuation mark.
    const struct {
        std::size_t topic;
        std::string second; // the second piece of the long line
        bool mark;
    } cases[] = {{0, std::string(20, 'b'), false}, {1, std::string(14, 'b'), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        Printer p;
        folder::QzAssociation* only[] = {f.all().at(c.topic)};
        ASSERT_TRUE(
            printFolderTopics(p.context(), f.folder(), only, {only[0]->name(), false, false}));
        ASSERT_EQ(p.device.pages.size(), 1u); // no contents
        EXPECT_EQ(p.device.documentName, only[0]->name());
        EXPECT_EQ(p.device.atY(0, kTopY).at(0).text, only[0]->name()); // no header above it
        const DrawnText* second = p.device.find(0, c.second);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(p.device.atY(0, second->y).size(), c.mark ? 2u : 1u);
    }
}

TEST(PrintCommands, EditorTextDropsCarriageReturnsAndNamesThePrintout) {
    Printer p;
    ASSERT_TRUE(printEditorText(p.context(), "notes.txt", "one\r\n\r\n\r\ntwo\rx\nthree", true,
                                std::nullopt, 8));
    EXPECT_EQ(p.device.documentName, "notes.txt");
    // The two empty lines put the next text 3 * 20 = 60 below the first. Only a carriage return in
    // front of a line feed is dropped: the one between two and x stays in the text, and the last
    // line prints without a line end.
    const struct {
        std::string text;
        int y;
    } expected[] = {{"one", kTopY}, {"two\rx", kTopY + 60}, {"three", kTopY + 80}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        const DrawnText* d = p.device.find(0, e.text);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->y, e.y);
    }
    EXPECT_EQ(p.device.texts(0).size(), 3u); // one page: no number
}

TEST(PrintCommands, ProposedTitleFallsBackFromPrintTitleToWindowTitleToFileName) {
    PrintFolder f(std::vector<testing::TopicBytes>{{"A", "a\r\n", {}}});
    EXPECT_EQ(proposedPrintoutTitle(f.folder()), "p.qxn");
    // Each setFixedString below adds a title that outranks the earlier ones, so the checks run
    // from the weakest source to the strongest.
    folder::FolderHeader& h = f.folder().header();
    h.setFixedString(folder::FolderHeader::WindowTitle, folder::FolderHeader::kWindowTitleSize,
                     "Window");
    EXPECT_EQ(proposedPrintoutTitle(f.folder()), "Window");
    h.setFixedString(folder::FolderHeader::PrintTitle, folder::FolderHeader::kPrintTitleSize,
                     "Printout");
    EXPECT_EQ(proposedPrintoutTitle(f.folder()), "Printout");
}

} // namespace
} // namespace topicraft::print
