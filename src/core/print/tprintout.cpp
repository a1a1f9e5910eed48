/*
 * Lays text out line by line on a printer and keeps the state that goes with it: position, page
 * number, page range and current footer. begin() opens the document, makes the fonts and then
 * measures the page; printLine() splits a line that is too wide into pieces, and emitPiece()
 * places them and calls newPage() when the body area is full. Pages outside the range run through
 * the same layout without drawing, so the page count goes on. A stop through cancel, error or
 * range end is held in m_stopped, which alive() tests, and finish() closes page and document.
 */
#include "core/print/tprintout.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/print/printjumps.h"

#include <algorithm>
#include <cstdlib>

namespace topicraft::print {

namespace {

constexpr std::string_view kTextOnlyPrinter = "Generic / Text Only";
constexpr std::size_t kMaxDocumentName = 31;
constexpr std::size_t kMaxRuleLength = 255;
constexpr int kDefaultPointSize = 12;
constexpr int kPointsPerInch = 72;
constexpr int kBold = 700, kNormal = 400;

std::string_view withoutLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

TPrintout::TPrintout(IPrintDevice& device, IPrintStatus& status,
                     const settings::PrintOptions& options, PrintJobSetup setup)
    : m_device(device), m_status(status), m_options(options), m_setup(std::move(setup)),
      m_wordWrap(m_setup.wordWrap) {}

// Closes the document for a caller that left between begin() and finish(), as the print commands
// do when begin() fails after startDocument().
TPrintout::~TPrintout() {
    if (m_begun)
        finish();
}

void TPrintout::setHeader(std::string_view text) {
    if (!m_options.noPageHeader)
        m_header = text.substr(0, 79);
}

void TPrintout::setFooter(std::string_view text) {
    if (!m_options.noPageFooter)
        m_footer = text.substr(0, 79);
}

bool TPrintout::alive() {
    if (m_stopped)
        return false;
    if (m_status.cancelRequested()) {
        m_cancelled = m_stopped = true;
        messages().information(MessageService::programName(), msg::PrintingCanceled);
        return false;
    }
    return true;
}

bool TPrintout::check(PrintResult r) {
    if (r == PrintResult::Ok)
        return true;
    if (r == PrintResult::OutOfDisk)
        messages().error(msg::PrintOutOfDisk);
    else if (r == PrintResult::OutOfMemory)
        messages().error(msg::PrintOutOfMemory);
    m_stopped = true;
    return false;
}

bool TPrintout::begin(std::optional<PageRange> range) {
    m_range = range;
    m_printThisPage = !range || range->from <= 1;
    const std::string title = m_setup.documentTitle.substr(0, kMaxDocumentName);
    if (!check(m_device.startDocument(title)))
        return false;
    // Set once the document exists: a failed startDocument() leaves m_begun false, and finish()
    // then has nothing to end.
    m_begun = m_documentOpen = true;
    m_status.open(m_device.deviceName() + stringRing().load(msg::ConnectedTo) + m_device.port());
    m_textOnly = m_device.deviceName() == kTextOnlyPrinter;
    // The fonts come first, because computeGeometry() measures line height and text widths with
    // the body font that makeFonts() leaves selected.
    makeFonts();
    computeGeometry();
    m_x = m_g.left;
    m_y = m_g.bodyTop;
    m_page = 1;
    if (m_printThisPage) {
        m_status.showProgress(MessageService::formatFromTable(msg::PrintingPage, m_page));
        return startPrintedPage();
    }
    m_status.showProgress(MessageService::formatFromTable(msg::SkippingPage, m_page));
    return alive();
}

void TPrintout::makeFonts() {
    PrintFont body;
    if (m_setup.topicFont && !m_setup.topicFont->faceName.empty() && m_setup.topicFont->height) {
        const settings::LogFont& f = *m_setup.topicFont;
        body.face = f.faceName;
        const int screen = m_setup.screenPixelsPerInch > 0 ? m_setup.screenPixelsPerInch : 96;
        // The screen height is scaled by the ratio of the resolutions and its sign is dropped: -16
        // at 96 pixels per inch becomes 16 * 600 / 96 = 100 on a printer with 600.
        body.height = std::abs(f.height) * m_device.pixelsPerInchY() / screen;
        body.weight = f.weight ? f.weight : kNormal;
        body.italic = f.italic != 0;
        body.underline = f.underline != 0;
    } else {
        body.face = std::string(settings::kStandardTextFace);
        body.height = kDefaultPointSize * m_device.pixelsPerInchY() / kPointsPerInch;
    }
    PrintFont title = body;
    title.weight = m_options.titleBold ? kBold : kNormal;
    title.italic = m_options.titleItalic;
    title.underline = m_options.titleUnderline;
    if (!m_setup.topicFont) {
        body.italic = body.underline = false;
        body.weight = kNormal;
    }
    if (!m_device.createFonts(body, title))
        messages().error(msg::CantCreatePrintFonts);
    m_device.selectFont(FontRole::Body);
}

// Needs m_header and m_footer as set before begin(). Positions name the top of a line, hence the
// extra line taken off for bottom. With a printable height of 3000, a bottom margin of 150 pixels
// and lines of 50, the footer sits at 2800 and its rule at 2725, and the last body line may start
// at 2625, or at 2700 without a footer.
void TPrintout::computeGeometry() {
    const int X = m_device.pixelsPerInchX(), Y = m_device.pixelsPerInchY();
    const int W = m_device.printableWidth(), H = m_device.printableHeight();
    const int L = m_device.lineHeight();
    const settings::PrintOptions& o = m_options;
    Geometry& g = m_g;
    g.lineHeight = L;
    g.left = inch(o.leftMargin, X);
    g.right = W - inch(o.rightMargin, X);
    int bottom = H - inch(o.bottomMargin, Y) - L;
    if (m_textOnly) {
        // A text-only printer cannot reach the paper's last inch or its right edge.
        if (o.bottomMargin < 1.0f)
            bottom -= inch(1.0 - o.bottomMargin, Y);
        if (o.rightMargin < 0.75f)
            g.right -= inch(0.75 - o.rightMargin, X);
    }
    g.wrapLimit = g.right;
    g.footerRight = o.rightMargin > 0.25f ? g.right : g.right - inch(0.5, X);
    g.headerY = inch(o.topMargin, Y);
    g.headerRuleY = g.headerY + L;
    g.footerRuleY = bottom - L * 3 / 2;
    g.footerY = bottom;
    g.lastBodyLineY = (m_footer.empty() ? bottom : g.footerRuleY) - 2 * L;
    g.bodyTop = m_header.empty() ? g.headerY : g.headerRuleY + L * 3 / 2;

    m_rule.clear();
    while (m_rule.size() < kMaxRuleLength && m_device.textWidth(m_rule) < g.right - g.left)
        m_rule += '_';
    const int tabE = 8 * m_device.averageCharWidth() + m_device.textWidth("E");
    const int tabSize = m_setup.tabSize > 0 ? m_setup.tabSize : 8;
    // An average width of 10 and an "E" of 12 give tabE = 92, so a tab size of 8 puts the stops 8
    // * 92 / 9 = 81 pixels apart; max() keeps layTabbed() from dividing by zero.
    m_tabStop = std::max(1, tabSize * tabE / 9);
}

// Text wider than width less a quarter inch loses bytes from its end, and the last three left turn
// into dots; a remnant of three bytes or fewer gets none. In the footer the quarter inch keeps
// text and page label apart.
std::string TPrintout::cutToWidth(std::string_view text, int width) const {
    const int room = width - inch(0.25, m_device.pixelsPerInchX());
    std::string cut(text);
    bool dropped = false;
    while (!cut.empty() && m_device.textWidth(cut) > room) {
        cut.pop_back();
        dropped = true;
    }
    if (dropped && cut.size() > 3)
        cut.replace(cut.size() - 3, 3, "...");
    return cut;
}

void TPrintout::drawHeader() {
    if (m_header.empty())
        return;
    m_device.selectFont(FontRole::Body);
    const std::string text = cutToWidth(m_header, m_g.right - m_g.left);
    const int w = m_device.textWidth(text);
    m_device.drawText(m_g.left + (m_g.right - m_g.left - w) / 2, m_g.headerY, text);
    m_device.drawText(m_g.left, m_g.headerRuleY, m_rule);
}

void TPrintout::drawFooter(bool finishing) {
    if (!m_printThisPage || !m_pageOpen)
        return;
    m_device.selectFont(FontRole::Body);
    if (!m_footer.empty()) {
        m_device.drawText(m_g.left, m_g.footerRuleY, m_rule);
        const std::string label = MessageService::formatFromTable(
            m_contentsMode ? msg::ContentsPageLabel : msg::PageLabel, m_page);
        const int labelWidth = m_device.textWidth(label);
        m_device.drawText(m_g.left, m_g.footerY,
                          cutToWidth(m_footer, m_g.footerRight - m_g.left - labelWidth));
        m_device.drawText(m_g.footerRight - labelWidth, m_g.footerY, label);
        return;
    }
    // A printout of a single page needs no page number.
    if (finishing && m_page == 1 && !m_contentsMode)
        return;
    const std::string number = std::to_string(m_page);
    m_device.drawText(m_g.footerRight - m_device.textWidth(number), m_g.footerY, number);
}

bool TPrintout::startPrintedPage() {
    if (!check(m_device.startPage()))
        return false;
    // Set after startPage() has succeeded, so that newPage() does not end a page that was not
    // started.
    m_pageOpen = true;
    m_x = m_g.left;
    m_y = m_g.bodyTop;
    drawHeader();
    m_device.selectFont(m_titleMode ? FontRole::Title : FontRole::Body);
    return alive();
}

// With finishing set, the current page gets its footer and is closed but no new one begins, and
// the stop test is skipped so that a cancelled job still ends its page.
bool TPrintout::newPage(bool finishing, bool contents) {
    if (!m_begun)
        return false;
    if (!finishing && !alive())
        return false;
    drawFooter(finishing);
    if (m_pageOpen) {
        // Cleared before endPage() so that a failure here does not make finish() end the same page
        // again.
        m_pageOpen = false;
        if (!check(m_device.endPage()))
            return false;
    }
    if (finishing)
        return true;
    ++m_page;
    if (contents && !m_contentsMode) {
        m_contentsMode = true;
        // The last topic may have switched word wrap off.
        m_wordWrap = true;
        // m_page has already moved on: after 7 body pages it is 8, m_bodyPages becomes 7, and the
        // first contents page counts as overall page 8 for the range.
        m_bodyPages = m_page - 1;
        m_page = 1;
    }
    m_x = m_g.left;
    m_y = m_g.bodyTop;
    if (m_range) {
        if (m_contentsMode) {
            const int overall = m_bodyPages + m_page;
            m_printThisPage = overall >= m_range->from && overall <= m_range->to;
        } else {
            m_printThisPage = m_page >= m_range->from && m_page <= m_range->to;
            if (m_page > m_range->to) {
                m_stopped = m_rangeEnded = true;
                return false;
            }
        }
    }
    if (m_printThisPage) {
        m_status.showProgress(MessageService::formatFromTable(
            m_contentsMode ? msg::PrintingContentsPage : msg::PrintingPage, m_page));
        return startPrintedPage();
    }
    m_status.showProgress(MessageService::formatFromTable(
        m_contentsMode ? msg::SkippingContentsPage : msg::SkippingPage, m_page));
    return true;
}

bool TPrintout::advance(int lines) {
    if (!alive())
        return false;
    // No page break happens here; emitPiece() tests the position before it places the next text,
    // so empty lines at a page's foot are not carried over to the next page.
    m_y += lines * m_g.lineHeight;
    return true;
}

bool TPrintout::ensureRoom(int lines) {
    if (!alive())
        return false;
    // m_y is the top of the first line, so with lines of 100 pixels, m_y at 4700 and the last line
    // at 5000, four lines fit and five go to a new page.
    if (m_y + (lines - 1) * m_g.lineHeight <= m_g.lastBodyLineY)
        return true;
    return newPage();
}

void TPrintout::beginTopicTitle() {
    m_titleMode = true;
    m_centering = m_options.titleCentered;
}

void TPrintout::addContentsEntry(std::string_view topicName) {
    m_contents.push_back({std::string(topicName), m_page});
}

int TPrintout::expandedWidth(std::string_view text) const {
    return layTabbed(0, 0, text, false);
}

void TPrintout::drawExpanded(int x, int y, std::string_view text) {
    layTabbed(x, y, text, true);
}

// One routine measures and draws, so both agree on the stops. With stops 81 pixels apart, a tab at
// 50 goes to 81 and a tab at 81 goes on to 162.
int TPrintout::layTabbed(int x, int y, std::string_view text, bool draw) const {
    // Tab stops are counted from where the line starts.
    std::size_t start = 0;
    int at = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        const std::string_view part =
            text.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (draw && !part.empty())
            m_device.drawText(x + at, y, part);
        at += m_device.textWidth(part);
        if (tab == std::string_view::npos)
            return at;
        at = (at / m_tabStop + 1) * m_tabStop;
        start = tab + 1;
    }
}

// Needs non-empty text. With ten characters of 10 pixels and a width of 45, mid takes the values
// 6, 3, 4 and 5, and 4 is returned. Rounding mid up matters: with lo 4 and hi 5, a mid of 4 would
// repeat forever.
std::size_t TPrintout::fittingPrefix(std::string_view text, int width) const {
    // Binary search over prefix lengths: widths grow with length.
    std::size_t lo = 1, hi = text.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (expandedWidth(text.substr(0, mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // At least one character a piece, however narrow the text area.
    return lo;
}

// Titles and contents lines are set single; with spacingLines 3 a body line moves m_y down by
// three line heights.
void TPrintout::lineDone(bool pieceOfContents) {
    m_y += m_g.lineHeight;
    if (!m_titleMode && !m_contentsMode && !pieceOfContents)
        m_y += (m_options.spacingLines - 1) * m_g.lineHeight;
}

bool TPrintout::emitPiece(std::string_view text, bool continuation) {
    if (m_y > m_g.lastBodyLineY && !newPage())
        return false;
    const int width = expandedWidth(text);
    int x = m_g.left;
    if (m_centering)
        x = m_g.left + (m_g.right - m_g.left - width) / 2;
    if (m_printThisPage) {
        m_device.selectFont(m_titleMode ? FontRole::Title : FontRole::Body);
        if (!text.empty())
            drawExpanded(x, m_y, text);
        if (continuation) {
            static constexpr std::string_view kMark = "-> ";
            m_device.drawText(m_g.left - m_device.textWidth(kMark), m_y, kMark);
        }
    }
    // Kept for printTableOfContents(), which starts its dots where the entry's last piece ended.
    m_pieceEndX = x + width;
    lineDone(false);
    return alive();
}

bool TPrintout::printPieces(std::string_view text) {
    const int width = m_g.wrapLimit - m_g.left;
    bool continuation = false;
    while (!text.empty()) {
        std::size_t cut = text.size();
        std::size_t next = cut;
        if (expandedWidth(text) > width) {
            cut = next = fittingPrefix(text, width);
            if (m_wordWrap) {
                // For "alpha beta gamma" with room for eight characters, the search back from
                // "alpha be" finds the blank, so "alpha" is printed and "beta gamma" remains.
                // Without a blank the word is cut where it stops fitting. next is at least 1
                // either way, so the loop ends.
                std::size_t blank = cut;
                while (blank > 0 && !isBlank(text[blank - 1]))
                    --blank;
                if (blank > 0) {
                    cut = blank;
                    while (cut > 0 && isBlank(text[cut - 1]))
                        --cut;
                    next = blank;
                }
            }
        }
        if (!emitPiece(text.substr(0, cut), continuation && !m_wordWrap))
            return false;
        text.remove_prefix(next);
        if (m_wordWrap)
            while (!text.empty() && isBlank(text.front()))
                text.remove_prefix(1);
        continuation = true;
    }
    return true;
}

bool TPrintout::printLine(std::string_view text) {
    if (!alive())
        return false;
    if ((!text.empty() && text.front() == '\f') || ansi::startsWithNoCase(text, "[~PAGE]")) {
        m_titleMode = m_centering = false;
        return newPage();
    }
    // Declared outside the block because text goes on pointing into it.
    std::string rewritten;
    if (!m_setup.printJumpsVerbatim) {
        rewritten = rewriteJumpsForPrint(text);
        text = rewritten;
    }
    text = withoutLineEnd(text);
    const bool ok = (text.empty() || expandedWidth(text) <= m_g.wrapLimit - m_g.left)
                        ? emitPiece(text, false)
                        : printPieces(text);
    m_titleMode = m_centering = false;
    if (m_printThisPage && m_pageOpen)
        m_device.selectFont(FontRole::Body);
    return ok;
}

bool TPrintout::printTableOfContents() {
    if (!alive())
        return false;
    const std::string footer = m_header.empty() ? std::string(" ") : m_header;
    m_header.clear();
    if (!newPage(false, true))
        return false;
    // Changed after newPage(), which still draws the last body page's footer with its topic name;
    // from here on the former header text, or a blank, takes its place unless footers are off.
    setFooter(footer);
    if (m_options.noDateTimeOnContents || m_setup.contentsDateLine.empty()) {
        if (!advance(1))
            return false;
    } else if (!printLine(m_setup.contentsDateLine)) {
        return false;
    }
    if (!advance(3))
        return false;
    m_titleMode = m_centering = true;
    const std::string title = m_setup.documentTitle.empty()
                                  ? std::string(stringRing().load(msg::ContentsTitle))
                                  : m_setup.documentTitle;
    if (!printLine(title) || !advance(3))
        return false;

    m_g.wrapLimit = m_g.footerRight - inch(0.25, m_device.pixelsPerInchX());
    std::string leader;
    while (leader.size() < kMaxRuleLength &&
           m_device.textWidth(leader) < m_g.footerRight - m_g.left)
        leader += '.';
    for (const Entry& entry : m_contents) {
        if (!printLine(entry.name))
            return false;
        // emitPiece() has moved m_y below the entry, so one step back puts the dots and the number
        // on its last line.
        m_y -= m_g.lineHeight;
        const std::string number = std::to_string(entry.page);
        const int numberX = m_g.footerRight - m_device.textWidth(number);
        std::string dots = leader;
        // With the entry ending at 500, the number at 2000 and dots 10 pixels wide, 150 dots
        // remain.
        while (!dots.empty() && m_pieceEndX + m_device.textWidth(dots) > numberX)
            dots.pop_back();
        if (m_printThisPage) {
            m_device.drawText(m_pieceEndX, m_y, dots);
            m_device.drawText(numberX, m_y, number);
        }
        m_y += m_g.lineHeight;
        if (m_y > m_g.lastBodyLineY && !newPage(false, true))
            return false;
    }
    return true;
}

void TPrintout::finish() {
    if (!m_begun)
        return;
    // Read before newPage(), which clears m_pageOpen.
    const bool lastPrinted = m_printThisPage && m_pageOpen;
    newPage(true);
    // Cleared after newPage(), which needs it set; from here on the destructor does not finish the
    // job a second time.
    m_begun = false;
    m_device.endDocument();
    m_documentOpen = false;
    m_status.close();
    if (m_range && !m_cancelled && !lastPrinted && m_range->to >= totalPages()) {
        if (m_contentsMode)
            messages().information(MessageService::programName(), msg::BeyondLastPageToc,
                                   totalPages(), m_bodyPages + 1);
        else
            messages().information(MessageService::programName(), msg::BeyondLastPage,
                                   totalPages());
    }
}

} // namespace topicraft::print
