/*
 * Keeps what one smart build leaves for the next: a stamp of the written RTF, a decoded analysis
 * and a cache file of RTF pieces by topic. Pieces are appended to the cache file; m_stored lists
 * them in storing order and m_topicRtf maps a lower-cased topic name to a position in that list,
 * so the two must change together. A changed topic text drops that topic's piece and the RTF
 * stamp, while topicsChanged drops everything.
 */
#include "core/helpgen/smart/smartbuildstate.h"

#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "core/folder/topicnames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::helpgen {

std::optional<RtfRecord> RtfRecord::of(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    RtfRecord r;
    r.size = static_cast<std::uintmax_t>(st.st_size);
    // Seconds and nanoseconds in one number, so writes within the same second can still differ: 2
    // s and 5 ns give 2,000,000,005.
    r.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return r;
}

SmartBuildState::SmartBuildState(std::filesystem::path workDirectory)
    : m_work(std::move(workDirectory)) {}

// Only the topic cache goes with the object; the file at smartInfoPath stays for a later run.
SmartBuildState::~SmartBuildState() {
    discardTopicFiles();
}

// Leaves the topic pieces alone; topicsChanged drops those as well.
void SmartBuildState::discard() {
    m_valid = false;
    m_rtf.reset();
    m_analysis.reset();
    fileio::removeFile(smartInfoPath());
}

void SmartBuildState::discardTopicFiles() {
    m_topicRtf.clear();
    m_stored.clear();
    m_nextLookup = 0;
    if (m_cache) {
        m_cache.reset();
        // A file from m_maker is only closed, as it was not created under topicCachePath here.
        if (!m_maker)
            fileio::removeFile(topicCachePath());
    }
    m_cacheEnd = 0;
}

void SmartBuildState::recordRtf(const std::filesystem::path& rtf) {
    m_rtf = RtfRecord::of(rtf);
}

// A missing stamp, then or now, counts as changed.
bool SmartBuildState::rtfUnchanged(const std::filesystem::path& rtf) const {
    if (!m_rtf)
        return false;
    const std::optional<RtfRecord> now = RtfRecord::of(rtf);
    return now && *now == *m_rtf;
}

// The state must already be valid and the file written, because the stamp taken here ties the
// analysis to the file as it is now.
void SmartBuildState::keepAnalysis(KeptAnalysis analysis) {
    m_analysisFile = RtfRecord::of(smartInfoPath());
    if (m_valid && m_analysisFile)
        m_analysis = std::move(analysis);
    else
        m_analysis.reset();
}

std::optional<SmartBuildState::KeptAnalysis> SmartBuildState::takeAnalysis() {
    std::optional<KeptAnalysis> kept;
    // The swap empties m_analysis, so the analysis is handed out once, and a second call gets
    // nothing.
    kept.swap(m_analysis);
    // If the file was replaced or removed since keepAnalysis, the decoded copy no longer speaks
    // for it and is dropped.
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
    const CachedRtf& rtf = m_stored[it->second].rtf;
    out.clear();
    MemoryByteSink sink(out);
    if (sink.copyFrom(m_cache.get(), rtf.offset, rtf.length))
        return true;
    out.clear();
    return false;
}

std::optional<SmartBuildState::CachedRtf> SmartBuildState::topicRtfSpan(std::string_view topic) {
    // Called once per topic of every smart build, which asks in the order of
    // the build that stored them: the key is made in a buffer that is kept,
    // and the topic after the last one found is tried before the index.
    m_key.resize(topic.size());
    for (std::size_t i = 0; i < topic.size(); ++i)
        m_key[i] = static_cast<char>(ansi::toLower(static_cast<unsigned char>(topic[i])));
    if (!m_cache)
        return std::nullopt;
    std::size_t at = m_nextLookup;
    // An empty key marks a forgotten piece; without that test an empty topic name would match it.
    if (at >= m_stored.size() || m_stored[at].key.empty() || m_stored[at].key != m_key) {
        const auto it = m_topicRtf.find(m_key);
        if (it == m_topicRtf.end())
            return std::nullopt;
        at = it->second;
    }
    // With a, b and c stored in that order, finding a at 0 makes 1 the next guess, which b meets
    // without the index. A topic that is not found returns earlier and leaves the guess in place.
    m_nextLookup = at + 1;
    return m_stored[at].rtf;
}

