#include "core/publish/siteoutput.h"

#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/runbeside.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace topicraft::publish {

namespace fs = std::filesystem;

namespace {

std::int64_t modifiedNs(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

constexpr std::string_view kHtmlKind = "HTML";
// A thread is worth starting only for renames enough to wait on.
constexpr std::size_t kRenamesPerHelper = 64;

// The file under `target` is the one `file` records as written: nobody has
// changed or replaced it since.
bool stillWritten(const fs::path& target, const PublishManifest::File& file) {
    struct stat st {};
    return ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_ino) == file.inode &&
           static_cast<std::uint64_t>(st.st_size) == file.size && modifiedNs(st) == file.modifiedNs;
}

} // namespace

SiteOutput::~SiteOutput() {
    abandon();
}

bool SiteOutput::open(const fs::path& dir) {
    m_dir = dir;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        std::error_code ec;
        if (errno != ENOENT || !fs::create_directories(dir, ec)) {
            messages().error(msg::PublishCantCreateDirectory, dir.string(),
                             ec ? ec.message() : std::string(std::strerror(errno)));
            return false;
        }
        if (::lstat(dir.c_str(), &st) != 0) {
            messages().error(msg::PublishCantCreateDirectory, dir.string(), std::strerror(errno));
            return false;
        }
    }
    if (S_ISLNK(st.st_mode)) {
        messages().error(msg::PublishOutputIsLink, dir.string());
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        messages().error(msg::PublishOutputNotDirectory, dir.string());
        return false;
    }
    m_dirFd =
        fileio::UniqueFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!m_dirFd || !sameDirectory()) {
        messages().error(msg::PublishOutputIsLink, dir.string());
        return false;
    }
    // The directory opened is the one the record describes, whatever name
    // it was reached by.
    struct stat opened {};
    if (::fstat(m_dirFd.get(), &opened) != 0) {
        messages().error(msg::PublishCantCreateDirectory, dir.string(), std::strerror(errno));
        return false;
    }
    m_manifest.outputIdentity = std::to_string(opened.st_dev) + ":" + std::to_string(opened.st_ino);
    return true;
}

