/*
 * Builds a topic's HTML from a stream of events, appending to the scrolling or non-scrolling part
 * of the page given to begin(). Text passes through writeText(), which opens the paragraph and the
 * inline run on demand; ready-made markup passes through markup(). The nesting is list item,
 * paragraph, run, and closing works from the inside out: closeLists() calls closeParagraph(),
 * which calls closeRun(). Formatting events only change m_format, and the next text compares it
 * with the open run. begin() must come first, since most events write through m_page, and end()
 * closes what is still open.
 */
#include "core/publish/htmlbody.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/walk/helpcolours.h"
#include "core/publish/htmlescape.h"

#include <cstdio>

namespace topicraft::publish {

namespace {

// Twips as em of the normal 10-point text, two decimals at most.
std::string em(int twips) {
    // 10 points are 200 twips, so 360 twips give "1.80" and then "1.8em", and 400 give "2em". The
    // decimal separator stops the loop, so zeros of the whole part survive.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", twips / 200.0);
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s + "em";
}

std::string percent(int halfPoints, int normal) {
    // Whole-number division rounds down: 22 half-points against a normal 24 give 91%.
    return std::to_string(normal > 0 ? halfPoints * 100 / normal : 100) + "%";
}

} // namespace

HtmlBody::HtmlBody() = default;

void HtmlBody::setSizes(int normalHalfPoints, int titleHalfPoints) {
    m_normalSize = normalHalfPoints > 0 ? normalHalfPoints : 20;
    m_titleSize = titleHalfPoints > 0 ? titleHalfPoints : 24;
}

void HtmlBody::begin(TopicPage& page, std::string_view topicName) {
    // Only the pointer is kept, so the page must outlive the calls up to end(). Sizes and
    // callbacks carry over from topic to topic; everything else that steers the output starts
    // afresh, including the popup targets, which have to be read before the next begin().
    m_page = &page;
    m_topic.assign(topicName);
    m_nonScrolling = false;
    m_paragraph = false;
    m_title = false;
    m_mark = false;
    m_indent = 0;
    m_listItem = false;
    m_blankPending = false;
    m_lists.clear();
    m_align.clear();
    m_lineFormat = Format{};
    m_format = Format{};
    m_groups.clear();
    m_run = false;
    m_delimiterPending = false;
    m_inCommand = false;
    m_sources.clear();
    m_warned.clear();
    m_popups.clear();
}

void HtmlBody::end() {
    writeBlank();
    // List indents start at 0, so -1 closes every list. This runs before the region flag is
    // cleared because out() picks the string by that flag, and the end tags belong where the
    // elements were opened.
    closeLists(-1);
    m_nonScrolling = false;
}

void HtmlBody::closeLists(int indent) {
    closeParagraph();
    // Lists are stacked from the outermost in, and each still has an item open, so each end tag
    // takes a </li> with it.
    while (!m_lists.empty() && m_lists.back().indent > indent) {
        out() += m_lists.back().ordered ? "</li>\n</ol>\n" : "</li>\n</ul>\n";
        m_lists.pop_back();
    }
}

void HtmlBody::topicStart(const helpgen::HelpTopicTable::Entry& entry, bool) {
    m_page->contextString = entry.def.contextString;
    m_page->title = entry.def.jumpText();
}

void HtmlBody::topicKeys(const helpgen::TopicKeys& keys) {
    if (keys.titleIsKeyword)
        m_page->keywords.emplace_back(keys.title);
    if (keys.keywords)
        this->keywords('K', *keys.keywords);
    // What the help viewer runs on entering the topic.
    if (keys.macros)
        warnOnce(*keys.macros, true);
}

void HtmlBody::titleStart(bool nonScrolling) {
    // What is open is closed before the flag changes, while out() still points to the string it
    // was written to.
    closeLists(-1);
    m_nonScrolling = nonScrolling;
    m_title = true;
    m_format = m_lineFormat;
    m_groups.clear();
}

void HtmlBody::titleEnd() {
    // An empty title still gets its <h1>. Without an open paragraph closeParagraph() would return
    // early and leave m_title set, and the first paragraph of the text would become the heading.
    if (!m_paragraph)
        openParagraph();
    closeParagraph();
}

void HtmlBody::textStart(bool) {
    // The text's paragraph format ends a non-scrolling title.
    paragraphFormat(0, false);
    m_format = m_lineFormat;
    m_groups.clear();
}

void HtmlBody::openParagraph() {
    if (m_paragraph)
        return;
    m_paragraph = true;
    std::string& o = out();
    if (m_title) {
        o += "<h1 class=\"tc-title\">";
        return;
    }
    // A list item's text goes straight into its <li>.
    if (m_listItem)
        return;
    o += "<p";
    std::string style;
    // Inside a list, what the list itself does not indent.
    const int indent = m_indent - (m_lists.empty() ? 0 : m_lists.back().indent);
    // An indent of 720 twips inside a list at 360 leaves 360, written as 1.8em. Zero or less gets
    // no margin.
    if (indent > 0)
        style += "margin-left:" + em(indent) + ";";
    if (!m_align.empty())
        style += "text-align:" + m_align + ";";
    if (!style.empty()) {
        style.pop_back();
        o += " style=\"" + style + "\"";
    }
    o += '>';
}

void HtmlBody::closeParagraph() {
    if (!m_paragraph)
        return;
    // The run lies inside the mark and the mark inside the paragraph, so they close in this order.
    // The flags are cleared last because they decide which end tag is written.
    closeRun();
    if (m_mark) {
        out() += "</span>";
        m_mark = false;
    }
    if (!m_listItem)
        out() += m_title ? "</h1>\n" : "</p>\n";
    m_paragraph = false;
    m_listItem = false;
    m_title = false;
}

void HtmlBody::openRun() {
    if (m_run || m_format == Format{})
        return;
    std::string& o = out();
    std::string style;
    // Colours count from 1, so colour 1 is the table's entry 0; 0 means the default and writes
    // nothing.
    if (m_format.colour > 0 &&
        static_cast<std::size_t>(m_format.colour) <= helpgen::kHelpColourCount) {
        const helpgen::HelpColour& c = helpgen::kHelpColours[m_format.colour - 1];
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red, c.green, c.blue);
        style += std::string("color:") + buf + ";";
    }
    if (m_format.halfPoints > 0 && m_format.halfPoints != m_normalSize)
        style += "font-size:" + percent(m_format.halfPoints, m_normalSize) + ";";
    if (!m_format.face.empty()) {
        style += "font-family:";
        style += m_format.face; // already CSS: quoted and escaped where set
        style += ";";
    }
    if (m_format.smallCaps)
        style += "font-variant:small-caps;";
    if (!style.empty()) {
        style.pop_back();
        o += "<span style=\"" + style + "\">";
    }
    if (m_format.bold)
        o += "<b>";
    if (m_format.italic)
        o += "<i>";
    if (m_format.underline)
        o += "<u>";
    if (m_format.strike)
        o += "<s>";
    m_run = true;
    // Remembered for closeRun(), because m_format may have changed by the time the run ends.
    m_runFormat = m_format;
}

