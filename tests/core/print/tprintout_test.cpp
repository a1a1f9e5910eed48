/*
 * Prints through TPrintout onto the recording device and compares pages, positions, fonts and
 * messages with values worked out from its fixed metrics. A typical test fills the options and
 * setup of a Job, calls make(), then begin(), printLine() and finish(), and reads afterwards what
 * device and status recorded. A false result from a print call means that the job has stopped, at
 * the end of a page range or through a cancel or printer error, and failedByError() tells these
 * apart. Expected messages are scripted before the job runs.
 */
#include "core/base/messageservice.h"
#include "core/print/tprintout.h"
#include "recordingdevice.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>
#include <memory>

namespace topicraft::print {
namespace {

using testing::CountingStatus;
using testing::DrawnText;
using testing::RecordingDevice;
using testing::ScriptedMessages;

// Both ends are included. Stops at the first refused line and passes the refusal on, so false
// means the job ended early; an empty range gives true without printing.
bool printNumberedLines(TPrintout& job, int from, int to) {
    for (int i = from; i <= to; ++i)
        if (!job.printLine("line " + std::to_string(i)))
            return false;
    return true;
}

// Keeps together what a job needs, so that tests can adjust device, options and setup before
// make() hands them over. The job is declared last and therefore destroyed first, while the device
// and status it prints to still exist.
struct Job {
    RecordingDevice device;
    CountingStatus status;
    settings::PrintOptions options;
    PrintJobSetup setup;
    std::unique_ptr<TPrintout> job;

