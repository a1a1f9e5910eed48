#pragma once
// The HTML listener of the topic-text walk: turns one topic's events into
// the page parts of TopicPage. The author's RTF (RTF macros, the RTF
// statement, title RTF) is read for the few things a page can show (bold,
// italic, underline, strike-out, small capitals, colours, sizes, line
// breaks, alignment); a source that holds anything else is left out with
// one warning per topic naming it.
//
// Formatting is written inline (<b>, <i>, <u>, <s>, style="..."), so a page
// reads right without a stylesheet. Classes for a stylesheet to refine:
//   tc-title    the topic title <h1>
//   tc-contents a generated contents topic's line
//   tc-blank    an empty line of the topic
//   tc-list     a list (<ul> or <ol>), one per level, nested as written;
//               its items are <li>; tc-mark an author's own bullet
//   tc-tab      a tab in the text
//   tc-popup    a link that opens a popup; tc-popup-text the popup's <aside>
//   tc-window   a link into a secondary window (title="the window's title")
//   tc-macro    the text of a jump that runs a help macro (no link)
//   tc-bitmap   an image of a bitmap statement

#include "core/helpgen/walk/itopicframeevents.h"
#include "core/helpgen/walk/itopictextevents.h"
#include "core/publish/topicpage.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace topicraft::publish {

class HtmlBody : public helpgen::ITopicFrameEvents, public helpgen::ITopicTextEvents {
public:
    // The title of a window a jump names (empty when it has none).
    using WindowTitle = std::function<std::string(std::string_view window)>;

    HtmlBody();

    // A new topic: everything written goes into `page`.
    void begin(TopicPage& page, std::string_view topicName);
    // Closes what is open; the page is complete.
    void end();
    void setWindowTitles(WindowTitle titles) { m_windowTitle = std::move(titles); }
    // While set, a popup whose topic has a page (the call says so, by its
    // context string) is a link to that page instead of a block of this one.
    using PopupPage = std::function<bool(std::string_view context)>;
    void setPopupPages(PopupPage hasPage) { m_popupPage = std::move(hasPage); }
    // The generic CSS family of a face ("serif", "sans-serif", ...; empty
    // when unknown).
    using FontFamily = std::function<std::string(std::string_view face)>;
    void setFontFamilies(FontFamily families) { m_family = std::move(families); }
    // Normal and title sizes in half-points, for sizes relative to them.
    void setSizes(int normalHalfPoints, int titleHalfPoints);
    // Popup targets met so far, in order, each once.
    const std::vector<std::string>& popupTargets() const { return m_popups; }

    void topicStart(const helpgen::HelpTopicTable::Entry& entry, bool hidden) override;
    void topicKeys(const helpgen::TopicKeys& keys) override;
    void titleStart(bool nonScrolling) override;
    void titleLookStart() override {}
    void titleAfterRtf() override {}
    void titleText(std::string_view title) override { writeText(title); }
    void titleLookEnd() override {}
    void titleEnd() override;
    void textStart(bool titled) override;
    void contentsEntry(const helpgen::THelpDef& def, bool popup, std::string_view window) override;

    void lineStart() override;
    void text(std::string_view authorText) override;
    void storedText(std::string_view text) override;
    void rtfNumber(long long number) override;
    void raw(std::string_view authorRtf) override;
    void rtfSourceBegin(helpgen::RtfSource kind, std::string_view name) override;
    void rtfSourceEnd() override;
    void paragraphEnd(bool visibleText, bool inList) override;
    void paragraphFormat(int indent, bool inList) override;
    void listItem(helpgen::ListMark mark, unsigned number) override;
    void listItemText(helpgen::ListMark mark) override;
    void jump(const helpgen::JumpEvent& jump) override;
    void bitmap(std::string_view kind, std::string_view file) override;
    void keywords(char kind, std::string_view keywords) override;
    void fontSize(int halfPoints) override;
    void fontSizeNormal() override;
    void fontSizeTitle() override;
    void resetFormat() override;
    void nonScrollingRegion() override;
    void tempDefaultFont(std::optional<std::string_view> face) override;
    void tempDefaultFontSize(std::optional<int> halfPoints) override;
    void fontRun(std::string_view face, std::optional<std::string_view> text) override;

private:
    struct Format {
        bool bold = false, italic = false, underline = false, strike = false, smallCaps = false;
        bool hidden = false; // text for the help compiler, not the reader
        int colour = 0;      // 0: the default colour
        int halfPoints = 0;  // 0: the normal size
        std::string face;    // empty: the default face
        bool operator==(const Format&) const = default;
    };

    std::string& out() { return m_nonScrolling ? m_page->nonScrollingHtml : m_page->bodyHtml; }
    void openParagraph();
    void link(const helpgen::JumpEvent& jump, std::string shownHtml);
    void closeParagraph();
    void writeBlank();
    // Ends the lists whose items lie deeper than `indent` twips.
    void closeLists(int indent);
    void closeRun();
    void openRun();
    void writeText(std::string_view rawText);
    void markup(std::string_view html);
    // An <img> of a bitmap file, which the page lists.
    std::string image(std::string_view file);
    void warnOnce(std::string_view what, bool macro = false);
    void rtf(std::string_view authorRtf);
    bool controlWord(std::string_view word, bool hasNumber, int number);
    void unknownRtf();
    std::string cssFamily(std::string_view face) const;

    TopicPage* m_page = nullptr;
    std::string m_topic;
    WindowTitle m_windowTitle;
    FontFamily m_family;
    int m_normalSize = 20;
    int m_titleSize = 24;

    bool m_nonScrolling = false;
    bool m_paragraph = false; // a <p> (or the title's <h1>) is open
    bool m_title = false;     // the paragraph to open is the title
    bool m_mark = false;      // inside a list item's mark
    int m_indent = 0;         // twips, of the next paragraph
    bool m_listItem = false;  // the open paragraph is a list item's text
    // An empty line waits for the next one: the paragraph end of a line of
    // raw RTF, which a page leaves out, is no empty line on the page.
    bool m_blankPending = false;
    struct OpenList {
        int indent;   // of its items, twips
        bool ordered; // <ol>
    };
    std::vector<OpenList> m_lists; // an item of each is open
    std::string m_align;           // of the next paragraph
    Format m_lineFormat;           // what each line starts with
    Format m_format;               // in force for the next text
    std::vector<Format> m_groups;
    // The author's RTF ended in a control word: a blank that follows in the
    // next text is its delimiter, not text.
    bool m_delimiterPending = false;
    // Inside "\{...\}", a help compiler command of the author's RTF.
    bool m_inCommand = false;
    bool m_run = false; // inline elements of m_runFormat are open
    Format m_runFormat;
    struct Source {
        helpgen::RtfSource kind;
        std::string name;
    };
    std::vector<Source> m_sources;
    std::set<std::string> m_warned;
    std::vector<std::string> m_popups;
    PopupPage m_popupPage;
};

} // namespace topicraft::publish