void HtmlBody::closeRun() {
    if (!m_run)
        return;
    std::string& o = out();
    // The end tags follow the format the run was opened with, in the reverse of the order in
    // openRun().
    const Format& f = m_runFormat;
    if (f.strike)
        o += "</s>";
    if (f.underline)
        o += "</u>";
    if (f.italic)
        o += "</i>";
    if (f.bold)
        o += "</b>";
    if (f.colour > 0 || (f.halfPoints > 0 && f.halfPoints != m_normalSize) || !f.face.empty() ||
        f.smallCaps)
        o += "</span>";
    m_run = false;
}

void HtmlBody::writeText(std::string_view rawText) {
    // Just one blank is the delimiter, so "  x" keeps its second blank. Empty text leaves the flag
    // set for the next piece.
    if (m_delimiterPending && !rawText.empty()) {
        m_delimiterPending = false;
        if (rawText.front() == ' ')
            rawText.remove_prefix(1);
    }
    if (rawText.empty() || m_inCommand || m_format.hidden)
        return;
    openParagraph();
    // Neighbouring texts of the same format share one run; a change closes the old run before
    // openRun() starts the new one.
    if (m_run && !(m_runFormat == m_format))
        closeRun();
    openRun();
    std::string& o = out();
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = rawText.find('\t', start);
        // Without a further tab the count is far too large, and substr cuts it to the end of the
        // text.
        appendHtmlEscaped(o, rawText.substr(start, tab - start));
        if (tab == std::string_view::npos)
            break;
        o += "<span class=\"tc-tab\">&#8195;</span>";
        start = tab + 1;
    }
}

