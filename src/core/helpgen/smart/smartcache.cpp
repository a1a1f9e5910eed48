/*
 * Carries a folder's smart build results from one program run to the next. load() opens the
 * folder's entry, decodes its index, digests the current texts on a second thread and hands the
 * state whatever still matches; it also gives the state callbacks for making new cache files and
 * for reporting its progress. Those callbacks, or a later store(), lead through prepareStore() and
 * storeNow(), which write a new index from the texts digested in load(), so load() has to come
 * first. The state can outlive the cache object: its callbacks share m_files and m_link by shared
 * pointer, not through `this`.
 */
#include "core/helpgen/smart/smartcache.h"

#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/base/runbeside.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/smart/smartanalysis.h"
#include "core/helpgen/smart/smartbuildstate.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace topicraft::helpgen {

namespace fs = std::filesystem;

namespace {

void noteAbout(const fs::path& where, int reasonId) {
    messages().information(MessageService::programName(), msg::SmartCacheIgnored, where.string(),
                           StringTable::text(reasonId));
}

// Resolves links, so a folder reached by two paths gets one entry. When the path cannot be
// resolved, for instance because the file is missing, the absolute path with its dots folded
// stands in.
std::string canonicalText(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    if (ec)
        c = fs::absolute(p, ec).lexically_normal();
    return c.string();
}

} // namespace

// A relative or empty XDG_CACHE_HOME counts as unset and HOME is tried next. An empty result makes
// load() return before it touches the disk.
fs::path SmartCache::defaultRoot() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "topicraft";
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute())
        return fs::path(home) / ".cache" / "topicraft";
    return {};
}

SmartCache::SmartCache(fs::path root) : m_root(std::move(root)) {}

SmartCache::~SmartCache() {
    // The state's keeper callbacks hold the Link and test this pointer, so from here on they do
    // nothing instead of reaching a destroyed object.
    m_link->cache = nullptr;
}

void SmartCache::note(int reasonId) const {
    noteAbout(m_entry ? m_entry.path() : m_root, reasonId);
}

// Gives back an empty directory object, which tests false, when the root or the entry cannot be
// opened. The digest in hex serves as directory name because a path holds slashes and can be
// longer than a file name may be. load() still compares the full path in the index with
// `folderPath`.
fileio::PrivateDirectory SmartCache::openEntry(const fs::path& root, const folder::Folder& folder,
                                               std::string& folderPath) {
    fileio::PrivateDirectory::Problem problem;
    const fileio::PrivateDirectory top = fileio::PrivateDirectory::open(root, problem);
    if (!top) {
        noteAbout(root, fileio::PrivateDirectory::problemText(problem));
        return {};
    }
    folderPath = canonicalText(folder.path());
    const std::string name = Digest::of(folderPath).hex();
    fileio::PrivateDirectory entry = top.subdirectory(name, problem);
    if (!entry)
        noteAbout(root / name, fileio::PrivateDirectory::problemText(problem));
    return entry;
}

bool SmartCache::openEntry(const HelpBuild& build) {
    // m_entry is a reference into m_files, so this assignment also sets the directory that the
    // state's file maker will use.
    m_entry = openEntry(m_root, build.folder(), m_folderPath);
    return static_cast<bool>(m_entry);
}

