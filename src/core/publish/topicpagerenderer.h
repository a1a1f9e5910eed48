#pragma once
// The pages of one help build: each help topic published into a TopicPage
// by the same topic publisher and walker as the help RTF. The build must
// have been analysed (attribute analysis, context ids) and have its RTF
// macros loaded (helpgen::loadRtfMacros): the state the RTF writer starts
// from.
//
// One renderer serves the whole build, so that what the walk asks once per
// build (a full help-file path in a jump) is asked once.

#include "core/helpgen/analysis/helptopictable.h"
#include "core/helpgen/walk/topicpublisher.h"
#include "core/publish/htmlbody.h"
#include "core/publish/topicpage.h"

#include <string_view>
#include <unordered_map>

namespace topicraft::publish {

class TopicPageRenderer {
public:
    explicit TopicPageRenderer(helpgen::HelpBuild& build);

    // Fills `page` (cleared first) with the topic `entry` of the build's
    // topic table; a generated contents topic lists the topics. A topic
    // that the build's tags leave out gets no page: true with
    // page.leftOut. False after the message; a statement error has also
    // opened the topic at the error through the build's opener.
    bool render(const helpgen::HelpTopicTable::Entry& entry, TopicPage& page);
    // The build's tags leave the topic out: render() gives no page for it.
    bool leftOut(const helpgen::HelpTopicTable::Entry& entry) const;
    // The same by topic name; false after the message when there is no
    // such help topic.
    bool render(std::string_view topicName, TopicPage& page);

private:
    bool appendPopups(TopicPage& page);
    // The folder topic whose context string is `context`, or null.
    const helpgen::HelpTopicTable::Entry* byContext(std::string_view context);
    bool hasPage(std::string_view context);

    helpgen::HelpBuild& m_build;
    HtmlBody m_body;
    helpgen::TopicPublisher m_publisher;
    // Made at the first popup: the table is not changed while pages are made.
    std::unordered_map<std::string_view, const helpgen::HelpTopicTable::Entry*> m_byContext;
    bool m_byContextMade = false;
};

} // namespace topicraft::publish
