#pragma once
// One print job: lays plain text out on the pages of an IPrintDevice with the
// program's printing options — header and footer with their rules, titles,
// line spacing, tabs, wrapping, page breaks, a table of contents with its own
// page numbers, a chosen page range, cancellation and printer errors.
//
// Every operation returns false once the job has been cancelled, has failed or
// has passed the end of the chosen range; callers stop at the first false and
// call finish(), which always closes the document.

#include "core/print/iprintdevice.h"
#include "core/print/iprintstatus.h"
#include "core/settings/logfont.h"
#include "core/settings/printoptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::print {

struct PageRange {
    int from = 1;
    int to = 9999;
};

struct PrintJobSetup {
    std::string documentTitle; // ANSI, up to 80 characters
    bool wordWrap = true;
    // The folder's topic font as the screen holds it; none: Courier New 12 pt.
    std::optional<settings::LogFont> topicFont;
    int screenPixelsPerInch = 96;
    int tabSize = 8;
    bool printJumpsVerbatim = true;
    // The first line of the contents pages (date and time), made by the caller.
    std::string contentsDateLine;
};

class TPrintout {
public:
    TPrintout(IPrintDevice& device, IPrintStatus& status, const settings::PrintOptions& options,
              PrintJobSetup setup);
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;
    ~TPrintout();

    // Both do nothing when the options turn the header or footer off.
    void setHeader(std::string_view text);
    void setFooter(std::string_view text);

    // Starts the document and the first page; `range` as chosen in the print
    // dialog (none: every page).
    bool begin(std::optional<PageRange> range = std::nullopt);
    bool printLine(std::string_view text);
    bool advance(int lines);
    // A new page unless `lines` lines still fit on this one.
    bool ensureRoom(int lines);
    bool newPage(bool finishing = false, bool contents = false);
    // The next printed line is a title: title font, centered when the options say.
    void beginTopicTitle();
    void addContentsEntry(std::string_view topicName);
    bool printTableOfContents();
    void setWordWrap(bool on) { m_wordWrap = on; }
    // Ends the last page and the document; tells the user when the chosen
    // range lay beyond the last page.
    void finish();

    const settings::PrintOptions& options() const { return m_options; }
    bool failed() const { return m_stopped; }
    // Stopped by a cancel or a printer error, not by the end of the range.
    bool failedByError() const { return m_stopped && !m_rangeEnded; }
    int page() const { return m_page; }

    // Geometry, for the devices' tests and for the desktop's status window.
    struct Geometry {
        int left = 0, right = 0, wrapLimit = 0;
        int headerY = 0, headerRuleY = 0, bodyTop = 0, lastBodyLineY = 0;
        int footerRuleY = 0, footerY = 0, footerRight = 0, lineHeight = 0;
    };
    const Geometry& geometry() const { return m_g; }

private:
    bool alive();
    bool check(PrintResult r);
    void makeFonts();
    void computeGeometry();
    void drawHeader();
    void drawFooter(bool finishing);
    bool startPrintedPage();
    bool printPieces(std::string_view text);
    bool emitPiece(std::string_view text, bool continuation);
    void drawExpanded(int x, int y, std::string_view text);
    int expandedWidth(std::string_view text) const;
    // Width of the text with its tabs expanded; drawn at (x, y) when `draw`.
    int layTabbed(int x, int y, std::string_view text, bool draw) const;
    std::size_t fittingPrefix(std::string_view text, int width) const;
    std::string cutToWidth(std::string_view text, int width) const;
    void lineDone(bool pieceOfContents);
    int inch(double inches, int perInch) const { return static_cast<int>(inches * perInch); }
    int totalPages() const { return m_contentsMode ? m_bodyPages + m_page : m_page; }

    IPrintDevice& m_device;
    IPrintStatus& m_status;
    settings::PrintOptions m_options;
    PrintJobSetup m_setup;
    Geometry m_g;
    std::string m_header, m_footer, m_rule;
    int m_tabStop = 0;
    int m_x = 0, m_y = 0;
    int m_page = 1;
    int m_bodyPages = 0;
    int m_pieceEndX = 0;
    bool m_wordWrap = true;
    bool m_contentsMode = false;
    bool m_titleMode = false;
    bool m_centering = false;
    bool m_printThisPage = true;
    bool m_pageOpen = false;
    bool m_begun = false;
    bool m_documentOpen = false;
    bool m_stopped = false;
    bool m_cancelled = false;
    bool m_rangeEnded = false;
    bool m_textOnly = false;
    std::optional<PageRange> m_range;
    struct Entry {
        std::string name;
        int page;
    };
    std::vector<Entry> m_contents;
};

} // namespace topicraft::print