    TPrintout& make() {
        job = std::make_unique<TPrintout>(device, status, options, setup);
        return *job;
    }
};

// The defaults on the recording device, in pixels (100 an inch, lines of 20).
constexpr int kLeft = 100, kRight = 775;
constexpr int kFooterY = 1100 - 75 - 20;
constexpr int kFooterRuleY = kFooterY - 30;
constexpr int kTopY = 75;
// Without header and footer text 45 lines fit a page: the last stands at
// 1005 - 2 * 20 = 965.
constexpr int kLinesPerPage = 45;

TEST(TPrintout, EditorPrintoutNumbersPagesOnlyWhenThereIsMoreThanOne) {
    // Lines run from 75 in steps of 20, so the 45th stands at 955 and a 46th at 975 would pass the
    // last allowed 965. Exactly 45 lines therefore stay on one unnumbered page, and 91 lines need
    // three pages.
    const struct {
        int lines;
        std::vector<std::string> numbers; // at the bottom right of each page
    } cases[] = {
        {1, {""}},
        {kLinesPerPage, {""}},
        {kLinesPerPage + 1, {"1", "2"}},
        {2 * kLinesPerPage + 1, {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        Job j;
        TPrintout& job = j.make();
        ASSERT_TRUE(job.begin());
        ASSERT_TRUE(printNumberedLines(job, 1, c.lines));
        job.finish();
        ASSERT_EQ(j.device.pages.size(), c.numbers.size());
        EXPECT_EQ(j.device.endedPages, static_cast<int>(c.numbers.size()));
        EXPECT_TRUE(j.device.documentEnded);
        for (std::size_t p = 0; p < c.numbers.size(); ++p) {
            const std::vector<DrawnText> bottom = j.device.atY(p, kFooterY);
            if (c.numbers[p].empty()) {
                EXPECT_TRUE(bottom.empty());
                continue;
            }
            ASSERT_EQ(bottom.size(), 1u);
            EXPECT_EQ(bottom[0].text, c.numbers[p]);
            EXPECT_EQ(bottom[0].x + j.device.textWidth(c.numbers[p]), kRight);
        }
        // Every line once, the first of each page at the top.
        for (std::size_t p = 0; p < c.numbers.size(); ++p) {
            const std::string first = "line " + std::to_string(p * kLinesPerPage + 1);
            const DrawnText* d = j.device.find(p, first);
            ASSERT_NE(d, nullptr) << first;
            EXPECT_EQ(d->y, kTopY);
            EXPECT_EQ(d->x, kLeft);
        }
        EXPECT_NE(j.device.find(c.numbers.size() - 1, "line " + std::to_string(c.lines)), nullptr);
    }
}

TEST(TPrintout, PageStatementAndFormFeedBreakOnlyAtTheStartOfALine) {
    // A statement counts only as the very first characters of the line and swallows the rest of
    // it: "[~page] and text after it" prints nothing. One leading blank makes it ordinary text.
    const struct {
        std::string line;
        std::size_t pages;
        bool drawn; // the line itself appears
    } cases[] = {
        {"[~PAGE]", 2, false}, {"[~page] and text after it", 2, false},
        {"\f", 2, false},      {"text [~PAGE] in the middle", 1, true},
        {" [~PAGE]", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Job j;
        TPrintout& job = j.make();
        ASSERT_TRUE(job.begin());
        ASSERT_TRUE(job.printLine("before"));
        ASSERT_TRUE(job.printLine(c.line));
        ASSERT_TRUE(job.printLine("after"));
        job.finish();
        ASSERT_EQ(j.device.pages.size(), c.pages);
        const DrawnText* after = j.device.find(c.pages - 1, "after");
        ASSERT_NE(after, nullptr);
        // The breaking line takes no room, so the next text opens the new page at 75; without a
        // break it is the third line, at 75 + 2 * 20 = 115.
        EXPECT_EQ(after->y, c.pages == 2 ? kTopY : kTopY + 40);
        bool seen = false;
        for (std::size_t p = 0; p < c.pages; ++p)
            seen = seen || j.device.find(p, c.line) != nullptr;
        EXPECT_EQ(seen, c.drawn);
    }
}

// Five pages of lines and a table of contents, printed with a page range.
struct RangeCase {
    PageRange range;
    std::vector<int> printedPages; // by the number of their first line's page
    bool contents;                 // a contents page was printed
    int notice;                    // information message, 0 for none
};

TEST(TPrintout, PageRangePrintsOnlyItsPagesAndTellsWhenItLiesBeyondTheEnd) {
    // The 225 lines fill pages 1 to 5 and the contents become page 6. Ranges include both ends, so
    // 5-6 prints the last body page and the contents, 6-6 the contents alone, and 7-9 nothing but
    // the notice.
    const RangeCase cases[] = {
        {{3, 3}, {3}, false, 0},
        {{2, 4}, {2, 3, 4}, false, 0},
        {{1, 9999}, {1, 2, 3, 4, 5}, true, 0},
        {{5, 6}, {5}, true, 0},
        {{6, 6}, {}, true, 0},
        {{7, 9}, {}, false, msg::BeyondLastPageToc},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.range.from) + "-" + std::to_string(c.range.to));
        ScriptedMessages script;
        if (c.notice)
            script.expect(c.notice);
        Job j;
        TPrintout& job = j.make();
        job.addContentsEntry("Only topic");
        bool ok = job.begin(c.range) && printNumberedLines(job, 1, 5 * kLinesPerPage) &&
                  job.printTableOfContents();
        job.finish();
        // A print call returns false once the end of the range is passed, which happens here when
        // it lies before page 6. That is a normal end, so failedByError() stays false.
        EXPECT_EQ(ok, c.range.to >= 6);
        EXPECT_EQ(job.failedByError(), false);
        EXPECT_TRUE(j.device.documentEnded);
        const std::size_t expectedPages = c.printedPages.size() + (c.contents ? 1 : 0);
        ASSERT_EQ(j.device.pages.size(), expectedPages);
        EXPECT_EQ(j.device.endedPages, static_cast<int>(expectedPages));
        // The device records printed pages only, so for 2-4 its page 0 is page 2, whose first line
        // is (2 - 1) * 45 + 1 = 46.
        for (std::size_t i = 0; i < c.printedPages.size(); ++i) {
            const int firstLine = (c.printedPages[i] - 1) * kLinesPerPage + 1;
            EXPECT_NE(j.device.find(i, "line " + std::to_string(firstLine)), nullptr);
        }
        if (c.contents) {
            EXPECT_NE(j.device.find(expectedPages - 1, "Only topic"), nullptr);
        }
        if (c.notice) {
            EXPECT_EQ(script.recorded().at(0).text,
                      "You specified selective printing beyond the last page 6. For your "
                      "information, the Table of contents started on page 6.");
        }
    }
}

// Pages in front of the range are still laid out and counted, so printLine() goes on returning
// true and the message can name page 5 as the last, although no page was started on the device.
TEST(TPrintout, RangeBeyondTheLastPageWithoutContentsPrintsNothingAndSaysSo) {
    ScriptedMessages script;
    script.expect(msg::BeyondLastPage);
    Job j;
    TPrintout& job = j.make();
    ASSERT_TRUE(job.begin(PageRange{7, 9}));
    ASSERT_TRUE(printNumberedLines(job, 1, 5 * kLinesPerPage));
    job.finish();
    EXPECT_TRUE(j.device.pages.empty());
    EXPECT_TRUE(j.device.documentEnded);
    ASSERT_EQ(script.recorded().size(), 1u);
    EXPECT_EQ(script.recorded()[0].text,
              "You specified selective printing beyond the last page 5.");
    EXPECT_EQ(j.status.progress.back(), "Selective page printing: ignoring page 5");
}

TEST(TPrintout, LongLinesWrapAtBlanksOrBreakExactlyWithContinuationMarks) {
    // The text area is 675 pixels: 67 characters.
    const std::string word = "abcdefghi "; // 10 characters
    std::string words;
    for (int i = 0; i < 10; ++i)
        words += word;
    words.pop_back(); // 99 characters
    const std::string solid(150, 'x');
    // In the line of words, the limit of 67 falls inside the seventh word, so wrapping goes back
    // to the blank after 59 characters, drops it and leaves 39. Exact breaking cuts at 67 and
    // leaves 32. The solid line of 150 splits into 67, 67 and 16 either way, but marks appear only
    // with word wrap off.
    const struct {
        bool wordWrap;
        std::string line;
        std::vector<std::string> pieces;
        bool marks;
    } cases[] = {
        {true, words, {words.substr(0, 59), words.substr(60, 39)}, false},
        {false, words, {words.substr(0, 67), words.substr(67)}, true},
        {false, solid, {solid.substr(0, 67), solid.substr(67, 67), solid.substr(134)}, true},
        // No blank to break at: the break stays at the width.
        {true, solid, {solid.substr(0, 67), solid.substr(67, 67), solid.substr(134)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wordWrap);
        Job j;
        j.setup.wordWrap = c.wordWrap;
        TPrintout& job = j.make();
        ASSERT_TRUE(job.begin());
        ASSERT_TRUE(job.printLine(c.line));
        job.finish();
        ASSERT_EQ(j.device.pages.size(), 1u);
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            SCOPED_TRACE(i);
            const int y = kTopY + static_cast<int>(i) * 20;
            std::vector<DrawnText> row = j.device.atY(0, y);
            const bool marked = i > 0 && c.marks;
            ASSERT_EQ(row.size(), marked ? 2u : 1u);
            EXPECT_EQ(row[0].text, c.pieces[i]);
            EXPECT_EQ(row[0].x, kLeft);
            if (marked) {
                EXPECT_EQ(row[1].text, "-> ");
                // The mark is three characters wide and hangs in the left margin, so the text of a
                // continued line still starts at kLeft.
                EXPECT_EQ(row[1].x, kLeft - 30);
            }
        }
        EXPECT_TRUE(j.device.atY(0, kTopY + static_cast<int>(c.pieces.size()) * 20).empty());
    }
}

TEST(TPrintout, PageNumberMovesHalfAnInchLeftWithANarrowRightMargin) {
    // Margins of 0.25 inch and below move the number 50 pixels left of the text edge: 0.25 gives
    // 825 - 50 = 775, while 0.3 leaves it at 820.
    const struct {
        float rightMargin;
        int numberRightEdge;
    } cases[] = {
        {0.75f, 775}, {0.3f, 820}, {0.25f, 825 - 50}, {0.2f, 830 - 50}, {0.0f, 850 - 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rightMargin);
        Job j;
        j.options.rightMargin = c.rightMargin;
        TPrintout& job = j.make();
        ASSERT_TRUE(job.begin());
        ASSERT_TRUE(printNumberedLines(job, 1, kLinesPerPage + 1));
        job.finish();
        const std::vector<DrawnText> bottom = j.device.atY(0, kFooterY);
        ASSERT_EQ(bottom.size(), 1u);
        EXPECT_EQ(bottom[0].x + j.device.textWidth(bottom[0].text), c.numberRightEdge);
        // Only the number moves; the text area still ends at the margin, for example at 830 with
        // 0.2 inch.
        EXPECT_EQ(job.geometry().right, 850 - static_cast<int>(c.rightMargin * 100));
    }
}

TEST(TPrintout, TextOnlyPrinterKeepsAwayFromTheBottomInchAndTheRightEdge) {
    // The name must match exactly, case included. Margins of 0.5 then act like 0.75 on the right
    // and 1.0 at the bottom: the right edge goes from 800 to 775 and the footer from 1030 to 980.
    // Margins already that wide stay as they are.
    const struct {
        std::string printer;
        float rightMargin, bottomMargin;
        int right, footerY;
    } cases[] = {
        {"Recorder", 0.5f, 0.5f, 800, 1100 - 50 - 20},
        {"Generic / Text Only", 0.5f, 0.5f, 800 - 25, 1100 - 50 - 20 - 50},
        {"Generic / Text Only", 0.75f, 1.0f, 775, 1100 - 100 - 20},
        {"generic / text only", 0.5f, 0.5f, 800, 1100 - 50 - 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer + " " + std::to_string(c.rightMargin));
        Job j;
        j.device.name = c.printer;
        j.options.rightMargin = c.rightMargin;
        j.options.bottomMargin = c.bottomMargin;
        TPrintout& job = j.make();
        ASSERT_TRUE(job.begin());
        job.finish();
        EXPECT_EQ(job.geometry().right, c.right);
        EXPECT_EQ(job.geometry().footerY, c.footerY);
        EXPECT_EQ(job.geometry().lastBodyLineY, c.footerY - 40);
    }
}

TEST(TPrintout, FontsThatCannotBeMadeAreReportedAndPrintingGoesOn) {
    ScriptedMessages script;
    // The message must not make begin() fail: the job carries on and the device still gets the
    // text.
    script.expect(msg::CantCreatePrintFonts);
    Job j;
    j.device.fontsCreatable = false;
    TPrintout& job = j.make();
    ASSERT_TRUE(job.begin());
    ASSERT_TRUE(job.printLine("still printed"));
    job.finish();
    EXPECT_NE(j.device.find(0, "still printed"), nullptr);
}

TEST(TPrintout, HeaderAndFooterCarryTheirTextsRulesAndPageLabels) {
    Job j;
    j.setup.documentTitle = "A title of more than thirty-one characters";
    TPrintout& job = j.make();
    job.setHeader("Header");
    job.setFooter(std::string(80, 'F'));
    ASSERT_TRUE(job.begin());
    ASSERT_TRUE(printNumberedLines(job, 1, 3));
    job.finish();
    EXPECT_EQ(j.device.documentName, "A title of more than thirty-one");
    ASSERT_EQ(j.device.pages.size(), 1u);
    const DrawnText* header = j.device.find(0, "Header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->y, kTopY);
    EXPECT_EQ(header->x, kLeft + (kRight - kLeft - 60) / 2);
    // The rule below the header and above the footer: as wide as the text.
    const std::vector<DrawnText> headerRule = j.device.atY(0, kTopY + 20);
    ASSERT_EQ(headerRule.size(), 1u);
    // The number of underscores is rounded up: 67 would cover 670 of the 675 pixels, so 68 are
    // drawn.
    EXPECT_EQ(headerRule[0].text, std::string(68, '_'));
    const std::vector<DrawnText> footerRule = j.device.atY(0, kFooterRuleY);
    ASSERT_EQ(footerRule.size(), 1u);
    EXPECT_EQ(footerRule[0].text, headerRule[0].text);
    // Body under the header; footer text cut with "..." to leave room for the label.
    EXPECT_EQ(j.device.find(0, "line 1")->y, kTopY + 20 + 30);
    const std::vector<DrawnText> footer = j.device.atY(0, kFooterY);
    ASSERT_EQ(footer.size(), 2u);
    // 79 characters kept by the job, cut to 675 - 60 - 25 pixels: 59 characters.
    EXPECT_EQ(footer[0].text, std::string(56, 'F') + "...");
    EXPECT_EQ(footer[0].x, kLeft);
    EXPECT_EQ(footer[1].text, "Page 1");
    EXPECT_EQ(footer[1].x + 60, kRight);
}

TEST(TPrintout, OptionsTurnHeaderAndFooterOff) {
    Job j;
    j.options.noPageHeader = true;
    j.options.noPageFooter = true;
    TPrintout& job = j.make();
    job.setHeader("Header");
    job.setFooter("Footer");
    ASSERT_TRUE(job.begin());
    ASSERT_TRUE(job.printLine("text"));
    job.finish();
    // Comparing the whole list also excludes the rules and the page label. With the header off its
    // room is given up too, so the text starts at 75 instead of 125.
    EXPECT_EQ(j.device.texts(0), std::vector<std::string>{"text"});
    EXPECT_EQ(j.device.find(0, "text")->y, kTopY);
}

TEST(TPrintout, LineSpacingTabsAndTitles) {
    Job j;
    j.options.spacingLines = 2;
    j.options.titleCentered = true;
    j.setup.tabSize = 4; // 4 * (8 * 10 + 10) / 9 = 40 pixels a stop
    TPrintout& job = j.make();
    ASSERT_TRUE(job.begin());
    // Applies to the next printed line only: the lines after the title are expected in the body
    // font.
    job.beginTopicTitle();
    ASSERT_TRUE(job.printLine("Title"));
    ASSERT_TRUE(job.printLine("a\tb\t\tc"));
    ASSERT_TRUE(job.printLine("abcde\tf"));
    job.finish();
    const DrawnText* title = j.device.find(0, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, FontRole::Title);
    EXPECT_EQ(title->x, kLeft + (kRight - kLeft - 50) / 2);
    // A title advances one line, other lines by the spacing.
    const struct {
        std::string text;
        int x, y;
    } expected[] = {
        {"a", kLeft, kTopY + 20},     {"b", kLeft + 40, kTopY + 20}, {"c", kLeft + 120, kTopY + 20},
        {"abcde", kLeft, kTopY + 60}, {"f", kLeft + 80, kTopY + 60},
    };
    // Stops lie every 40 pixels from the left margin: b starts at 40 and ends at 50, and two tabs
    // carry c past 80 to 120. The text abcde ends at 50, so its tab leads to 80. With a spacing of
    // 2 the second body line stands 40 below the first.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        const DrawnText* d = j.device.find(0, e.text);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->x, e.x);
        EXPECT_EQ(d->y, e.y);
        EXPECT_EQ(d->font, FontRole::Body);
    }
}

TEST(TPrintout, ContentsEntryWrapsWithLeaderAndNumberOnItsLastLine) {
    // Spacing lines space the body, never a contents entry away from its leader.
    for (int spacing : {1, 3}) {
        SCOPED_TRACE(spacing);
        Job j;
        j.options.spacingLines = static_cast<std::uint16_t>(spacing);
        j.options.noDateTimeOnContents = true;
        j.setup.documentTitle = "Book";
        TPrintout& job = j.make();
        job.setHeader("Book");
        // Seventy n's are longer than the 65 characters a contents line holds, so the name needs
        // both ways of breaking: at the blank in front of them and inside them, which leaves five
        // for the last line.
        const std::string longName = "A topic name " + std::string(70, 'n') + " ending here";
        ASSERT_TRUE(job.begin());
        // An entry takes the page current at the call, so Short gets page 1 and the long name,
        // added after newPage(), page 2.
        job.addContentsEntry("Short");
        ASSERT_TRUE(job.newPage());
        job.addContentsEntry(longName);
        ASSERT_TRUE(job.printTableOfContents());
        job.finish();
        ASSERT_EQ(j.device.pages.size(), 3u);
        const std::size_t toc = 2;
        // No header on contents pages; the header text is the footer there.
        EXPECT_EQ(j.device.find(toc, std::string(68, '_'))->y, kFooterRuleY);
        EXPECT_EQ(j.device.atY(toc, kFooterY).at(1).text, "Contents-1");
        EXPECT_EQ(j.device.atY(toc, kFooterY).at(0).text, "Book");
        // Below the header's room (kept, empty): an empty date line, 3 lines,
        // the title, 3 lines.
        const DrawnText* title = j.device.find(toc, "Book");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->y, kTopY + 50 + 20 + 60);
        EXPECT_EQ(title->font, FontRole::Title);
        const int firstEntryY = title->y + 20 + 60;

        // The contents width ends 0.25" before the page numbers: 650 pixels, 65
        // characters; the long name wraps at its blank, then at the width.
        const struct {
            int y;
            std::string name;
            std::string number; // empty: no leader, no number on this line
        } rows[] = {
            {firstEntryY, "Short", "1"},
            {firstEntryY + 20, "A topic name", ""},
            {firstEntryY + 40, std::string(65, 'n'), ""},
            {firstEntryY + 60, "nnnnn ending here", "2"},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            const std::vector<DrawnText> row = j.device.atY(toc, r.y);
            ASSERT_EQ(row.size(), r.number.empty() ? 1u : 3u);
            EXPECT_EQ(row[0].x, kLeft);
            EXPECT_EQ(row[0].text, r.name);
            if (r.number.empty())
                continue;
            // The leader runs from the name's end up to the page number.
            const int leaderEnd = row[1].x + j.device.textWidth(row[1].text);
            EXPECT_EQ(row[1].x, kLeft + j.device.textWidth(r.name));
            EXPECT_EQ(row[1].text.find_first_not_of('.'), std::string::npos);
            EXPECT_EQ(row[2].text, r.number);
            EXPECT_EQ(row[2].x + 10, kRight);
            // Dots fill the gap as far as whole ones fit. After Short the leader starts at 150 and
            // the number at 765, so 61 dots end at 760 and one more would run into the number.
            EXPECT_LE(leaderEnd, row[2].x);
            EXPECT_GT(leaderEnd + 10, row[2].x);
        }
        EXPECT_TRUE(j.device.atY(toc, firstEntryY + 80).empty());
    }
}

TEST(TPrintout, TextAreaNarrowerThanACharacterStillMovesOn) {
    Job j;
    // Margins of 100 on both sides leave 105 - 100 = 5 pixels, less than one character of 10. Each
    // piece must still take one character, otherwise breaking the line would never end.
    j.device.width = 205;
    j.options.rightMargin = 1.0f; // 5 pixels between the margins
    j.setup.wordWrap = false;
    TPrintout& job = j.make();
    ASSERT_TRUE(job.begin());
    ASSERT_TRUE(job.printLine("abc"));
    job.finish();
    EXPECT_EQ(j.device.atY(0, kTopY).at(0).text, "a");
    EXPECT_EQ(j.device.atY(0, kTopY + 20).at(0).text, "b");
    EXPECT_EQ(j.device.atY(0, kTopY + 40).at(0).text, "c");
}

TEST(TPrintout, CancelStopsTheJobAndStillClosesTheDocument) {
    ScriptedMessages script;
    script.expect(msg::PrintingCanceled);
    Job j;
    // The tenth poll cancels, and so would later ones. It must come within the first 45 lines, as
    // only one page is started in the end.
    j.status.cancelAfter = 10;
    TPrintout& job = j.make();
    ASSERT_TRUE(job.begin());
    EXPECT_FALSE(printNumberedLines(job, 1, 100));
    // Once canceled, the job refuses further lines. Unlike the end of a page range, a cancel
    // counts as failedByError().
    EXPECT_FALSE(job.printLine("more"));
    EXPECT_TRUE(job.failedByError());
    job.finish();
    EXPECT_EQ(j.device.pages.size(), 1u);
    EXPECT_EQ(j.device.endedPages, 1);
    EXPECT_TRUE(j.device.documentEnded);
    EXPECT_TRUE(j.status.closed);
    EXPECT_EQ(j.status.printerLine, "Recorder, Connected to LPT1:");
}

TEST(TPrintout, PrinterErrorsAreReportedByKindAndEndTheJob) {
    const struct {
        bool atDocument;
        PrintResult result;
        int message; // 0: silent
    } cases[] = {
        {true, PrintResult::OutOfDisk, msg::PrintOutOfDisk},
        {true, PrintResult::OutOfMemory, msg::PrintOutOfMemory},
        {true, PrintResult::Failed, 0},
        {false, PrintResult::OutOfDisk, msg::PrintOutOfDisk},
        {false, PrintResult::Failed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atDocument);
        SCOPED_TRACE(static_cast<int>(c.result));
        ScriptedMessages script;
        if (c.message)
            script.expect(c.message);
        Job j;
        // When the document itself fails to start, no page is recorded and the document is not
        // ended. A failure at the second page leaves one recorded page and an open document that
        // must be ended.
        if (c.atDocument)
            j.device.startDocumentResult = c.result;
        else
            j.device.failingPage = 2;
        j.device.pageResult = c.result;
        TPrintout& job = j.make();
        const bool ok = job.begin() && printNumberedLines(job, 1, 3 * kLinesPerPage);
        job.finish();
        EXPECT_FALSE(ok);
        EXPECT_TRUE(job.failedByError());
        EXPECT_EQ(j.device.pages.size(), c.atDocument ? 0u : 1u);
        EXPECT_EQ(j.device.documentEnded, !c.atDocument);
    }
}

TEST(TPrintout, FontsComeFromTheTopicFontOrCourierNew) {
    Job plain;
    plain.options.titleBold = true;
    plain.options.titleItalic = true;
    plain.make();
    ASSERT_TRUE(plain.job->begin());
    plain.job->finish();
    EXPECT_EQ(plain.device.body.face, "Courier New");
    // 12 * 100 / 72 = 16.67, cut to 16.
    EXPECT_EQ(plain.device.body.height, 16); // 12 points at 100 pixels an inch
    EXPECT_EQ(plain.device.body.weight, 400);
    EXPECT_FALSE(plain.device.body.italic);
    EXPECT_EQ(plain.device.title.weight, 700);
    EXPECT_TRUE(plain.device.title.italic);

    Job topic;
    settings::LogFont font;
    font.faceName = "Arial";
    font.height = -24; // on a 96 pixels an inch screen
    font.weight = 400;
    topic.setup.topicFont = font;
    topic.options.titleBold = false;
    topic.options.titleUnderline = true;
    topic.make();
    ASSERT_TRUE(topic.job->begin());
    topic.job->finish();
    EXPECT_EQ(topic.device.body.face, "Arial");
    // The screen height is scaled to the printer, 24 * 100 / 96 = 25, and comes out positive
    // although the font gave -24.
    EXPECT_EQ(topic.device.body.height, 25);
    // The underline option reaches the title font alone, and with bold off the title has the
    // weight 400.
    EXPECT_EQ(topic.device.title.weight, 400);
    EXPECT_TRUE(topic.device.title.underline);
    EXPECT_FALSE(topic.device.body.underline);
}

} // namespace
} // namespace topicraft::print
