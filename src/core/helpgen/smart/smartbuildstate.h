#pragma once
// What a folder keeps between two smart builds: whether SMARTINF.SYM holds a
// trustworthy attribute analysis, the record of the RTF file the last build
// wrote, and the RTF of single topics that can be linked into the next RTF
// file without converting them again. Everything lives in the folder's work
// directory and goes when the folder closes, unless a keeper of its own
// (SmartCache) hands in the topic RTF of an earlier run and takes it over
// afterwards.
//
// The folder window calls the change notes below from its own change
// notifications; a note never leaves behind anything that a later build
// would take for current when it is not.

#include "core/base/uniquefd.h"
#include "core/helpgen/analysis/helptopictable.h"
#include "core/helpgen/smart/contentdigest.h"
#include "core/helpgen/smart/smartinfo.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace topicraft::helpgen {

// The RTF file as the last build left it.
struct RtfRecord {
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const RtfRecord&) const = default;

    // Size and modification time of the file; nothing when it is missing.
    static std::optional<RtfRecord> of(const std::filesystem::path& file);
};

class SmartBuildState {
    // A stored topic's RTF; its key is the ANSI-lower name, empty once
    // forgotten.
    struct CachedSpan {
        std::int64_t offset = 0;
        std::size_t length = 0;
        Digest digest;
    };
    struct Stored {
        std::string key;
        CachedSpan rtf;
    };

public:
    static constexpr std::string_view kSmartInfoName = "SMARTINF.SYM";
    static constexpr std::string_view kTopicCacheName = "TOPICRTF.CAC";

    explicit SmartBuildState(std::filesystem::path workDirectory);
    // The cached topic RTF goes with the state.
    ~SmartBuildState();
    SmartBuildState(const SmartBuildState&) = delete;
    SmartBuildState& operator=(const SmartBuildState&) = delete;

    const std::filesystem::path& workDirectory() const { return m_work; }
    std::filesystem::path smartInfoPath() const { return m_work / kSmartInfoName; }

    // SMARTINF.SYM was written completely for the folder as it is now.
    bool valid() const { return m_valid; }
    void markValid() { m_valid = true; }

    // Invalid, RTF record cleared, SMARTINF.SYM deleted. The cached topic RTF
    // stays: it depends on the topic texts, not on the analysis file.
    void discard();
    void discardTopicFiles();

    // --- the RTF file ------------------------------------------------------
    const std::optional<RtfRecord>& rtfRecord() const { return m_rtf; }
    void clearRtfRecord() { m_rtf.reset(); }
    // Records the file as it stands now (nothing when it is missing).
    void recordRtf(const std::filesystem::path& rtf);
    // The file exists with exactly the recorded size and modification time.
    bool rtfUnchanged(const std::filesystem::path& rtf) const;
    // Which kind of RTF the last build wrote; nothing before the first.
    // A record kept from an earlier run of the program, for the same folder.
    void setRtfRecord(const RtfRecord& record) { m_rtf = record; }
    void setRtfExportMode(bool exportMode) { m_rtfExportMode = exportMode; }
    bool rtfWrittenInOtherMode(bool exportMode) const {
        return m_rtfExportMode && *m_rtfExportMode != exportMode;
    }

    // --- the analysis in memory ---------------------------------------------
    // What the last build analysed or loaded, kept beside SMARTINF.SYM so
    // that the next build need not read and decode the file again. It is
    // handed out once, and only while the file is the one it was kept with.
    // `header` holds everything of SMARTINF.SYM but the topics, which stay
    // in their table.
    struct KeptAnalysis {
        SmartInfo header;
        HelpTopicTable topics;
    };
    void keepAnalysis(KeptAnalysis analysis);
    std::optional<KeptAnalysis> takeAnalysis();

    // --- RTF of single topics, by topic name in any case --------------------
    // They share one cache file in the work directory, appended to and read
    // in place: a build of a large folder would otherwise spend its time
    // creating and deleting thousands of small files.
    bool hasTopicRtf(std::string_view topic) const;
    // False when the topic has none or it cannot be read back whole.
    bool readTopicRtf(std::string_view topic, std::string& out) const;
    // Where the topic's RTF lies in the cache file (cacheFile()); nothing
    // when it has none. Topics stored one after another lie one after
    // another, so a caller can copy runs of them at once. Asked in the order
    // the topics were stored, a lookup costs one comparison.
    // `digest` is that of the bytes, checked whenever they are linked.
    using CachedRtf = CachedSpan;
    std::optional<CachedRtf> topicRtfSpan(std::string_view topic);
    // The same, without moving the lookup's place.
    std::optional<CachedRtf> findTopicRtf(std::string_view topic) const;
    // The cache file, open for reading; -1 before anything was stored.
    int cacheFile() const { return m_cache ? m_cache.get() : -1; }
    // Keeps `bytes` as the topic's RTF (an older one is forgotten); false
    // when the cache file cannot be made or written.
    bool storeTopicRtf(std::string_view topic, std::string_view bytes);
    void forgetTopicRtf(std::string_view topic);
    std::size_t topicRtfCount() const { return m_topicRtf.size(); }
    std::filesystem::path topicCachePath() const { return m_work / kTopicCacheName; }

