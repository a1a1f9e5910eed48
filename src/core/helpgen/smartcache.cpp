/*
 * Carries the analysis and the topic RTF of one help build over to the next, in a directory per
 * folder below the cache root. load() opens that directory, decodes the manifest, digests the
 * folder and, where the digests agree, hands first the analysis and then the topic RTF to the
 * build state. store() relies on what load() left behind, the open entry and the digests, and does
 * nothing without an open entry. Data files are written under fresh names before a new manifest is
 * renamed into place, and files it does not name are removed only after that.
 */
#include "core/helpgen/smartcache.h"

#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/helpbuild.h"
#include "core/helpgen/smartanalysis.h"
#include "core/helpgen/smartbuildstate.h"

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

// Links and ".." are resolved, so a folder reached by two routes gets one text and so one entry.
// Where that fails, the path is only made absolute and tidied as text: /a/x/../b becomes /a/b
// without a look at the disk.
std::string canonicalText(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    if (ec)
        c = fs::absolute(p, ec).lexically_normal();
    return c.string();
}

} // namespace

// A relative value counts as unset: with XDG_CACHE_HOME=cache the root comes from HOME. When
// neither variable serves, the empty path returned makes load() leave at once, and the build runs
// without a cache.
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

void SmartCache::note(int reasonId) const {
    // Names the entry once one is open, else the root.
    noteAbout(m_entry ? m_entry.path() : m_root, reasonId);
}

bool SmartCache::openEntry(const HelpBuild& build) {
    fileio::PrivateDirectory::Problem problem;
    const fileio::PrivateDirectory root = fileio::PrivateDirectory::open(m_root, problem);
    if (!root) {
        noteAbout(m_root, fileio::PrivateDirectory::problemText(problem));
        return false;
    }
    m_folderPath = canonicalText(build.folder().path());
    // The digest turns a path full of slashes into a single directory name that is the same in
    // every build of this folder.
    const std::string name = Digest::of(m_folderPath).hex();
    m_entry = root.subdirectory(name, problem);
    if (!m_entry) {
        noteAbout(m_root / name, fileio::PrivateDirectory::problemText(problem));
        return false;
    }
    return true;
}

void SmartCache::load(const HelpBuild& build, SmartBuildState& state) {
    // The entry is opened last, so nothing is created on disk for other build modes or for a
    // folder that has no file yet.
    if (build.mode() != BuildMode::Help || m_root.empty() || build.folder().untitled() ||
        !openEntry(build))
        return;
    std::string bytes;
    bool exists = false;
    // A manifest that does not exist is the normal first build and gives no message; one that
    // exists but cannot be read or decoded does. Either way the load goes on without m_old, since
    // store() needs the digests made below.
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
    std::future<void> digests;
    try {
        // Until get() below, the thread writes m_identity, m_texts, m_analysis and m_folderState
        // and reads m_old, so this thread may read m_old but must change none of them. If
        // something throws here meanwhile, the future's destructor still waits for the thread,
        // which uses `this` and `build`.
        digests = std::async(std::launch::async, [this, &build] { digestFolder(build); });
    } catch (const std::system_error&) {
        digestFolder(build);
    }
    const bool hasAnalysis = m_old && !m_old->analysisFile.empty();
    KeptFile kept = hasAnalysis ? readAnalysis(build.folder().index()) : KeptFile{};
    // Has to come before m_analysis is read; it also passes on an exception thrown while
    // digesting.
    if (digests.valid())
        digests.get();
    if (hasAnalysis && m_old->analysis == m_analysis) {
        adoptAnalysis(state, std::move(kept));
        if (m_analysisAdopted)
            adoptTopics(state);
    }
    state.setTopicCacheMaker([files = m_files] {
        std::string name;
        fileio::UniqueFd fd = files->entry.createFile("R-", ".CAC", name);
        // The state later knows its cache file only by descriptor, so the inode is noted with the
        // name for dataFileOf() to find.
        struct stat st {};
        if (fd && ::fstat(fd.get(), &st) == 0)
            files->data.emplace_back(st.st_ino, name);
        return fd;
    });
}

// Needs m_old. It reports nothing itself: `intact` says that the bytes match their recorded
// digest, and adoptAnalysis() gives the message. Intact bytes without a decoded `analysis` are
// still good for use.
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
    // An exclusive create fails on an existing file, so an earlier one has to go first.
    fileio::removeFile(work);
    fileio::UniqueFd fd = fileio::createExclusive(work, O_WRONLY, 0600);
    // The close is checked too, because a failed write may show only there. A half-written file is
    // removed and the state is not marked valid.
    if (!fd || !fileio::writeAll(fd.get(), file.bytes.data(), file.bytes.size()) || !fd.close()) {
        fileio::removeFile(work);
        return;
    }
    state.markValid();
    if (file.analysis)
        state.keepAnalysis(std::move(*file.analysis));
    m_analysisAdopted = true;
    // The analysis digest covers only the special topics' texts, the folder state covers them all.
    // After an edit to an ordinary topic the analysis is still adopted, but the record of the
    // finished RTF is not.
    if (m_old->hasRtfRecord && m_old->folderState == m_folderState)
        state.setRtfRecord({m_old->rtfSize, m_old->rtfModifiedNs});
}