// The name still names the directory opened: no link and no other
// directory has been put in its place since.
bool SiteOutput::sameDirectory() const {
    struct stat named {
    }, opened{};
    return ::lstat(m_dir.c_str(), &named) == 0 && S_ISDIR(named.st_mode) &&
           ::fstat(m_dirFd.get(), &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

void SiteOutput::setPrevious(std::optional<PublishManifest> previous) {
    if (previous && previous->outputIdentity != m_manifest.outputIdentity)
        previous.reset();
    m_previous = std::move(previous);
    m_previousByName.clear();
    if (m_previous)
        for (std::size_t i = 0; i < m_previous->files.size(); ++i)
            m_previousByName.emplace(m_previous->files[i].name, i);
}

bool SiteOutput::unchanged(const std::string& name, const helpgen::Digest& digest,
                           PublishManifest::File& file) const {
    const auto found = m_previousByName.find(name);
    if (!m_previous || found == m_previousByName.end())
        return false;
    const PublishManifest::File& old = m_previous->files[found->second];
    // A file changed or replaced since is not what the digest says.
    if (!(old.bytes == digest) || !stillWritten(m_dir / name, old))
        return false;
    file = old;
    return true;
}

bool SiteOutput::writeFailed(const fs::path& target) {
    messages().error(msg::CantWriteFile, std::string(kHtmlKind), fullName(target));
    return false;
}

bool SiteOutput::put(const std::string& name, std::string_view bytes) {
    fs::path failed;
    return putQuietly(name, bytes, failed) || writeFailed(failed);
}

bool SiteOutput::putQuietly(const std::string& name, std::string_view bytes, fs::path& failed) {
    const helpgen::Digest digest = helpgen::Digest::of(bytes);
    PublishManifest::File file;
    if (unchanged(name, digest, file)) {
        m_manifest.files.push_back(std::move(file));
        ++m_unchanged;
        return true;
    }
    const fs::path target = m_dir / name;
    bool exists = false;
    if (!fileio::generatedFileReplaceable(target, exists)) {
        failed = target;
        return false;
    }
    // The plain new name first: a unique variant is wanted only where a
    // killed publishing left its new file behind, and looking for one first
    // costs more than writing a small page.
    fs::path temp = m_dir / ("." + name + ".new");
    fileio::UniqueFd fd = fileio::createExclusive(temp, O_WRONLY, 0644);
    if (!fd && errno == EEXIST)
        fd = fileio::createBeside(fs::path(temp), {}, O_WRONLY, 0644, temp);
    if (!fd) {
        failed = target;
        return false;
    }
    m_pending.push_back({temp, target});
    if (exists)
        fileio::copyOwnership(fd.get(), target);
    struct stat st {};
    if (!fileio::writeAll(fd.get(), bytes.data(), bytes.size()) || ::fstat(fd.get(), &st) != 0) {
        failed = target;
        return false;
    }
    file.name = name;
    file.bytes = digest;
    file.inode = static_cast<std::uint64_t>(st.st_ino);
    file.size = static_cast<std::uint64_t>(st.st_size);
    file.modifiedNs = modifiedNs(st);
    m_manifest.files.push_back(std::move(file));
    return true;
}

std::vector<fs::path> SiteOutput::targets() const {
    std::vector<fs::path> out;
    out.reserve(m_manifest.files.size());
    for (const PublishManifest::File& f : m_manifest.files)
        out.push_back(m_dir / f.name);
    return out;
}

bool SiteOutput::commit() {
    // The pages are not synced one by one, as the smart build's cache files
    // are not: a site is made again from its folder, a kill leaves what was
    // written in the page cache, and a page that a power loss cut short no
    // longer has the size the record gives it, so the next publishing
    // writes it anew. What a rename makes visible is always a whole file.
    if (!sameDirectory()) {
        abandon();
        messages().error(msg::PublishOutputIsLink, m_dir.string());
        return false;
    }
    fs::path failed;
    if (!renameAll(failed)) {
        abandon();
        fileio::syncDirectory(m_dir);
        return writeFailed(failed);
    }
    m_pending.clear();
    removeStale();
    fileio::syncDirectory(m_dir);
    return true;
}

// Replacing a file waits on the disk for most of its time (the new file's
// data goes out, the old one's blocks are freed), and each rename holds the
// directory only for a part of it: a few renames at once overlap the waits.
// After a failure no further rename starts; the ones made stay, and the
// pending list keeps only the new files not renamed.
bool SiteOutput::renameAll(fs::path& failedTarget) {
    constexpr std::size_t kRenamers = 4;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const std::size_t n = m_pending.size();
    std::vector<char> renamed(n, 0);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failed{kNone};
    auto work = [&] {
        while (failed.load(std::memory_order_relaxed) == kNone) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= n)
                return;
            if (fileio::renameFile(m_pending[i].temp, m_pending[i].target)) {
                renamed[i] = 1;
                continue;
            }
            std::size_t none = kNone;
            failed.compare_exchange_strong(none, i);
        }
    };
    {
        std::vector<std::future<void>> helpers;
        for (std::size_t k = 1; k < kRenamers && k * kRenamesPerHelper < n; ++k)
            helpers.push_back(runBeside(work));
        work();
    } // the helpers have ended here
    const std::size_t failure = failed.load();
    if (failure != kNone)
        failedTarget = m_pending[failure].target;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (renamed[i])
            ++m_written;
        else
            m_pending[kept++] = std::move(m_pending[i]);
    }
    m_pending.resize(kept);
    return failure == kNone;
}

void SiteOutput::removeStale() {
    if (!m_previous)
        return;
    std::unordered_set<std::string_view> current;
    for (const PublishManifest::File& f : m_manifest.files)
        current.insert(f.name);
    for (const PublishManifest::File& old : m_previous->files) {
        if (current.count(old.name))
            continue;
        const fs::path target = m_dir / old.name;
        if (stillWritten(target, old))
            fileio::removeFile(target);
    }
}

void SiteOutput::abandon() {
    for (const Pending& p : m_pending)
        fileio::removeFile(p.temp);
    m_pending.clear();
}

} // namespace topicraft::publish