void HtmlBody::markup(std::string_view html) {
    m_delimiterPending = false;
    if (m_inCommand)
        return;
    openParagraph();
    // Ready markup stands outside the inline run, so a link does not take on the formatting of the
    // text before it. The caller has to pass it escaped.
    closeRun();
    out() += html;
}

void HtmlBody::warnOnce(std::string_view what, bool macro) {
    // The "!" keeps a macro and an RTF source of the same wording apart, so each gets its own
    // warning. The set is emptied by begin().
    if (!m_page || !m_warned.insert((macro ? "!" : "") + std::string(what)).second)
        return;
    m_page->warnings.push_back(
        MessageService::formatFromTable(macro ? msg::PublishMacroSkipped : msg::PublishRtfSkipped,
                                        ansi::toUtf8(m_topic), ansi::toUtf8(what)));
}

void HtmlBody::lineStart() {
    writeBlank();
    m_format = m_lineFormat;
    m_groups.clear();
}

void HtmlBody::text(std::string_view authorText) {
    writeText(authorText);
}

void HtmlBody::storedText(std::string_view text) {
    writeText(text);
}

// Lengths in twips belong to RTF paragraph formats, which a page leaves to
// its own layout.
void HtmlBody::rtfNumber(long long) {}

void HtmlBody::raw(std::string_view authorRtf) {
    rtf(authorRtf);
}

void HtmlBody::paragraphEnd(bool, bool) {
    // An earlier blank is written now, and this line's own one only waits if no paragraph was
    // opened. Two empty lines in a row therefore give two blanks.
    writeBlank();
    if (!m_paragraph)
        m_blankPending = true;
    closeParagraph();
}

void HtmlBody::writeBlank() {
    if (m_blankPending)
        out() += "<p class=\"tc-blank\">&#160;</p>\n";
    m_blankPending = false;
}

void HtmlBody::paragraphFormat(int indent, bool inList) {
    // The end of the paragraph format also ends the non-scrolling region.
    if (m_nonScrolling) {
        // Lists and paragraph end while out() still leads to the non-scrolling part; what follows
        // goes to the body.
        closeLists(-1);
        m_nonScrolling = false;
    }
    // The end of a list is the format of the level around it.
    closeLists(inList ? indent : -1);
    m_indent = indent;
    m_align.clear();
}

