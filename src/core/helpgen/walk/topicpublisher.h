#pragma once
// The frame of every topic a publisher writes, whatever its format: which
// topics the tags leave out or hide, whether and how the title is shown,
// which keywords apply, the list of a generated contents topic, the line
// loop over the topic's text and, on a statement error, sending the author
// to it. The frame goes to an ITopicFrameEvents, the text (also the
// author's title RTF) to the walker's ITopicTextEvents.

#include "core/helpgen/analysis/helptopictable.h"
#include "core/helpgen/walk/itopicframeevents.h"
#include "core/helpgen/walk/topictextwalker.h"

#include <functional>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class HelpBuild;

class TopicPublisher {
public:
    TopicPublisher(HelpBuild& build, ITopicFrameEvents& frame, ITopicTextEvents& text);

    // Called when the contents topic is reached (help mode only); false
    // fails the topic after its own message.
    void setOnContentsTopic(std::function<bool()> call) { m_onContentsTopic = std::move(call); }

    // One topic, frame and text. A topic the tags leave out gets no events
    // and sets `leftOut`. False after the message; a statement error has
    // also opened the topic at the error.
    bool publish(const HelpTopicTable::Entry& entry, bool* leftOut = nullptr);
    // The text alone, as publish() walks it (for a publisher that shows a
    // topic inside another one). False as for publish().
    bool publishText(const HelpTopicTable::Entry& entry, bool hidden);

    // The build's tags leave the topic out.
    bool leftOutByTags(const THelpDef& def) const;
    TopicTextWalker& walker() { return m_walker; }

private:
    bool title(const HelpTopicTable::Entry& entry, std::string_view title);
    bool expandTitleRtf(std::string_view rtf, std::string_view name);
    bool contentsList();
    bool text(const HelpTopicTable::Entry& entry);
    TopicKeys keys(const THelpDef& def, bool hidden) const;
    bool forcedPopupRule(const THelpDef& def) const;

    HelpBuild& m_build;
    ITopicFrameEvents& m_frame;
    ITopicTextEvents& m_text;
    TopicTextWalker m_walker;
    std::function<bool()> m_onContentsTopic;
    // The text of the topic being walked, kept for the next one's.
    std::string m_textBuffer;
};

} // namespace topicraft::helpgen
