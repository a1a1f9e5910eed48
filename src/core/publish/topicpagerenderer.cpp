#include "core/publish/topicpagerenderer.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/platform/ifontcatalogue.h"
#include "core/publish/htmlescape.h"

#include <algorithm>

namespace topicraft::publish {

namespace {

std::string genericFamily(platform::FontFamily family) {
    switch (family) {
    case platform::FontFamily::Roman:
        return "serif";
    case platform::FontFamily::Swiss:
        return "sans-serif";
    case platform::FontFamily::Modern:
        return "monospace";
    case platform::FontFamily::Script:
        return "cursive";
    case platform::FontFamily::Decor:
        return "fantasy";
    case platform::FontFamily::Unknown:
        break;
    }
    return {};
}

} // namespace

TopicPageRenderer::TopicPageRenderer(helpgen::HelpBuild& build)
    : m_build(build), m_publisher(build, m_body, m_body) {
    m_body.setWindowTitles([&build](std::string_view window) {
        std::optional<std::string> t = build.rtfMacros.valueOf("definewin", window, "title");
        return t && *t != tcml::StatementParser::kInvalid ? *t : std::string();
    });
    m_body.setFontFamilies([&build](std::string_view face) {
        return build.fonts() ? genericFamily(build.fonts()->query(face).family) : std::string();
    });
}

bool TopicPageRenderer::render(std::string_view topicName, TopicPage& page) {
    const helpgen::HelpTopicTable::Entry* e = m_build.topics.entry(topicName);
    if (!e) {
        messages().error(msg::CantOpenFile, ansi::toUtf8(topicName),
                         m_build.folder().displayName());
        return false;
    }
    return render(*e, page);
}

bool TopicPageRenderer::render(const helpgen::HelpTopicTable::Entry& entry, TopicPage& page) {
    page = TopicPage{};
    page.contextString = entry.def.contextString;
    page.title = entry.def.jumpText();
    m_body.begin(page, entry.name);
    bool leftOut = false;
    if (!m_publisher.publish(entry, &leftOut))
        return false;
    m_body.end();
    page.leftOut = leftOut;
    return leftOut || appendPopups(page);
}

bool TopicPageRenderer::leftOut(const helpgen::HelpTopicTable::Entry& entry) const {
    // A topic whose tags say "skip" but that is only hidden still has its page.
    return m_publisher.leftOutByTags(entry.def) && !entry.def.skipMeansHide;
}

// Each popup's text goes at the end of the page, once, also the popups that
// popups open.
bool TopicPageRenderer::appendPopups(TopicPage& page) {
    std::vector<std::string> done;
    std::vector<std::string> queue = m_body.popupTargets();
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::string target = queue[next];
        if (std::find(done.begin(), done.end(), target) != done.end())
            continue;
        done.push_back(target);
        const helpgen::HelpTopicTable::Entry* e = nullptr;
        for (const helpgen::HelpTopicTable::Entry& c : m_build.topics.entries())
            if (c.folderTopic && c.def.contextString == target)
                e = &c;
        if (!e)
            continue;
        TopicPage popup;
        m_body.begin(popup, e->name);
        if (!m_publisher.publishText(*e, m_publisher.leftOutByTags(e->def)))
            return false;
        m_body.end();
        page.bodyHtml += "<aside id=\"popup-" + pageStem(target) +
                         "\" class=\"tc-popup-text\">\n<h2>" + htmlEscaped(e->def.jumpText()) +
                         "</h2>\n" + popup.bodyHtml + "</aside>\n";
        for (std::string& w : popup.warnings)
            page.warnings.push_back(std::move(w));
        for (PageLink& l : popup.links)
            page.links.push_back(std::move(l));
        for (std::string& i : popup.images)
            page.images.push_back(std::move(i));
        for (const std::string& p : m_body.popupTargets())
            queue.push_back(p);
    }
    return true;
}

} // namespace topicraft::publish
