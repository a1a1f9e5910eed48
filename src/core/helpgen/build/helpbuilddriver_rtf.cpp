// The RTF phase of the build: keeping, smart-linking or writing the RTF file.
#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/build/helpbuilddriver.h"
#include "core/helpgen/build/replacementfile.h"
#include "core/helpgen/project/incfile.h"
#include "core/helpgen/rtf/topicconverterahead.h"
#include "core/helpgen/smart/contentdigest.h"
#include "core/helpgen/smart/smartbuildstate.h"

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
        m_rtfKept = m_rtfWritten = true;
        return true;
    }
    IBuildProgress& progress = m_build.progress();
    progress.setPhase(StringTable::text(msg::WritingContents));
    progress.setDetail(displayName(rtf));

    ReplacementFile file(rtf);
    if (m_build.options.smartBuild && !m_build.exportMode() && m_smart.rtfKeepingDirectory() >= 0)
        file.recycleThrough(m_smart.rtfKeepingDirectory(), m_smart.rtfKeepingName());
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
    // While the disk writes the last of the RTF, the keeper of the smart
    // state can work on the topic RTF, which is final now.
    const bool finished = file.finish();
    if (finished && m_smart.valid() && m_build.options.smartBuild && !m_build.exportMode())
        m_smart.notifyRtfWritten();
    if (!finished || !file.commit()) {
        messages().error(msg::CantWriteFile, "RTF", displayName(rtf));
        return false;
    }
    m_replacedRtf = file.takeReplaced();
    m_rtfWritten = true;
    if (m_smart.valid())
        m_smart.recordRtf(rtf);
    return true;
}

bool HelpBuildDriver::writeRtfFile(ByteSink& sink, const RtfWriteOptions& options) {
    HelpRtfWriter writer(m_build);
    writer.setDisplayName(options.displayName);
    writer.setOnContentsTopic(options.onContentsTopic);
    if (!writer.writeHeader(sink))
        return false;
    m_build.progress().setPhase(StringTable::text(msg::WritingTopics));
    std::vector<const HelpTopicTable::Entry*> topics;
    if (!helpRtfTopics(m_build, options, topics))
        return false;

    if (m_build.options.smartBuild && m_smart.valid()) {
        // The topics that have no kept RTF are converted whatever comes
        // before them: those go to the threads.
        m_fresh.clear();
        m_nextFresh = 0;
        m_kept.clear();
        m_kept.reserve(topics.size());
        for (const HelpTopicTable::Entry* e : topics) {
            m_kept.push_back(m_smart.topicRtfSpan(e->name));
            if (!m_kept.back())
                m_fresh.push_back(e);
        }
        TopicConverterAhead ahead(m_build, writer, m_fresh, options.aheadThreads);
        m_ahead = &ahead;
        const bool linked = linkTopics(writer, sink, topics);
        m_ahead = nullptr;
        if (!linked)
            return false;
    } else {
        TopicConverterAhead ahead(m_build, writer, topics, options.aheadThreads);
        for (std::size_t i = 0; i < topics.size(); ++i) {
            if (nextTopic(m_conversions, topics.size()))
                return false;
            ++m_conversions;
            if (!ahead.write(i, writer, sink))
                return false;
        }
    }
    return writer.writeEnd(sink);
}

bool HelpBuildDriver::linkTopics(HelpRtfWriter& writer, ByteSink& sink,
                                 const std::vector<const HelpTopicTable::Entry*>& topics) {
    bool linkedBefore = false;
    m_pending.clear();
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const HelpTopicTable::Entry* e = topics[i];
        if (nextTopic(i, topics.size()))
            return false;
        if (!linkTopic(writer, sink, *e, m_kept[i], linkedBefore))
            return false;
    }
    return writePendingRun(writer, sink);
}

bool HelpBuildDriver::linkError(const HelpTopicTable::Entry& entry) {
    m_smart.forgetTopicRtf(entry.name);
    messages().error(msg::SmartLinkError, ansi::toUtf8(entry.name));
    return false;
}

