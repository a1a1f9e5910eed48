#pragma once
// The smart build's state kept between runs of the program, one entry per
// folder under $XDG_CACHE_HOME/topicraft (~/.cache/topicraft), so that a
// smart build after the folder was closed, reopened or rebuilt by a script
// still reuses what the last build made. The command line uses it around
// each smart build; the folder window can use it the same way (load before
// the build, store after it).
//
// What an entry holds (directory: the digest of the folder file's canonical
// path; see smartmanifest.h for the index):
// - MANIFEST: the folder file's identity (device, inode, size, modification
//   time, save counter), the analysis digest, the names of the two files
//   below with their digests, and per topic in list order its name, the
//   digest of its text and, when it has one, where its RTF lies;
// - A-*.SYM: SMARTINF.SYM as the analysis wrote it;
// - R-*.CAC: the topics' RTF, back to back;
// - KEPT.RTF: the help RTF file the last build replaced (a second name of
//   it, taken before the rename), which the next build takes as its new RTF
//   file and writes over: on a file system that discards what is freed,
//   freeing 30 MB and filling as many new ones costs more than the rest of
//   a smart build. It is written over only while nothing else names it.
//
// When it is reused:
// - The analysis digest covers everything the attribute analysis and the
//   topic RTF read besides a topic's own text: the options that reach them
//   (font choice, tags, browse buttons, include file), the INI flags, the
//   folder font, the output names, every topic name in list order with the
//   texts of the special topics, and the generation of the RTF writer. When
//   it equals the entry's, SMARTINF.SYM is taken as the analysis; otherwise
//   the analysis runs and no topic RTF of the entry is used: a topic's RTF is
//   reused only when the analysis it was built with is the current one.
// - A topic's RTF is reused when the digest of its text equals the one
//   recorded beside it. A save replaces the folder file (new inode, counter
//   + 1) but leaves most texts as they were, so after one topic of 10,000
//   changed the other 9,999 are linked. Texts are digested anew whenever the
//   folder file's identity differs from the recorded one (or the topic has a
//   working copy); while it is the same, the file is the one they were read
//   from and the recorded digests stand.
// - The help RTF file itself is kept when nothing at all changed and it has
//   the size and modification time the last build left.
//
// Safety: the cache directory and the entry are private directories (0700)
// created with that mode, trusted only when they are no link, the user's own
// and closed to others; their files are reached with openat, never through a
// link, and only regular files of the user's count. A cache that fails these
// rules is left alone with a note and the build goes on without it; a
// damaged entry (index, analysis or RTF not matching their digests) is
// noted, not used, and made anew. A build writes new files under fresh
// names (the data file only grows: what an older index names stays as it
// was), and the new index takes its name by one rename, last: a build that
// is killed or fails leaves the previous index and the files it names. No
// file is synced: a kill leaves the page cache, and what a power loss may
// cut off fails its digest and is not used.

#include "core/base/privatedirectory.h"
#include "core/helpgen/smart/contentdigest.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/helpgen/smart/smartmanifest.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace topicraft::folder {
class Folder;
class TopicIndex;
} // namespace topicraft::folder

namespace topicraft::helpgen {

class HelpBuild;

class SmartCache {
public:
    static constexpr std::string_view kManifestName = "MANIFEST";
    // The RTF file the last build replaced, kept for the next one to write
    // into (SmartBuildState::setRtfKeeping).
    static constexpr std::string_view kKeptRtfName = "KEPT.RTF";
    // What the last publishing of the folder as HTML wrote (its pages and
    // their digests), which the next one rewrites only where they differ.
    static constexpr std::string_view kPublishManifestName = "PUBLISH";
    // $XDG_CACHE_HOME/topicraft when XDG_CACHE_HOME is an absolute path,
    // else $HOME/.cache/topicraft; empty when neither is known.
    static std::filesystem::path defaultRoot();
    // The folder's entry under `root`, made when missing; nothing (after the
    // note) when the cache cannot be trusted. `folderPath` receives the
    // folder file's canonical path, which the entry is named after.
    static fileio::PrivateDirectory openEntry(const std::filesystem::path& root,
                                              const folder::Folder& folder,
                                              std::string& folderPath);

    explicit SmartCache(std::filesystem::path root);
    ~SmartCache();
    SmartCache(const SmartCache&) = delete;
    SmartCache& operator=(const SmartCache&) = delete;

    // Before a smart help build whose options, INI flags, paths and fonts are
    // set: hands `state` what the folder's entry still holds and where new
    // topic RTF goes, and becomes the state's keeper (SmartBuildState::
    // Keeper): the new index is made while the RTF is synced and stored once
    // the build's files stand. A cache that cannot be trusted is noted; the
    // state is then left as it was.
    void load(const HelpBuild& build, SmartBuildState& state);
    // After the build's RTF file stands: the state becomes the folder's
    // entry, unless the build stored it already (then its answer again).
    // False when nothing was kept; that is never an error of the build.
    // The state may outlive the cache object: what it was handed stays valid.
    bool store(const HelpBuild& build, const SmartBuildState& state);

private:
    void note(int reasonId) const;
    bool openEntry(const HelpBuild& build);
    void digestFolder(const HelpBuild& build);
    // The entry's SMARTINF.SYM, checked against its digest and decoded.
    struct KeptFile {
        bool intact = false;
        std::string bytes;
        std::optional<SmartBuildState::KeptAnalysis> analysis;
    };
    KeptFile readAnalysis(const folder::TopicIndex& index) const;
    void adoptAnalysis(SmartBuildState& state, KeptFile&& file);
    // The entry's data file and every topic whose RTF lies inside it, made
    // while the texts are digested; which of them still serve is known only
    // once the digests are. Nothing when the file cannot be opened.
    struct CachedTopics {
        fileio::UniqueFd file;
        std::int64_t size = 0;
        ino_t inode = 0;
        SmartBuildState::CacheIndex index;
    };
    std::optional<CachedTopics> indexCachedTopics() const;
    void adoptTopics(SmartBuildState& state, std::optional<CachedTopics> cached);
    std::optional<std::string> dataFileOf(const SmartBuildState& state) const;
    void removeAllBut(const std::vector<std::string>& keep) const;
    void compact(const SmartBuildState& state, SmartManifest& m) const;
    // The new index but for the RTF record, and its topics encoded: all of
    // it final once the build's topic RTF is.
    struct Prepared {
        SmartManifest manifest;
        std::string analysisBytes;
        std::string topics;
    };
    void prepareStore(const SmartBuildState& state);
    bool storeNow(const SmartBuildState& state);
    // What the state's keeper reaches while this cache lives.
    struct Link {
        SmartCache* cache = nullptr;
    };

    // The entry and the cache files by inode (the one taken over, those made
    // for the build), shared with the maker the state holds.
    struct Files {
        fileio::PrivateDirectory entry;
        std::vector<std::pair<ino_t, std::string>> data;
    };

    std::filesystem::path m_root;
    std::shared_ptr<Files> m_files = std::make_shared<Files>();
    fileio::PrivateDirectory& m_entry = m_files->entry;
    std::string m_folderPath;
    std::optional<SmartManifest> m_old;
    FolderIdentity m_identity;
    // Every topic in list order with the digest of its text.
    std::vector<std::pair<std::string, Digest>> m_texts;
    Digest m_analysis, m_folderState;
    bool m_analysisAdopted = false;
    std::optional<Prepared> m_prepared;
    std::optional<bool> m_stored;
    std::shared_ptr<Link> m_link = std::make_shared<Link>(Link{this});
};

} // namespace topicraft::helpgen
