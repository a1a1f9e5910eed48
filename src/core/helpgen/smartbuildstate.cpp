/*
 * Remembers what a build left behind and tells whether it can be used again. The help RTF and the
 * analysis file are recognised by size and modification time. The RTF of the topics lies in one
 * file that only grows, with m_topicRtf leading from a lower-cased name to a span in it; views
 * come from memory mappings that last until the cache is dropped. A change to an ordinary topic
 * drops its own RTF and the help RTF record, while a change to a special topic or to the list
 * drops the analysis and the whole topic cache too.
 */
#include "core/helpgen/smartbuildstate.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/folder/topicnames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::helpgen {

std::optional<RtfRecord> RtfRecord::of(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    RtfRecord r;
    r.size = static_cast<std::uintmax_t>(st.st_size);
    // One number in nanoseconds, so that two writes within a second can differ: 5 s and 20 ns give
    // 5000000020.
    r.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return r;
}

SmartBuildState::SmartBuildState(std::filesystem::path workDirectory)
    : m_work(std::move(workDirectory)) {}

// Removes the topic cache file but leaves the analysis file on disk.
SmartBuildState::~SmartBuildState() {
    discardTopicFiles();
}

void SmartBuildState::discard() {
    m_valid = false;
    m_rtf.reset();
    m_analysis.reset();
    fileio::removeFile(smartInfoPath());
}

// Ends every view topicRtfView() gave out. The file is removed only when this object has it open.
void SmartBuildState::discardTopicFiles() {
    m_topicRtf.clear();
    unmapCache();
    if (m_cache) {
        m_cache.reset();
        fileio::removeFile(topicCachePath());
    }
    m_cacheEnd = 0;
}

// When the file cannot be found the record is cleared, and rtfUnchanged() then says false.
void SmartBuildState::recordRtf(const std::filesystem::path& rtf) {
    m_rtf = RtfRecord::of(rtf);
}

bool SmartBuildState::rtfUnchanged(const std::filesystem::path& rtf) const {
    if (!m_rtf)
        return false;
    const std::optional<RtfRecord> now = RtfRecord::of(rtf);
    return now && *now == *m_rtf;
}

void SmartBuildState::keepAnalysis(KeptAnalysis analysis) {
    // The analysis file must be written before this call, since its size and time are taken here
    // for takeAnalysis() to compare. Without the file, or when m_valid is false, an earlier
    // analysis is dropped as well.
    m_analysisFile = RtfRecord::of(smartInfoPath());
    if (m_valid && m_analysisFile)
        m_analysis = std::move(analysis);
    else
        m_analysis.reset();
}

std::optional<SmartBuildState::KeptAnalysis> SmartBuildState::takeAnalysis() {
    std::optional<KeptAnalysis> kept;
    // The swap empties m_analysis, so an analysis is handed out once, and is gone even when the
    // file check below refuses it.
    kept.swap(m_analysis);
    if (kept && (!m_analysisFile || RtfRecord::of(smartInfoPath()) != m_analysisFile))
        kept.reset();
    return kept;
}

bool SmartBuildState::hasTopicRtf(std::string_view topic) const {
    return m_topicRtf.contains(ansi::lower(topic));
}

bool SmartBuildState::readTopicRtf(std::string_view topic, std::string& out) const {
    const auto it = m_topicRtf.find(ansi::lower(topic));
    if (it == m_topicRtf.end() || !m_cache)
        return false;
    out.resize(it->second.length);
    std::size_t done = 0;
    while (done < out.size()) {
        // pread may return less than was asked, hence the loop. 0 means that the file ends before
        // the span does, and `out` is then only partly filled.
        const ssize_t n = ::pread(m_cache.get(), out.data() + done, out.size() - done,
                                  it->second.offset + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// An empty view can mean no RTF, a failed mapping or an RTF of length zero; hasTopicRtf() tells
// whether one is recorded.
std::string_view SmartBuildState::topicRtfView(std::string_view topic) {
    // Called once per topic of every smart build: the key is made in a
    // buffer that is kept, not allocated each time.
    m_key.resize(topic.size());
    // Must fold letters just as ansi::lower does, which made the keys of the map.
    for (std::size_t i = 0; i < topic.size(); ++i)
        m_key[i] = static_cast<char>(ansi::toLower(static_cast<unsigned char>(topic[i])));
    const auto it = m_topicRtf.find(m_key);
    if (it == m_topicRtf.end() || !m_cache)
        return {};
    const std::size_t end = static_cast<std::size_t>(it->second.offset) + it->second.length;
    // A mapping covers the file as long as it was then. With 1000 bytes mapped and the file grown
    // to 1500, a span ending at 900 is served as it is, while one ending at 1400 needs a new
    // mapping of all 1500.
    if (end > m_mapped) {
        // Views handed out before stay valid: the old mapping goes only
        // with the cache.
        if (m_map)
            m_oldMaps.emplace_back(m_map, m_mapped);
        // Cleared before mmap: if that fails, the old mapping must not be both current and in
        // m_oldMaps, or unmapCache() would release it twice.
        m_map = nullptr;
        m_mapped = 0;
        void* p = ::mmap(nullptr, static_cast<std::size_t>(m_cacheEnd), PROT_READ, MAP_SHARED,
                         m_cache.get(), 0);
        if (p == MAP_FAILED)
            return {};
        m_map = static_cast<const char*>(p);
        m_mapped = static_cast<std::size_t>(m_cacheEnd);
        if (end > m_mapped)
            return {};
    }
    return {m_map + it->second.offset, it->second.length};
}

void SmartBuildState::unmapCache() {
    if (m_map)
        m_oldMaps.emplace_back(m_map, m_mapped);
    for (const auto& [p, n] : m_oldMaps)
        ::munmap(const_cast<char*>(p), n);
    m_oldMaps.clear();
    m_map = nullptr;
    m_mapped = 0;
}

bool SmartBuildState::storeTopicRtf(std::string_view topic, std::string_view bytes) {
    // Forgotten first, so that a failed write leaves the topic without RTF and not with its
    // earlier one. The old bytes stay in the file, with no span leading to them.
    forgetTopicRtf(topic);
    if (!m_cache) {
        // Private and never through a link: the work directory is ours, but
        // a name left there must not redirect what we write.
        fileio::removeFile(topicCachePath());
        m_cache = fileio::createExclusive(topicCachePath(), O_RDWR, 0600);
        m_cacheEnd = 0;
        if (!m_cache)
            return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(m_cache.get(), bytes.data() + done, bytes.size() - done,
                                   m_cacheEnd + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    // Recorded only when all bytes are written. With the end at 1000, a text of 200 bytes gets the
    // span 1000, 200 and the end moves to 1200; after a failed write the end stays, and the next
    // store writes over the remains.
    m_topicRtf[ansi::lower(topic)] = Span{m_cacheEnd, bytes.size()};
    m_cacheEnd += static_cast<std::int64_t>(bytes.size());
    return true;
}

void SmartBuildState::forgetTopicRtf(std::string_view topic) {
    m_topicRtf.erase(ansi::lower(topic));
}

void SmartBuildState::topicTextChanged(std::string_view topic) {
    // The text of a special topic is part of the analysis digest, so a change to it reaches beyond
    // its own RTF.
    if (folder::isSpecialTopicName(topic)) {
        topicsChanged();
        return;
    }
    forgetTopicRtf(topic);
    m_rtf.reset();
}

void SmartBuildState::topicsChanged() {
    discard();
    discardTopicFiles();
}

} // namespace topicraft::helpgen
