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
    return std::to_string(normal > 0 ? halfPoints * 100 / normal : 100) + "%";
}

} // namespace

HtmlBody::HtmlBody() = default;

void HtmlBody::setSizes(int normalHalfPoints, int titleHalfPoints) {
    m_normalSize = normalHalfPoints > 0 ? normalHalfPoints : 20;
    m_titleSize = titleHalfPoints > 0 ? titleHalfPoints : 24;
}

void HtmlBody::begin(TopicPage& page, std::string_view topicName) {
    m_page = &page;
    m_topic.assign(topicName);
    m_nonScrolling = false;
    m_paragraph = false;
    m_title = false;
    m_mark = false;
    m_indent = 0;
    m_inList = false;
    m_listItem = false;
    m_align.clear();
    m_lineFormat = Format{};
    m_format = Format{};
    m_groups.clear();
    m_run = false;
    m_sources.clear();
    m_warned.clear();
    m_popups.clear();
}

void HtmlBody::end() {
    closeParagraph();
    m_nonScrolling = false;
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
}

void HtmlBody::titleStart(bool nonScrolling) {
    closeParagraph();
    m_nonScrolling = nonScrolling;
    m_title = true;
    m_format = m_lineFormat;
    m_groups.clear();
}

void HtmlBody::titleEnd() {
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

void HtmlBody::contentsEntry(const helpgen::THelpDef& def, bool popup, std::string_view window) {
    closeParagraph();
    out() += "<p class=\"tc-contents\">";
    m_paragraph = true;
    helpgen::JumpEvent ev;
    ev.popup = popup;
    ev.shown = def.jumpText();
    ev.target = def.contextString;
    ev.window = window;
    link(ev, htmlEscaped(def.jumpText()));
    closeParagraph();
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
    o += m_listItem ? "<p class=\"tc-item\"" : "<p";
    std::string style;
    if (m_indent > 0)
        style += "margin-left:" + em(m_indent) + ";";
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
    closeRun();
    if (m_mark) {
        out() += "</span>";
        m_mark = false;
    }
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
    m_runFormat = m_format;
}

void HtmlBody::closeRun() {
    if (!m_run)
        return;
    std::string& o = out();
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
    if (rawText.empty())
        return;
    openParagraph();
    if (m_run && !(m_runFormat == m_format))
        closeRun();
    openRun();
    std::string& o = out();
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = rawText.find('\t', start);
        appendHtmlEscaped(o, rawText.substr(start, tab - start));
        if (tab == std::string_view::npos)
            break;
        o += "<span class=\"tc-tab\">&#8195;</span>";
        start = tab + 1;
    }
}

void HtmlBody::markup(std::string_view html) {
    openParagraph();
    closeRun();
    out() += html;
}

void HtmlBody::warnOnce(std::string_view what, bool macro) {
    if (!m_page || !m_warned.insert((macro ? "!" : "") + std::string(what)).second)
        return;
    m_page->warnings.push_back(
        MessageService::formatFromTable(macro ? msg::PublishMacroSkipped : msg::PublishRtfSkipped,
                                        ansi::toUtf8(m_topic), ansi::toUtf8(what)));
}

void HtmlBody::lineStart() {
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
    if (!m_paragraph) {
        out() += "<p class=\"tc-blank\">&#160;</p>\n";
        m_listItem = false;
        return;
    }
    closeParagraph();
}

void HtmlBody::paragraphFormat(int indent, bool inList) {
    // The end of the paragraph format also ends the non-scrolling region.
    if (m_nonScrolling) {
        closeParagraph();
        m_nonScrolling = false;
    }
    m_indent = indent;
    m_inList = inList;
    m_align.clear();
}

void HtmlBody::listItem(helpgen::ListMark mark, unsigned number) {
    closeParagraph();
    m_listItem = true;
    openParagraph();
    out() += "<span class=\"tc-mark\">";
    m_mark = true;
    switch (mark) {
    case helpgen::ListMark::Number:
        out() += std::to_string(number) + ".";
        break;
    case helpgen::ListMark::CompactNumber:
        out() += std::to_string(number);
        break;
    case helpgen::ListMark::Bullet:
        out() += "&#8226;";
        break;
    case helpgen::ListMark::CustomBullet:
        break;
    }
}

void HtmlBody::listItemText(helpgen::ListMark) {
    openParagraph();
    closeRun();
    if (m_mark) {
        out() += "</span> ";
        m_mark = false;
    }
}

void HtmlBody::jump(const helpgen::JumpEvent& jump) {
    std::string shown;
    if (jump.look == helpgen::JumpEvent::Look::Bitmap) {
        m_page->images.emplace_back(jump.shown);
        shown = "<img class=\"tc-bitmap\" src=\"" + urlPath(jump.shown) + "\" alt=\"" +
                htmlEscaped(jump.shown) + "\">";
    } else {
        shown = htmlEscaped(jump.shown);
    }
    link(jump, std::move(shown));
}

void HtmlBody::link(const helpgen::JumpEvent& jump, std::string shown) {
    PageLink link;
    link.target.assign(jump.target);
    link.popup = jump.popup;
    link.window.assign(jump.window);
    link.helpFile.assign(jump.helpFile);
    link.macro = jump.macro;
    if (jump.macro) {
        warnOnce(jump.target, true);
        markup("<span class=\"tc-macro\">" + shown + "</span>");
        m_page->links.push_back(std::move(link));
        return;
    }
    const std::string stem = pageStem(jump.target);
    std::string href;
    if (!jump.helpFile.empty()) {
        std::string_view file = jump.helpFile;
        const std::size_t slash = file.find_last_of("\\/:");
        if (slash != std::string_view::npos)
            file.remove_prefix(slash + 1);
        const std::size_t dot = file.rfind('.');
        href = "../" + pageStem(ansi::upper(file.substr(0, dot))) + "/" + stem + ".html";
    } else if (jump.popup) {
        href = "#popup-" + stem;
        bool known = false;
        for (const std::string& p : m_popups)
            known = known || p == jump.target;
        if (!known)
            m_popups.emplace_back(jump.target);
    } else {
        href = stem + ".html";
    }
    link.href = href;
    std::string a = "<a href=\"" + href + "\"";
    const bool window = !jump.window.empty() && !ansi::equalNoCase(jump.window, "MAIN");
    if (jump.popup && jump.helpFile.empty())
        a += " class=\"tc-popup\"";
    else if (window)
        a += " class=\"tc-window\"";
    if (window) {
        const std::string windowTitle = m_windowTitle ? m_windowTitle(jump.window) : std::string();
        a += " title=\"" + htmlEscaped(windowTitle.empty() ? jump.window : windowTitle) + "\"";
    }
    markup(a + ">" + shown + "</a>");
    m_page->links.push_back(std::move(link));
}

void HtmlBody::bitmap(std::string_view, std::string_view file) {
    m_page->images.emplace_back(file);
    markup("<img class=\"tc-bitmap\" src=\"" + urlPath(file) + "\" alt=\"" + htmlEscaped(file) +
           "\">");
}

void HtmlBody::keywords(char kind, std::string_view keywords) {
    if (kind != 'K')
        return;
    std::size_t start = 0;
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
    const std::string generic = m_family ? m_family(face) : std::string();
    return generic.empty() ? quoted : quoted + "," + generic;
}

void HtmlBody::tempDefaultFont(std::optional<std::string_view> face) {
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
    const Format outside = m_format;
    m_format.face = cssFamily(face);
    writeText(*runText);
    m_format = outside;
}

} // namespace topicraft::publish