// Unlike topicRtfSpan, this changes neither m_key nor m_nextLookup, so it does not disturb a run
// of lookups in storing order.
std::optional<SmartBuildState::CachedRtf>
SmartBuildState::findTopicRtf(std::string_view topic) const {
    const auto it = m_topicRtf.find(ansi::lower(topic));
    if (it == m_topicRtf.end() || !m_cache)
        return std::nullopt;
    return m_stored[it->second].rtf;
}

SmartBuildState::CacheIndex::CacheIndex(std::vector<std::pair<std::string, CachedRtf>> topics) {
    m_stored.reserve(topics.size());
    m_byKey.reserve(topics.size());
    for (auto& [name, rtf] : topics) {
        std::string key = ansi::lower(name);
        // The first of several names that differ only in case wins: after "Intro" at 0, "INTRO" is
        // skipped and the next new name gets 1.
        if (!m_byKey.try_emplace(key, m_stored.size()).second)
            continue;
        m_stored.push_back({std::move(key), rtf});
    }
}

void SmartBuildState::adoptTopicCache(fileio::UniqueFd file, std::int64_t end, CacheIndex index) {
    // Must come first, since it would otherwise close and clear what is being adopted.
    discardTopicFiles();
    m_cache = std::move(file);
    m_cacheEnd = end;
    m_stored = std::move(index.m_stored);
    m_topicRtf = std::move(index.m_byKey);
}

bool SmartBuildState::storeTopicRtf(std::string_view topic, std::string_view bytes) {
    // Done before writing, so a failed store leaves the topic without a piece and not with its
    // outdated one. The old bytes stay in the file, unreferenced.
    forgetTopicRtf(topic);
    if (!m_cache) {
        m_cacheEnd = 0;
        if (m_maker) {
            m_cache = m_maker();
        } else {
            // Private and never through a link: the work directory is ours,
            // but a name left there must not redirect what we write.
            fileio::removeFile(topicCachePath());
            m_cache = fileio::createExclusive(topicCachePath(), O_RDWR, 0600);
        }
        if (!m_cache)
            return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from `done`. After a
        // failure m_cacheEnd has not moved, and the next store overwrites the torn piece.
        const ssize_t n = ::pwrite(m_cache.get(), bytes.data() + done, bytes.size() - done,
                                   m_cacheEnd + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    std::string key = ansi::lower(topic);
    // The size before the push is the position of the new piece. With m_cacheEnd at 100, 40 bytes
    // are recorded at offset 100 and the end moves to 140.
    m_topicRtf[key] = m_stored.size();
    m_stored.push_back({std::move(key), CachedRtf{m_cacheEnd, bytes.size(), Digest::of(bytes)}});
    m_cacheEnd += static_cast<std::int64_t>(bytes.size());
    return true;
}

void SmartBuildState::forgetTopicRtf(std::string_view topic) {
    const auto it = m_topicRtf.find(ansi::lower(topic));
    if (it == m_topicRtf.end())
        return;
    // The slot stays in the list with its key cleared: erasing it would shift the positions that
    // m_topicRtf holds for later pieces.
    m_stored[it->second].key.clear();
    m_topicRtf.erase(it);
}

void SmartBuildState::topicTextChanged(std::string_view topic) {
    if (folder::isSpecialTopicName(topic)) {
        topicsChanged();
        return;
    }
    // The analysis stays in force here; only this topic's piece and the stamp of the whole RTF go.
    forgetTopicRtf(topic);
    m_rtf.reset();
}

void SmartBuildState::topicsChanged() {
    discard();
    discardTopicFiles();
}

} // namespace topicraft::helpgen