void HtmlBody::listItem(helpgen::ListMark mark, unsigned number) {
    // m_indent comes from the last paragraphFormat(). Deeper lists end here, while a shallower one
    // keeps its item open, so that a new list nests inside that item.
    closeLists(m_indent);
    const bool ordered =
        mark == helpgen::ListMark::Number || mark == helpgen::ListMark::CompactNumber;
    std::string& o = out();
    if (!m_lists.empty() && m_lists.back().indent == m_indent &&
        m_lists.back().ordered == ordered) {
        o += "</li>\n";
    } else {
        // A list of the other kind at the same indent has to end first. One less than its indent
        // closes it too, even at indent 0.
        if (!m_lists.empty() && m_lists.back().indent == m_indent)
            closeLists(m_indent - 1);
        if (ordered) {
            o += "<ol class=\"tc-list\"";
            // The number counts only when a list is opened; items that continue a list are
            // numbered by the browser.
            if (number != 1)
                o += " start=\"" + std::to_string(number) + "\"";
            o += ">\n";
        } else {
            o += mark == helpgen::ListMark::CustomBullet
                     ? "<ul class=\"tc-list\" style=\"list-style-type:none\">\n"
                     : "<ul class=\"tc-list\">\n";
        }
        m_lists.push_back({m_indent, ordered});
    }
    o += "<li>";
    m_listItem = true;
    // With the paragraph marked as open, openParagraph() adds no <p> inside the <li>, and
    // m_listItem keeps closeParagraph() from writing a </p>.
    m_paragraph = true;
    if (mark == helpgen::ListMark::CustomBullet) {
        o += "<span class=\"tc-mark\">";
        m_mark = true;
    }
}

void HtmlBody::listItemText(helpgen::ListMark) {
    openParagraph();
    // A run begun inside the mark must end before the mark's span does.
    closeRun();
    if (m_mark) {
        out() += "</span> ";
        m_mark = false;
    }
}

void HtmlBody::keywords(char kind, std::string_view keywords) {
    if (kind != 'K')
        return;
    std::size_t start = 0;
    // The loop also covers the piece after the last semicolon: "a; b;;c" gives "a", "b" and "c",
    // with the empty piece skipped.
    while (start <= keywords.size()) {
        std::size_t end = keywords.find(';', start);
        if (end == std::string_view::npos)
            end = keywords.size();
        const std::string_view k = ansi::trimBlanks(keywords.substr(start, end - start));
        if (!k.empty())
            m_page->keywords.emplace_back(k);
        start = end + 1;
    }
}

void HtmlBody::fontSize(int halfPoints) {
    m_format.halfPoints = halfPoints;
}

void HtmlBody::fontSizeNormal() {
    m_format.halfPoints = 0;
}

void HtmlBody::fontSizeTitle() {
    m_format.halfPoints = m_titleSize;
}

void HtmlBody::resetFormat() {
    m_format = m_lineFormat;
}

void HtmlBody::nonScrollingRegion() {
    closeParagraph();
    m_nonScrolling = true;
}

// A CSS font-family value that nothing in a face name can break out of:
// the face quoted with only letters, digits, blanks and '-' kept.
std::string HtmlBody::cssFamily(std::string_view face) const {
    std::string quoted = "'";
    for (const char c : face)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == ' ' || c == '-')
            quoted += c;
    quoted += "'";
    // The family is asked for with the unfiltered face, and its answer goes into the style as it
    // is, so the callback must return plain CSS.
    const std::string generic = m_family ? m_family(face) : std::string();
    return generic.empty() ? quoted : quoted + "," + generic;
}

void HtmlBody::tempDefaultFont(std::optional<std::string_view> face) {
    // The line format makes the face last over later lines, and the current format applies it to
    // the rest of this one.
    m_lineFormat.face = face ? cssFamily(*face) : std::string();
    m_format.face = m_lineFormat.face;
}

void HtmlBody::tempDefaultFontSize(std::optional<int> halfPoints) {
    m_lineFormat.halfPoints = halfPoints.value_or(0);
    m_format.halfPoints = m_lineFormat.halfPoints;
}

void HtmlBody::fontRun(std::string_view face, std::optional<std::string_view> runText) {
    if (!runText) {
        m_format.face = cssFamily(face);
        return;
    }
    // With a text of its own the face holds for that text alone; without one it stays in force
    // until the format is next reset.
    const Format outside = m_format;
    m_format.face = cssFamily(face);
    writeText(*runText);
    m_format = outside;
}

} // namespace topicraft::publish
