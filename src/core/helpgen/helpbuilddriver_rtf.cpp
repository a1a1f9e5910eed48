// The RTF phase of the build: keeping, smart-linking or writing the RTF file.
#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/helpgen/helpbuild.h"
#include "core/helpgen/helpbuilddriver.h"
#include "core/helpgen/incfile.h"
#include "core/helpgen/replacementfile.h"
#include "core/helpgen/smartbuildstate.h"

#include <fcntl.h>

namespace topicraft::helpgen {

namespace {

// The writer names the file in its messages in the folder's character set.
std::string ansiDisplayName(const std::filesystem::path& file) {
    const std::string shown = displayName(file);
    std::string ansiName;
    return ansi::fromUtf8(shown, ansiName) ? ansiName : shown;
}

// A statement may leave a font or size in force into the next topic, which
// then starts by resetting it: such a topic's RTF depends on its neighbour
// and is never kept or linked on its own.
bool neutral(const RtfLayout& layout) {
    return layout.tempFont < 0 && layout.tempSize < 0;
}

} // namespace

bool HelpBuildDriver::writeRtf() {
    const std::filesystem::path& rtf = m_build.paths.rtf;
    // An export names its topics; a file kept from another selection would
    // pass for this one, so exports are always written.
    if (m_build.options.smartBuild && !m_build.exportMode() && m_smart.rtfUnchanged(rtf)) {
        m_rtfKept = true;
        return true;
    }
    IBuildProgress& progress = m_build.progress();
    progress.setPhase(StringTable::text(msg::WritingContents));
    progress.setDetail(displayName(rtf));

    ReplacementFile file(rtf);
    if (!file.create()) {
        messages().error(msg::CantWriteFile, "RTF", displayName(rtf));
        return false;
    }
    m_smart.setRtfExportMode(m_build.exportMode());
    m_smart.clearRtfRecord();

    RtfWriteOptions options;
    options.displayName = ansiDisplayName(rtf);
    options.exportTopics = m_exportTopics;
    if (!m_build.exportMode())
        options.onContentsTopic = [this] { return writeIncFiles(m_build); };
    if (!writeRtfFile(file.sink(), options))
        return false;
    if (!file.commit()) {
        messages().error(msg::CantWriteFile, "RTF", displayName(rtf));
        return false;
    }
    m_replacedRtf = file.takeReplaced();
    if (m_smart.valid())
        m_smart.recordRtf(rtf);
    return true;
}

bool HelpBuildDriver::writeRtfFile(ByteSink& sink, const RtfWriteOptions& options) {
    HelpRtfWriter writer(m_build, options);
    if (!writer.writeHeader(sink))
        return false;
    m_build.progress().setPhase(StringTable::text(msg::WritingTopics));
    std::vector<const HelpTopicTable::Entry*> topics;
    if (!helpRtfTopics(m_build, options, topics))
        return false;

    if (m_build.options.smartBuild && m_smart.valid()) {
        if (!linkTopics(writer, sink, topics))
            return false;
    } else {
        for (const HelpTopicTable::Entry* e : topics) {
            if (cancelled())
                return false;
            ++m_conversions;
            if (!writer.writeTopic(*e, sink))
                return false;
        }
    }
    return writer.writeEnd(sink);
}

bool HelpBuildDriver::linkTopics(HelpRtfWriter& writer, ByteSink& sink,
                                 const std::vector<const HelpTopicTable::Entry*>& topics) {
    bool linkedBefore = false;
    m_pendingLength = 0;
    for (const HelpTopicTable::Entry* e : topics) {
        if (cancelled())
            return false;
        if (!linkTopic(writer, sink, *e, linkedBefore))
            return false;
    }
    return writePendingRun(sink);
}

bool HelpBuildDriver::linkTopic(HelpRtfWriter& writer, ByteSink& sink,
                                const HelpTopicTable::Entry& entry, bool& linkedBefore) {
    const auto linkError = [&entry, this] {
        m_smart.forgetTopicRtf(entry.name);
        messages().error(msg::SmartLinkError, ansi::toUtf8(entry.name));
        return false;
    };
    const bool neutralBefore = neutral(writer.layout());
    const std::optional<SmartBuildState::CachedRtf> kept =
        neutralBefore ? m_smart.topicRtfSpan(entry.name) : std::nullopt;
    std::string bytes;
    if (kept) {
        if (!linkedBefore) {
            m_build.progress().setPhase(StringTable::text(msg::SmartLinking));
            linkedBefore = true;
        }
        // The include file is written when the contents topic is, also when
        // that topic comes from its file.
        const bool contents = ansi::equalNoCase(entry.name, m_build.topics.contentsTopicName());
        if (contents && !writer.contentsTopicReached())
            return false;
        // Topics kept one after another lie one after another in the cache:
        // a whole run goes out in one copy.
        if (m_pendingLength &&
            m_pendingStart + static_cast<std::int64_t>(m_pendingLength) == kept->offset) {
            m_pendingLength += kept->length;
            return true;
        }
        if (!writePendingRun(sink))
            return linkError();
        m_pendingStart = kept->offset;
        m_pendingLength = kept->length;
        return true;
    } else {
        MemoryByteSink memory(bytes);
        ++m_conversions;
        if (!writer.writeTopic(entry, memory))
            return false;
        if (neutralBefore && neutral(writer.layout())) {
            if (!m_smart.storeTopicRtf(entry.name, bytes))
                return linkError();
        } else {
            m_smart.forgetTopicRtf(entry.name);
        }
    }
    if (!writePendingRun(sink) || !sink.write(bytes))
        return linkError();
    return true;
}

bool HelpBuildDriver::writePendingRun(ByteSink& sink) {
    const std::size_t length = m_pendingLength;
    m_pendingLength = 0;
    return length == 0 || sink.copyFrom(m_smart.cacheFile(), m_pendingStart, length);
}

} // namespace topicraft::helpgen