void SmartCache::adoptTopics(SmartBuildState& state) {
    if (m_old->dataFile.empty())
        return;
    fileio::UniqueFd fd = m_entry.openFile(m_old->dataFile, O_RDWR);
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        note(msg::SmartCacheDamaged);
        return;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // Both lists are in list order, and a save that changed texts leaves the
    // names where they were: a topic is looked for at its own place first,
    // and the names are indexed only once one has moved.
    std::unordered_map<std::string_view, const Digest*> texts;
    // With A, B, C recorded and A, X, B, C now, A is found at its own place; B meets X there, so
    // the index is built and finds it. The index keys point into m_texts, which must not change
    // meanwhile.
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
    std::vector<std::pair<std::string, SmartBuildState::CachedRtf>> topics;
    topics.reserve(m_old->topics.size());
    for (std::size_t at = 0; at < m_old->topics.size(); ++at) {
        const SmartManifest::Topic& t = m_old->topics[at];
        // The subtraction cannot wrap, as the offset is checked first, while offset + length
        // could. In a file of 100 bytes, offset 90 with length 20 is skipped because 20 > 10.
        if (!t.hasRtf || t.offset > size || t.length > size - t.offset)
            continue;
        const Digest* now = textNow(at, t.name);
        // A topic that was removed or edited is passed over alone; the RTF of the others is still
        // used.
        if (!now || *now != t.text)
            continue;
        topics.push_back(
            {t.name,
             {static_cast<std::int64_t>(t.offset), static_cast<std::size_t>(t.length), t.rtf}});
    }
    m_files->data.emplace_back(st.st_ino, m_old->dataFile);
    state.adoptTopicCache(std::move(fd), st.st_size, std::move(topics));
}

// Finds the name by inode. Without one, store() writes a manifest that names no data file and no
// topic RTF.
std::optional<std::string> SmartCache::dataFileOf(const SmartBuildState& state) const {
    struct stat st {};
    if (state.cacheFile() < 0 || ::fstat(state.cacheFile(), &st) != 0)
        return std::nullopt;
    for (const auto& [inode, name] : m_files->data)
        if (inode == st.st_ino)
            return name;
    return std::nullopt;
}

// A false return before the rename leaves the old manifest, and the files it names, as they were.
bool SmartCache::store(const HelpBuild& build, const SmartBuildState& state) {
    if (!m_entry || !state.valid() || build.mode() != BuildMode::Help)
        return false;
    std::string sym;
    if (!fileio::readWholeFile(state.smartInfoPath(), sym))
        return false;
    SmartManifest m;
    m.folderPath = m_folderPath;
    m.identity = m_identity;
    m.analysis = m_analysis;
    m.analysisFileDigest = Digest::of(sym);
    // An adopted analysis implies m_old. If the build left the file unchanged, the new manifest
    // names the old file and nothing is copied.
    if (m_analysisAdopted && m_old->analysisFileDigest == m.analysisFileDigest)
        m.analysisFile = m_old->analysisFile;
    else if (!m_entry.writeNewFile("A-", ".SYM", sym, m.analysisFile))
        return false;

    const std::optional<std::string> data = dataFileOf(state);
    m.topics.reserve(m_texts.size());
    for (const auto& [name, digest] : m_texts) {
        SmartManifest::Topic& t = m.topics.emplace_back();
        t.name = name;
        t.text = digest;
        // A topic without RTF is still listed with its text digest, which the next load can take
        // over instead of reading the text again.
        if (!data)
            continue;
        if (const auto rtf = state.findTopicRtf(name)) {
            t.hasRtf = true;
            t.offset = static_cast<std::uint64_t>(rtf->offset);
            t.length = rtf->length;
            t.rtf = rtf->digest;
        }
    }
    if (data) {
        m.dataFile = *data;
        // May change the data file's name and the offsets, so it has to run before the manifest is
        // encoded.
        compact(state, m);
    }
    if (const auto& rtf = state.rtfRecord()) {
        m.hasRtfRecord = true;
        m.rtfSize = rtf->size;
        m.rtfModifiedNs = rtf->modifiedNs;
        m.folderState = m_folderState;
    }

    std::string temp;
    if (!m_entry.writeNewFile("M-", ".tmp", encodeSmartManifest(m), temp))
        return false;
    // This is the moment the new manifest takes over. A build killed earlier leaves the old one in
    // force, which is why the files it names may be removed only afterwards.
    if (!m_entry.rename(temp, kManifestName)) {
        m_entry.remove(temp);
        return false;
    }
    removeAllBut({std::string(kManifestName), m.analysisFile, m.dataFile});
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
    // With 100 bytes in the file, 40 used ones lead to a new file (80 < 100) and 50 do not. An
    // empty file is left alone as well.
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
        // Pushed for topics without RTF too, so that offsets and topics share their index: lengths
        // 10, none, 5 give 0, 10, 10.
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
    // `m` is touched only now that the new file is complete; on every earlier return it still
    // describes the old one.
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