    // --- topic RTF kept outside the work directory ---------------------------
    // New cache files come from `maker` (null when none can be made) instead
    // of the work directory, and no cache file is ever removed by name: its
    // directory belongs to whoever set the maker.
    void setTopicCacheMaker(std::function<fileio::UniqueFd()> maker) { m_maker = std::move(maker); }
    // The topics of a cache file of an earlier run (spans in it) as the
    // state looks them up; it can be made on any thread, apart from the
    // state. Of two topics of the same name in any case the first counts.
    class CacheIndex {
    public:
        CacheIndex() = default;
        explicit CacheIndex(std::vector<std::pair<std::string, CachedRtf>> topics);

    private:
        friend class SmartBuildState;
        std::vector<Stored> m_stored;
        std::unordered_map<std::string, std::size_t> m_byKey;
    };
    // Takes over a cache file of an earlier run holding the topics of
    // `index`; what is stored next goes after `end`.
    void adoptTopicCache(fileio::UniqueFd file, std::int64_t end, CacheIndex index);

    // --- a keeper of the state beyond the build (SmartCache) ----------------
    // Hears of two moments of each smart help build that writes its RTF: all
    // of the RTF is written and its topic RTF final, with the disk still
    // busy writing it (work on what is final can overlap the sync), and the
    // build's RTF, project and batch files stand. Either may be empty; a
    // keeper that goes before the state makes them do nothing.
    struct Keeper {
        std::function<void()> rtfWritten;
        std::function<void()> filesStand;
    };
    void setKeeper(Keeper keeper) { m_keeper = std::move(keeper); }
    void notifyRtfWritten() const {
        if (m_keeper.rtfWritten)
            m_keeper.rtfWritten();
    }
    void notifyFilesStand() const {
        if (m_keeper.filesStand)
            m_keeper.filesStand();
    }

    // --- the replaced RTF file, kept for the next build ----------------------
    // Where the RTF file a build replaces is kept so that the next build
    // writes into its blocks (ReplacementFile::recycleThrough): a name in a
    // private directory of the keeper's (SmartCache). -1: nowhere.
    void setRtfKeeping(fileio::UniqueFd directory, std::string name) {
        m_rtfKeepDir = std::move(directory);
        m_rtfKeepName = std::move(name);
    }
    int rtfKeepingDirectory() const { return m_rtfKeepDir ? m_rtfKeepDir.get() : -1; }
    const std::string& rtfKeepingName() const { return m_rtfKeepName; }

    // --- changes of the folder ---------------------------------------------
    // The text of one topic changed. An ordinary topic's text feeds only its
    // own RTF: its file and the RTF record go, the analysis stays valid, so
    // the next smart build converts that topic alone. A special topic's text
    // can change any topic's RTF: everything goes.
    void topicTextChanged(std::string_view topic);
    // A topic was added, deleted, renamed or moved: names, numbers and
    // browse sequences shift, so everything goes.
    void topicsChanged();

private:
    std::filesystem::path m_work;
    bool m_valid = false;
    std::optional<RtfRecord> m_rtf;
    std::optional<KeptAnalysis> m_analysis;
    std::optional<RtfRecord> m_analysisFile; // SMARTINF.SYM when the analysis was kept
    std::optional<bool> m_rtfExportMode;
    // The stored topics in the order they were stored (forgotten ones keep
    // their place, without a key), and by name.
    std::vector<Stored> m_stored;
    std::unordered_map<std::string, std::size_t> m_topicRtf; // key -> index in m_stored
    std::size_t m_nextLookup = 0; // where a lookup in stored order finds its topic
    std::string m_key;
    fileio::UniqueFd m_cache;
    std::int64_t m_cacheEnd = 0;
    std::function<fileio::UniqueFd()> m_maker;
    Keeper m_keeper;
    fileio::UniqueFd m_rtfKeepDir;
    std::string m_rtfKeepName;
};

} // namespace topicraft::helpgen