// Each step that fails drops only the part it concerns: without a usable index the build starts
// from nothing but still gets its file maker and keeper, and so can fill the entry afterwards.
void SmartCache::load(const HelpBuild& build, SmartBuildState& state) {
    m_prepared.reset();
    m_stored.reset();
    if (build.mode() != BuildMode::Help || m_root.empty() || build.folder().untitled() ||
        !openEntry(build))
        return;
    state.setRtfKeeping(m_entry.duplicate(), std::string(kKeptRtfName));
    std::string bytes;
    bool exists = false;
    if (m_entry.read(kManifestName, bytes, exists)) {
        m_old = decodeSmartManifest(bytes);
        if (!m_old || m_old->folderPath != m_folderPath) {
            m_old.reset();
            note(msg::SmartCacheDamaged);
        }
    } else if (exists) {
        note(msg::SmartCacheDamaged);
    }
    // The texts are digested on a thread of their own while the entry's
    // analysis is read, checked and decoded here; the digests then decide
    // whether it is taken at all. (The decode makes most of the memory, and
    // a thread's first allocations cost more than the program's own heap.)
    // The entry's topic RTF is indexed on a third thread meanwhile.
    std::future<void> digests = runBeside([this, &build] { digestFolder(build); });
    const bool hasAnalysis = m_old && !m_old->analysisFile.empty();
    std::future<std::optional<CachedTopics>> cached;
    if (hasAnalysis && !m_old->dataFile.empty())
        cached = runBeside([this] { return indexCachedTopics(); });
    KeptFile kept = hasAnalysis ? readAnalysis(build.folder().index()) : KeptFile{};
    // The wait has to come before the comparison below and before adoptTopics(), since both use
    // the digests made on that thread.
    digests.get();
    if (hasAnalysis && m_old->analysis == m_analysis) {
        adoptAnalysis(state, std::move(kept));
        if (m_analysisAdopted && cached.valid())
            adoptTopics(state, cached.get());
    }
    // The file's inode is recorded with its name because the state later shows only an open
    // descriptor; dataFileOf() turns that back into a name. If fstat fails the file still serves
    // this build, but the new index will list no topic RTF.
    state.setTopicCacheMaker([files = m_files] {
        std::string name;
        fileio::UniqueFd fd = files->entry.createFile("R-", ".CAC", name);
        struct stat st {};
        if (fd && ::fstat(fd.get(), &st) == 0)
            files->data.emplace_back(st.st_ino, name);
        return fd;
    });
    // Memory that runs out here leaves the index to store() after the build.
    SmartBuildState::Keeper keeper;
    keeper.rtfWritten = [link = m_link, &state] {
        try {
            if (link->cache)
                link->cache->prepareStore(state);
        } catch (const std::bad_alloc&) {
            link->cache->m_prepared.reset();
        }
    };
    keeper.filesStand = [link = m_link, &state] {
        try {
            // m_stored is left empty when memory runs out, so a later store() tries again; once it
            // holds an answer, nothing is written a second time.
            if (link->cache && !link->cache->m_stored)
                link->cache->m_stored = link->cache->storeNow(state);
        } catch (const std::bad_alloc&) {
            link->cache->m_prepared.reset();
        }
    };
    state.setKeeper(std::move(keeper));
}

// `intact` and `analysis` are separate answers: bytes that match their digest but could not be
// decoded are still intact, and adoptAnalysis() passes them on as a file.
SmartCache::KeptFile SmartCache::readAnalysis(const folder::TopicIndex& index) const {
    KeptFile file;
    bool exists = false;
    if (!m_entry.read(m_old->analysisFile, file.bytes, exists) ||
        Digest::of(file.bytes) != m_old->analysisFileDigest)
        return file;
    file.intact = true;
    try {
        SmartBuildState::KeptAnalysis analysis;
        if (decodeKeptAnalysis(file.bytes, index, analysis))
            file.analysis = std::move(analysis);
    } catch (const std::bad_alloc&) {
        // The build reads the file itself.
    }
    return file;
}

void SmartCache::adoptAnalysis(SmartBuildState& state, KeptFile&& file) {
    if (!file.intact) {
        note(msg::SmartCacheDamaged);
        return;
    }
    // Into the work directory, where the build reads it; the decoded table
    // goes with it, so that the build need not decode it again.
    const fs::path work = state.smartInfoPath();
    // An exclusive create fails on an existing name, so an older file has to go first.
    fileio::removeFile(work);
    fileio::UniqueFd fd = fileio::createExclusive(work, O_WRONLY, 0600);
    if (!fd || !fileio::writeAll(fd.get(), file.bytes.data(), file.bytes.size()) || !fd.close()) {
        // A partly written file must not stay where the build would read it. The state is not
        // marked valid and m_analysisAdopted stays false, which also keeps load() from taking over
        // the topic RTF.
        fileio::removeFile(work);
        return;
    }
    state.markValid();
    if (file.analysis)
        state.keepAnalysis(std::move(*file.analysis));
    m_analysisAdopted = true;
    // The RTF record is stricter than the analysis: it needs the whole folder state to match,
    // because a changed ordinary topic leaves the analysis usable but makes the finished RTF file
    // out of date.
    if (m_old->hasRtfRecord && m_old->folderState == m_folderState)
        state.setRtfRecord({m_old->rtfSize, m_old->rtfModifiedNs});
}

