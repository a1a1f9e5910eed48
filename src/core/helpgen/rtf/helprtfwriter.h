#pragma once
// The help RTF file: header with font and colour tables, then every help
// topic with its footnotes, title and converted text. The topic publisher
// decides what a topic holds; the writer turns its frame events into RTF
// (and the emitter its text events). One writer serves one build; each
// topic is written whole into the sink it is given, so that a topic can
// also go into a file of its own.

#include "core/helpgen/analysis/helptopictable.h"
#include "core/helpgen/rtf/rtfbuffer.h"
#include "core/helpgen/rtf/rtfemitter.h"
#include "core/helpgen/rtf/rtflayout.h"
#include "core/helpgen/walk/itopicframeevents.h"
#include "core/helpgen/walk/topicpublisher.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace topicraft {
class ByteSink;
}

namespace topicraft::helpgen {

class HelpBuild;

struct RtfWriteOptions {
    // Names the RTF file in the message about a failed write.
    std::string displayName;
    // Called once in help mode when the contents topic is written (the INC
    // file is written then), or at the end of the document when the tags
    // left that topic out; false fails the build after its own message.
    std::function<bool()> onContentsTopic;
    // Export mode: the topics to write, in this order (the selected ones).
    std::vector<std::string> exportTopics;
    // Threads that convert topics ahead of the writer (-1: as many as the
    // machine has to spare, 0: none).
    int aheadThreads = -1;
};

class HelpRtfWriter : private ITopicFrameEvents {
public:
    explicit HelpRtfWriter(HelpBuild& build);

    // As RtfWriteOptions's fields of the same names; the writer keeps copies.
    void setDisplayName(std::string name) { m_displayName = std::move(name); }
    void setOnContentsTopic(std::function<bool()> call) { m_onContentsTopic = std::move(call); }

    // Numbers the fonts and writes the document header.
    bool writeHeader(ByteSink& sink);
    // One topic (Algorithm of one topic); the generated contents topic too.
    bool writeTopic(const HelpTopicTable::Entry& entry, ByteSink& sink);
    bool writeEnd(ByteSink& sink);
    // The contents topic goes into the document now, converted or linked
    // from an earlier build; false after the message.
    bool contentsTopicReached();

    const RtfLayout& layout() const { return m_layout; }

    // For a writer that converts topics ahead of this one: the fonts, sizes
    // and name of `from` after its header, and no font or size of a topic
    // pending.
    void adoptSetup(const HelpRtfWriter& from);
    // No font or size that a topic set for the rest of the document is
    // pending: the next topic starts as the first one does.
    bool neutral() const { return m_layout.tempFont < 0 && m_layout.tempSize < 0; }
    // The font and size the last topic left pending (-1: none); the writer
    // is neutral again.
    std::pair<int, int> takePending();
    // A topic that another writer converted from a neutral start, with what
    // it left pending, as if this (neutral) writer had converted it.
    bool writeConverted(std::string_view bytes, std::pair<int, int> pending, ByteSink& sink);

private:
    void topicStart(const HelpTopicTable::Entry& entry, bool hidden) override;
    void topicKeys(const TopicKeys& keys) override;
    void titleStart(bool nonScrolling) override;
    void titleLookStart() override;
    void titleAfterRtf() override { m_buffer += ' '; }
    void titleText(std::string_view title) override;
    void titleLookEnd() override { m_buffer += '}'; }
    void titleEnd() override;
    void textStart(bool titled) override;
    void contentsEntry(const THelpDef& def, bool popup, std::string_view window) override;
    void emptyLineSpacing();
    bool flush(ByteSink& sink);
    // Writes `bytes`; false after the message when the sink failed.
    bool put(std::string_view bytes, ByteSink& sink);

    HelpBuild& m_build;
    std::string m_displayName;
    std::function<bool()> m_onContentsTopic;
    RtfLayout m_layout;
    RtfEmitter m_emitter;
    TopicPublisher m_publisher;
    RtfBuffer m_buffer;
    // A topic's footnote texts, escaped one at a time.
    std::string m_escaped;
    // The sink of the topic being written: a generated contents topic lists
    // every topic, so its lines go out as they come instead of growing the
    // buffer by the whole list.
    ByteSink* m_sink = nullptr;
    bool m_contentsReached = false;
};

// The topics a document holds, in the order written: the selected ones in
// export mode, else a generated contents topic and then the help topics in
// folder order. False after the message when an export has none.
bool helpRtfTopics(const HelpBuild& build, const RtfWriteOptions& options,
                   std::vector<const HelpTopicTable::Entry*>& topics);

// Writes the whole document; false after the message (a statement error in
// a topic has also opened that topic at the error).
bool writeHelpRtf(HelpBuild& build, ByteSink& sink, const RtfWriteOptions& options);

} // namespace topicraft::helpgen
