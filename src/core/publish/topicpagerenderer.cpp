#include "core/publish/topicpagerenderer.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/topicstatementsource.h"
#include "core/publish/htmlescape.h"

namespace topicraft::publish {

TopicPageRenderer::TopicPageRenderer(helpgen::HelpBuild& build)
    : m_build(build), m_walker(build, m_body) {
    m_body.setWindowTitles([&build](std::string_view window) {
        std::optional<std::string> t = build.rtfMacros.valueOf("definewin", window, "title");
        return t && *t != tcml::StatementParser::kInvalid ? *t : std::string();
    });
}

bool TopicPageRenderer::render(std::string_view topicName, TopicPage& page) {
    const helpgen::HelpTopicTable::Entry* e = m_build.topics.entry(topicName);
    if (!e || !e->folderTopic) {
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
    const helpgen::THelpDef& d = entry.def;
    if ((!d.skipIfTag.empty() && m_build.tagInUse(d.skipIfTag)) ||
        (!d.skipIfNotTag.empty() && !m_build.tagInUse(d.skipIfNotTag))) {
        page.leftOut = true;
        return true;
    }
    m_body.begin(page, entry.name);
    m_body.title(page.title, false);
    if (!walkTopic(entry, page, false))
        return false;
    m_body.end();
    return appendPopups(page);
}

bool TopicPageRenderer::walkTopic(const helpgen::HelpTopicTable::Entry& entry, TopicPage&,
                                  bool hidden) {
    folder::Folder& f = m_build.folder();
    const folder::QzAssociation* topic = f.index().find(entry.name);
    if (!topic) {
        messages().error(msg::CantOpenFile, ansi::toUtf8(entry.name), f.displayName());
        return false;
    }
    m_walker.beginTopic(entry.name, entry.def, hidden);
    helpgen::TopicStatementSource source(f, *topic);
    if (source.open() != tcml::IStatementSource::Status::Ok) {
        messages().error(msg::CantOpenFile, ansi::toUtf8(entry.name), source.fileName());
        return false;
    }
    std::string line;
    for (;;) {
        const tcml::IStatementSource::Status s = source.readLine(line);
        if (s == tcml::IStatementSource::Status::End)
            return true;
        if (s != tcml::IStatementSource::Status::Ok)
            return false;
        if (!m_walker.walkLine(line)) {
            if (!m_walker.errorLocated())
                m_build.openTopicAt(entry.name, m_walker.errorOffset());
            return false;
        }
    }
}

// Each popup's text goes at the end of the page, once, also the popups that
// popups open.
bool TopicPageRenderer::appendPopups(TopicPage& page) {
    std::vector<std::string> done;
    std::vector<std::string> queue = m_body.popupTargets();
    while (!queue.empty()) {
        const std::string target = queue.front();
        queue.erase(queue.begin());
        bool seen = false;
        for (const std::string& d : done)
            seen = seen || d == target;
        if (seen)
            continue;
        done.push_back(target);
        const helpgen::HelpTopicTable::Entry* e = nullptr;
        for (const helpgen::HelpTopicTable::Entry& c : m_build.topics.entries())
            if (c.def.contextString == target)
                e = &c;
        if (!e || !e->folderTopic)
            continue;
        TopicPage popup;
        m_body.begin(popup, e->name);
        if (!walkTopic(*e, popup, false))
            return false;
        m_body.end();
        page.bodyHtml += "<aside id=\"popup-" + pageStem(target) +
                         "\" class=\"tc-popup-text\">\n<h2>" + htmlEscaped(e->def.jumpText()) +
                         "</h2>\n" + popup.bodyHtml + "</aside>\n";
        for (std::string& w : popup.warnings)
            page.warnings.push_back(std::move(w));
        for (PageLink& l : popup.links)
            page.links.push_back(std::move(l));
        for (const std::string& p : m_body.popupTargets())
            queue.push_back(p);
    }
    return true;
}

} // namespace topicraft::publish