std::optional<SmartCache::CachedTopics> SmartCache::indexCachedTopics() const {
    CachedTopics c;
    // Opened for writing too, since the state appends newly converted topics to this same file.
    c.file = m_entry.openFile(m_old->dataFile, O_RDWR);
    struct stat st {};
    if (!c.file || ::fstat(c.file.get(), &st) != 0)
        return std::nullopt;
    c.size = st.st_size;
    c.inode = st.st_ino;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::vector<std::pair<std::string, SmartBuildState::CachedRtf>> topics;
    topics.reserve(m_old->topics.size());
    for (const SmartManifest::Topic& t : m_old->topics) {
        // The offset is tested first so that the subtraction cannot wrap below zero. With a size
        // of 1000, offset 900 and length 200 the topic is skipped, as 200 exceeds the remaining
        // 100. A skipped topic is merely absent from the index and gets converted again.
        if (!t.hasRtf || t.offset > size || t.length > size - t.offset)
            continue;
        topics.push_back(
            {t.name,
             {static_cast<std::int64_t>(t.offset), static_cast<std::size_t>(t.length), t.rtf}});
    }
    c.index = SmartBuildState::CacheIndex(std::move(topics));
    return c;
}

void SmartCache::adoptTopics(SmartBuildState& state, std::optional<CachedTopics> cached) {
    if (!cached) {
        note(msg::SmartCacheDamaged);
        return;
    }
    // Both lists are in list order, and a save that changed texts leaves the
    // names where they were: a topic is looked for at its own place first,
    // and the names are indexed only once one has moved.
    std::unordered_map<std::string_view, const Digest*> texts;
    // With A, B, C recorded and X now inserted in front, A is not found at place 0, so the map is
    // built and serves from then on. Its keys and pointers refer into m_texts, which must not
    // change meanwhile.
    const auto textNow = [&](std::size_t at, const std::string& name) -> const Digest* {
        if (at < m_texts.size() && m_texts[at].first == name)
            return &m_texts[at].second;
        if (texts.empty()) {
            texts.reserve(m_texts.size());
            for (const auto& [n, digest] : m_texts)
                texts.emplace(n, &digest);
        }
        const auto found = texts.find(name);
        return found == texts.end() ? nullptr : found->second;
    };
    // A topic's RTF serves only while its text is the one it was made from.
    std::vector<std::string_view> changed;
    for (std::size_t at = 0; at < m_old->topics.size(); ++at) {
        const SmartManifest::Topic& t = m_old->topics[at];
        if (!t.hasRtf)
            continue;
        const Digest* now = textNow(at, t.name);
        // A null `now` means that the topic was deleted or renamed; its RTF is dropped like that
        // of a changed text.
        if (!now || *now != t.text)
            changed.push_back(t.name);
    }
    m_files->data.emplace_back(cached->inode, m_old->dataFile);
    state.adoptTopicCache(std::move(cached->file), cached->size, std::move(cached->index));
    // Forgetting works on the index the state holds, so it has to follow the takeover.
    for (const std::string_view name : changed)
        state.forgetTopicRtf(name);
}

// Matches the state's open file by inode against the files taken over or made through the maker.
// Nothing comes back when the state has no cache file or has one that was not recorded.
std::optional<std::string> SmartCache::dataFileOf(const SmartBuildState& state) const {
    struct stat st {};
    if (state.cacheFile() < 0 || ::fstat(state.cacheFile(), &st) != 0)
        return std::nullopt;
    for (const auto& [inode, name] : m_files->data)
        if (inode == st.st_ino)
            return name;
    return std::nullopt;
}

bool SmartCache::store(const HelpBuild& build, const SmartBuildState& state) {
    if (!m_stored)
        m_stored = build.mode() == BuildMode::Help && storeNow(state);
    return *m_stored;
}

// Builds everything of the index that is settled once the topic RTF is final. The RTF record is
// left to storeNow(), which runs after the build's files stand. On an early return m_prepared
// stays empty, and storeNow() tries once more.
void SmartCache::prepareStore(const SmartBuildState& state) {
    m_prepared.reset();
    if (!m_entry || !state.valid())
        return;
    Prepared p;
    if (!fileio::readWholeFile(state.smartInfoPath(), p.analysisBytes))
        return;
    SmartManifest& m = p.manifest;
    m.folderPath = m_folderPath;
    m.identity = m_identity;
    m.analysis = m_analysis;
    m.analysisFileDigest = Digest::of(p.analysisBytes);
    const std::optional<std::string> data = dataFileOf(state);
    m.topics.reserve(m_texts.size());
    for (const auto& [name, digest] : m_texts) {
        SmartManifest::Topic& t = m.topics.emplace_back();
        t.name = name;
        t.text = digest;
        // Without a data file to name, topics are still listed with their text digests but without
        // a place for their RTF.
        if (!data)
            continue;
        if (const auto rtf = state.findTopicRtf(name)) {
            t.hasRtf = true;
            t.offset = static_cast<std::uint64_t>(rtf->offset);
            t.length = rtf->length;
            t.rtf = rtf->digest;
        }
    }
    if (data)
        m.dataFile = *data;
    p.topics = encodeSmartManifestTopics(m.topics);
    m_prepared = std::move(p);
}

