/*
 * Writes the RTF document in a fixed order: header, topics, closing brace. Text gathers in
 * m_buffer and goes to the sink through put(), which reports a failed write. writeHelpRtf drives
 * the run, taking its topic list from helpRtfTopics and its topics from TopicConverterAhead. The
 * font and size a topic leaves pending live in m_layout and pass from topic to topic, so the order
 * of topics matters.
 */
#include "core/helpgen/rtf/helprtfwriter.h"

#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/messageservice.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/rtf/rtffonttable.h"
#include "core/helpgen/rtf/topicconverterahead.h"
#include "core/helpgen/walk/helpcolours.h"

namespace topicraft::helpgen {

HelpRtfWriter::HelpRtfWriter(HelpBuild& build)
    : m_build(build), m_emitter(m_layout, build.exportMode()),
      m_publisher(build, *this, m_emitter) {
    m_emitter.setOutput(&m_buffer);
    // The publisher's call goes through contentsTopicReached, so its once-only flag covers both
    // this route and writeEnd.
    m_publisher.setOnContentsTopic([this] { return contentsTopicReached(); });
}

bool HelpRtfWriter::flush(ByteSink& sink) {
    const bool ok = put(m_buffer.view(), sink);
    // Cleared after a failed write too, so the same bytes are not sent twice.
    m_buffer.clear();
    return ok;
}

bool HelpRtfWriter::put(std::string_view bytes, ByteSink& sink) {
    sink.write(bytes);
    if (sink.ok())
        return true;
    messages().error(msg::CantWriteFile, "RTF", ansi::toUtf8(m_displayName));
    return false;
}

void HelpRtfWriter::adoptSetup(const HelpRtfWriter& from) {
    m_layout = from.m_layout;
    // The pending values of `from` belong to its own next topic and must not leak into this
    // writer's first one.
    m_layout.tempFont = m_layout.tempSize = -1;
    m_displayName = from.m_displayName;
    m_publisher.walker().setListIndent(m_layout.listIndent);
}

std::pair<int, int> HelpRtfWriter::takePending() {
    const std::pair<int, int> pending{m_layout.tempFont, m_layout.tempSize};
    m_layout.tempFont = m_layout.tempSize = -1;
    return pending;
}

bool HelpRtfWriter::writeConverted(std::string_view bytes, std::pair<int, int> pending,
                                   ByteSink& sink) {
    // Set even when there are no bytes. With a pending font of 3, the next topicStart first writes
    // a \deff that returns to the default font.
    m_layout.tempFont = pending.first;
    m_layout.tempSize = pending.second;
    // A topic the tags leave out has no bytes, and writes nothing.
    return bytes.empty() || put(bytes, sink);
}

bool HelpRtfWriter::writeHeader(ByteSink& sink) {
    std::string fontTable;
    // Must come first: it fills in the list indent, default font and sizes used below, which a
    // custom header needs as well.
    if (!prepareRtfFonts(m_build, m_layout, fontTable))
        return false;
    m_publisher.walker().setListIndent(m_layout.listIndent);
    // The custom text replaces the whole header, colour table included. writeEnd still adds its
    // closing brace, so this text has to leave the document's group open.
    if (!m_build.globals.customRtfHeaderInfo.empty()) {
        m_buffer.clear();
        m_buffer += m_build.globals.customRtfHeaderInfo;
        return flush(sink);
    }
    m_buffer.clear();
    m_buffer += "{\\rtf1 \\ansi\\deff" + std::to_string(m_layout.defaultFont) + "\\fs" +
                std::to_string(m_layout.normalSize) + " {\\fonttbl" + fontTable + "}\n";
    // The lone semicolon is the empty entry 0, the automatic colour, so the first of kHelpColours
    // is \cf1.
    m_buffer += "{\\colortbl;\n";
    for (const HelpColour& c : kHelpColours)
        m_buffer += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) +
                    "\\blue" + std::to_string(c.blue) + ";\n";
    m_buffer += "}";
    return flush(sink);
}

bool HelpRtfWriter::contentsTopicReached() {
    if (m_contentsReached || m_build.exportMode())
        return true;
    // Set before the call, so a callback that failed is not run again by writeEnd.
    m_contentsReached = true;
    return !m_onContentsTopic || m_onContentsTopic();
}

bool HelpRtfWriter::writeEnd(ByteSink& sink) {
    // A contents topic that the tags leave out still has its context id:
    // the project's map includes the INC file either way.
    if (!contentsTopicReached())
        return false;
    m_buffer.clear();
    m_buffer += '}';
    if (!flush(sink))
        return false;
    // Bytes the sink still holds may fail only now, so success is not known before this flush.
    if (!sink.flush()) {
        messages().error(msg::CantWriteFile, "RTF", ansi::toUtf8(m_displayName));
        return false;
    }
    return true;
}

bool helpRtfTopics(const HelpBuild& build, const RtfWriteOptions& options,
                   std::vector<const HelpTopicTable::Entry*>& topics) {
    topics.clear();
    if (build.exportMode()) {
        // Names that are unknown, outside the folder or special are skipped without a message; a
        // name listed twice is written twice.
        for (const std::string& name : options.exportTopics) {
            const HelpTopicTable::Entry* e = build.topics.entry(name);
            if (e && e->folderTopic && !folder::isSpecialTopicName(e->name))
                topics.push_back(e);
        }
        if (topics.empty()) {
            messages().error(msg::NoHelpTopicsSelected);
            return false;
        }
        return true;
    }
    // A contents topic that the folder lacks is made and comes first.
    if (build.topics.contentsIsGenerated())
        topics.push_back(build.topics.contentsEntry());
    // The list points into the build's topic table, which must therefore stay in place while the
    // list is used.
    for (const HelpTopicTable::Entry& e : build.topics.entries())
        if (e.folderTopic)
            topics.push_back(&e);
    return true;
}

bool writeHelpRtf(HelpBuild& build, ByteSink& sink, const RtfWriteOptions& options) {
    HelpRtfWriter writer(build);
    writer.setDisplayName(options.displayName);
    writer.setOnContentsTopic(options.onContentsTopic);
    if (!writer.writeHeader(sink))
        return false;
    build.progress().setPhase(MessageService::formatFromTable(msg::WritingTopics));

    std::vector<const HelpTopicTable::Entry*> topics;
    if (!helpRtfTopics(build, options, topics))
        return false;
    // Created after the header, because the converting writers adopt the fonts and sizes that
    // writeHeader settles.
    TopicConverterAhead ahead(build, writer, topics, options.aheadThreads);
    for (std::size_t i = 0; i < topics.size(); ++i) {
        // Cancelling ends the document without its closing brace, and no message is given here.
        if (build.progress().cancelled())
            return false;
        if (!ahead.write(i, writer, sink))
            return false;
    }
    return writer.writeEnd(sink);
}

} // namespace topicraft::helpgen
