// Jumps, popups, bitmaps and the lines of a generated contents topic:
// links to pages, to popup blocks on the same page and to other help files.
#include "core/base/ansi.h"
#include "core/publish/htmlbody.h"
#include "core/publish/htmlescape.h"

#include <algorithm>

namespace topicraft::publish {

void HtmlBody::contentsEntry(const helpgen::THelpDef& def, bool popup, std::string_view window) {
    closeParagraph();
    out() += "<p class=\"tc-contents\">";
    // Set by hand because the <p> with its class is already written: markup() then opens no second
    // paragraph, and closeParagraph() supplies the </p>.
    m_paragraph = true;
    helpgen::JumpEvent ev;
    ev.popup = popup;
    ev.shown = def.jumpText();
    ev.target = def.contextString;
    ev.window = window;
    link(ev, htmlEscaped(def.jumpText()));
    closeParagraph();
}

void HtmlBody::jump(const helpgen::JumpEvent& jump) {
    // The shown part has to reach link() as finished HTML, since it is put between the tags
    // unescaped. image() also enters the file in the page's image list.
    link(jump, jump.look == helpgen::JumpEvent::Look::Bitmap ? image(jump.shown)
                                                             : htmlEscaped(jump.shown));
}

void HtmlBody::link(const helpgen::JumpEvent& jump, std::string shown) {
    PageLink link;
    // Context strings are the same in any case; the build writes them, and
    // so names the pages, in upper case.
    link.target = jump.macro ? std::string(jump.target) : ansi::upper(jump.target);
    link.popup = jump.popup;
    link.window.assign(jump.window);
    link.helpFile.assign(jump.helpFile);
    link.macro = jump.macro;
    // A macro has no page to lead to, so its text stays plain and its record keeps an empty href.
    // The topic gets one warning for each macro.
    if (jump.macro) {
        warnOnce(jump.target, true);
        markup("<span class=\"tc-macro\">" + shown + "</span>");
        m_page->links.push_back(std::move(link));
        return;
    }
    const std::string stem = pageStem(link.target);
    std::string href;
    // A popup becomes a block of this page only if its topic is in this help file and has no page
    // of its own. With no callback set, every such popup is in place.
    const bool inPlace =
        jump.popup && jump.helpFile.empty() && !(m_popupPage && m_popupPage(link.target));
    if (!jump.helpFile.empty()) {
        href = otherSiteLink(jump.helpFile, link.target);
    } else if (inPlace) {
        href = "#popup-" + stem;
        // A second jump to the same popup reuses its anchor, so popupTargets() lists the target
        // once, in the order first met.
        if (std::find(m_popups.begin(), m_popups.end(), link.target) == m_popups.end())
            m_popups.push_back(link.target);
    } else {
        href = stem + ".html";
    }
    link.href = href;
    std::string a = "<a href=\"" + href + "\"";
    // The main window in any case counts as no window, so the link gets neither the window class
    // nor a title.
    const bool window = !jump.window.empty() && !ansi::equalNoCase(jump.window, "MAIN");
    if (inPlace)
        a += " class=\"tc-popup\"";
    else if (window)
        a += " class=\"tc-window\"";
    if (window) {
        // A window without a title shows its name instead.
        const std::string windowTitle = m_windowTitle ? m_windowTitle(jump.window) : std::string();
        a += " title=\"" + htmlEscaped(windowTitle.empty() ? jump.window : windowTitle) + "\"";
    }
    markup(a + ">" + shown + "</a>");
    m_page->links.push_back(std::move(link));
}

std::string HtmlBody::image(std::string_view file) {
    // Each use adds an entry, with no check for a file already listed.
    m_page->images.emplace_back(file);
    return "<img class=\"tc-bitmap\" src=\"" + urlName(file) + "\" alt=\"" + htmlEscaped(file) +
           "\">";
}

void HtmlBody::bitmap(std::string_view, std::string_view file) {
    markup(image(file));
}

} // namespace topicraft::publish