bool SmartCache::storeNow(const SmartBuildState& state) {
    if (!m_entry || !state.valid())
        return false;
    if (!m_prepared)
        prepareStore(state);
    if (!m_prepared)
        return false;
    Prepared& p = *m_prepared;
    SmartManifest& m = p.manifest;
    // An adopted analysis with an unchanged digest is already in the entry under its old name, so
    // that file is named again instead of being written anew.
    if (m_analysisAdopted && m_old->analysisFileDigest == m.analysisFileDigest)
        m.analysisFile = m_old->analysisFile;
    else if (!m_entry.writeNewFile("A-", ".SYM", p.analysisBytes, m.analysisFile))
        return false;
    if (!m.dataFile.empty()) {
        const std::string before = m.dataFile;
        compact(state, m);
        // Compacting moves the topics to new offsets, so the encoding made in prepareStore() no
        // longer fits. A changed file name is the sign that it took place.
        if (m.dataFile != before)
            p.topics = encodeSmartManifestTopics(m.topics);
    }
    if (const auto& rtf = state.rtfRecord()) {
        m.hasRtfRecord = true;
        m.rtfSize = rtf->size;
        m.rtfModifiedNs = rtf->modifiedNs;
        m.folderState = m_folderState;
    }

    std::string temp;
    if (!m_entry.writeNewFile("M-", ".tmp", encodeSmartManifest(m, p.topics), temp))
        return false;
    if (!m_entry.rename(temp, kManifestName)) {
        m_entry.remove(temp);
        return false;
    }
    // Runs after the rename, because until then the old index is in force and names files that
    // this would delete. The kept RTF and the publishing manifest are listed since the index does
    // not name them. An empty dataFile in the list matches no file.
    removeAllBut({std::string(kManifestName), std::string(kKeptRtfName),
                  std::string(kPublishManifestName), m.analysisFile, m.dataFile});
    return true;
}

// The data file only grows (an older index may still name what it holds), so
// once most of it is RTF that no topic uses any more, the used RTF goes into
// a new file of its own. When that fails the old file simply stays.
void SmartCache::compact(const SmartBuildState& state, SmartManifest& m) const {
    struct stat st {};
    if (::fstat(state.cacheFile(), &st) != 0)
        return;
    std::uint64_t used = 0;
    for (const SmartManifest::Topic& t : m.topics)
        used += t.hasRtf ? t.length : 0;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // With a file of 1000 bytes, 500 used bytes leave it alone and 499 lead to a copy. An empty
    // file also returns here, as 0 is not less than 0.
    if (used * 2 >= size)
        return;
    std::string name;
    fileio::UniqueFd out = m_entry.createFile("R-", ".CAC", name);
    if (!out)
        return;
    std::vector<std::uint64_t> offsets;
    offsets.reserve(m.topics.size());
    std::string bytes;
    std::uint64_t at = 0;
    for (const SmartManifest::Topic& t : m.topics) {
        // Offsets are collected aside because m.topics must keep the old ones until the copy is
        // complete. For lengths 100, none and 50 the list is 0, 100, 100 and the new file has 150
        // bytes.
        offsets.push_back(at);
        if (!t.hasRtf)
            continue;
        bytes.resize(t.length);
        if (!fileio::readAllAt(state.cacheFile(), bytes.data(), bytes.size(),
                               static_cast<std::int64_t>(t.offset)) ||
            !fileio::writeAll(out.get(), bytes.data(), bytes.size())) {
            m_entry.remove(name);
            return;
        }
        at += t.length;
    }
    if (!out.close()) {
        m_entry.remove(name);
        return;
    }
    // Reached only after the new file was closed without error, so every earlier return leaves `m`
    // describing the old file. The state itself goes on reading the old file through its open
    // descriptor, even once its name is removed.
    for (std::size_t i = 0; i < m.topics.size(); ++i)
        m.topics[i].offset = m.topics[i].hasRtf ? offsets[i] : 0;
    m.dataFile = name;
}

// What no index names any more: files of earlier builds, and whatever a
// killed build left under a fresh name.
void SmartCache::removeAllBut(const std::vector<std::string>& keep) const {
    for (const std::string& name : m_entry.names())
        if (std::find(keep.begin(), keep.end(), name) == keep.end())
            m_entry.remove(name);
}

} // namespace topicraft::helpgen
