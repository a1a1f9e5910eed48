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

const helpgen::HelpTopicTable::Entry* TopicPageRenderer::byContext(std::string_view context) {
    if (!m_byContextMade) {
        m_byContextMade = true;
        for (const helpgen::HelpTopicTable::Entry& c : m_build.topics.entries())
            if (c.folderTopic)
                // The last of equal context strings, as the build's writer finds it.
                m_byContext[std::string_view(c.def.contextString)] = &c;
    }
    const auto it = m_byContext.find(context);
    return it == m_byContext.end() ? nullptr : it->second;
}

bool TopicPageRenderer::hasPage(std::string_view context) {
    const helpgen::HelpTopicTable::Entry* e = byContext(context);
    return e && !leftOut(*e);
}

// Each popup that the page opens has its text at the end of the page, once,
// and so have the popups that those open. Further down a popup is a link
// to its topic's page: opened in place at every depth, popups of popups
// would bring every popup they reach onto every page, and a folder whose
// popups open one another would be published as many times over as it
// has pages. A popup topic that has no page of its own is opened in place
// at any depth.
bool TopicPageRenderer::appendPopups(TopicPage& page) {
    constexpr int kDepthInPlace = 2;
    struct Queued {
        std::string target;
        int depth;
    };
    std::vector<std::string> done;
    std::vector<Queued> queue;
    for (const std::string& t : m_body.popupTargets())
        queue.push_back({t, 1});
    bool ok = true;
    for (std::size_t next = 0; ok && next < queue.size(); ++next) {
        const Queued q = queue[next];
        if (std::find(done.begin(), done.end(), q.target) != done.end())
            continue;
        done.push_back(q.target);
        const helpgen::HelpTopicTable::Entry* e = byContext(q.target);
        if (!e)
            continue;
        if (q.depth >= kDepthInPlace)
            m_body.setPopupPages([this](std::string_view target) { return hasPage(target); });
        TopicPage popup;
        m_body.begin(popup, e->name);
        ok = m_publisher.publishText(*e, m_publisher.leftOutByTags(e->def));
        m_body.setPopupPages(nullptr);
        if (!ok)
            break;
        m_body.end();
        page.bodyHtml += "<aside id=\"popup-" + pageStem(q.target) +
                         "\" class=\"tc-popup-text\">\n<h2>" + htmlEscaped(e->def.jumpText()) +
                         "</h2>\n" + popup.bodyHtml + "</aside>\n";
        for (std::string& w : popup.warnings)
            page.warnings.push_back(std::move(w));
        for (PageLink& l : popup.links)
            page.links.push_back(std::move(l));
        for (std::string& i : popup.images)
            page.images.push_back(std::move(i));
        for (const std::string& p : m_body.popupTargets())
            queue.push_back({p, q.depth + 1});
    }
    return ok;
}

} // namespace topicraft::publish