bool HelpBuildDriver::convertAndKeep(HelpRtfWriter& writer, ByteSink& sink,
                                     const HelpTopicTable::Entry& entry) {
    const bool neutralBefore = neutral(writer.layout());
    std::string bytes;
    MemoryByteSink memory(bytes);
    ++m_conversions;
    const bool ahead = m_ahead && m_nextFresh < m_fresh.size() && m_fresh[m_nextFresh] == &entry;
    if (!(ahead ? m_ahead->write(m_nextFresh++, writer, memory) : writer.writeTopic(entry, memory)))
        return false;
    if (neutralBefore && neutral(writer.layout())) {
        if (!m_smart.storeTopicRtf(entry.name, bytes))
            return linkError(entry);
    } else {
        m_smart.forgetTopicRtf(entry.name);
    }
    return sink.write(bytes) || linkError(entry);
}

bool HelpBuildDriver::linkTopic(HelpRtfWriter& writer, ByteSink& sink,
                                const HelpTopicTable::Entry& entry,
                                const std::optional<SmartBuildState::CachedRtf>& stored,
                                bool& linkedBefore) {
    const std::optional<SmartBuildState::CachedRtf> kept =
        neutral(writer.layout()) ? stored : std::nullopt;
    if (!kept)
        return writePendingRun(writer, sink) && convertAndKeep(writer, sink, entry);
    if (!linkedBefore) {
        m_build.progress().setPhase(StringTable::text(msg::SmartLinking));
        linkedBefore = true;
    }
    // The include file is written when the contents topic is, also when
    // that topic comes from its file.
    const bool contents = ansi::equalNoCase(entry.name, m_build.topics.contentsTopicName());
    if (contents && !writer.contentsTopicReached())
        return false;
    m_pending.push_back({&entry, *kept});
    return true;
}

// Topics kept one after another lie one after another in the cache: a run
// of them is read at once (in pieces of a bounded size), each topic's bytes
// checked against their digest, and written out together. A topic whose
// bytes are not what was stored (a damaged cache file) is converted again in
// its place: its text and analysis are those its RTF was made from, so the
// writer is left as a linked topic would have left it.
bool HelpBuildDriver::writePendingRun(HelpRtfWriter& writer, ByteSink& sink) {
    std::vector<Pending> pending;
    pending.swap(m_pending);
    if (!pending.empty() && !m_linkBuffer)
        m_linkBuffer = std::make_unique<char[]>(kLinkPiece);
    std::size_t i = 0;
    while (i < pending.size()) {
        // The longest stretch from i that lies together and fits a piece; a
        // topic larger than a piece is read alone.
        const std::int64_t start = pending[i].rtf.offset;
        std::size_t length = pending[i].rtf.length;
        std::size_t j = i + 1;
        while (j < pending.size() && length + pending[j].rtf.length <= kLinkPiece &&
               pending[j].rtf.offset == start + static_cast<std::int64_t>(length))
            length += pending[j++].rtf.length;
        std::string large;
        char* buffer = m_linkBuffer.get();
        if (length > kLinkPiece) {
            large.resize(length);
            buffer = large.data();
        }
        const bool read = fileio::readAllAt(m_smart.cacheFile(), buffer, length, start);
        const std::string_view bytes(buffer, read ? length : 0);
        std::size_t at = 0, good = 0;
        for (std::size_t k = i; k < j; ++k) {
            const SmartBuildState::CachedRtf& rtf = pending[k].rtf;
            if (read && Digest::of(bytes.substr(at, rtf.length)) == rtf.digest) {
                at += rtf.length;
                good += rtf.length;
                ++m_linked;
                continue;
            }
            if (good && !sink.write(bytes.substr(at - good, good)))
                return linkError(*pending[k].entry);
            good = 0;
            at += rtf.length;
            m_smart.forgetTopicRtf(pending[k].entry->name);
            if (!convertAndKeep(writer, sink, *pending[k].entry))
                return false;
        }
        if (good && !sink.write(bytes.substr(at - good, good)))
            return linkError(*pending[j - 1].entry);
        i = j;
    }
    return true;
}

} // namespace topicraft::helpgen
