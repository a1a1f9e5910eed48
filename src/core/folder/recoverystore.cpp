/*
 * Keeps recovery entries as files of one private directory, with each operation on entries giving
 * up early when that directory did not open. Writing goes through a temporary, a rename and a
 * directory sync. On a later run, open clears the temporaries of dead processes, and leftBehind
 * picks the entries whose owner is gone, reads them and sets the damaged ones aside. The defect
 * reported by read steers that last step: None together with no entry means the file could not be
 * opened or examined, not that it is damaged.
 */
#include "core/folder/recoverystore.h"

#include "core/base/fileio.h"
#include "core/base/ownedtemporary.h"
#include "core/settings/configdirectory.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

std::filesystem::path RecoveryStore::defaultPath() {
    return settings::ConfigDirectory::path() / std::string(kDirectoryName);
}

RecoveryStore RecoveryStore::open(const std::filesystem::path& dir, Problem& problem) {
    RecoveryStore store;
    store.m_dir = fileio::PrivateDirectory::open(dir, problem);
    if (store.m_dir)
        fileio::removeDeadTemporaries(store.m_dir.path());
    return store;
}

// The random part keeps apart the entries of one process, which all carry the same owner tag.
std::string RecoveryStore::newEntryName() {
    return fileio::PrivateDirectory::randomPart() + "." + fileio::ownerTag() + std::string(kSuffix);
}

// A temporary fails on its leading dot, and a set-aside "x.QXR.damaged" fails on its ending, so
// neither is offered again as an entry.
bool RecoveryStore::isEntryName(std::string_view name) {
    return !name.starts_with('.') && name.ends_with(kSuffix) && !fileio::ownerTagOf(name).empty();
}

bool RecoveryStore::write(const std::string& name, const RecoveryEntry& entry) const {
    if (!m_dir || !isEntryName(name) || !entry.valid())
        return false;
    // The temporary carries this process's tag in the shape that
    // removeDeadTemporaries knows, so a kill before the rename leaves
    // nothing that outlives the next start.
    std::string temp;
    if (!m_dir.writeNewFile("." + name + "." + fileio::ownerTag() + ".", ".new", entry.toBytes(),
                            temp, true))
        return false;
    if (!m_dir.rename(temp, name)) {
        m_dir.remove(temp);
        return false;
    }
    return m_dir.sync();
}

void RecoveryStore::remove(const std::string& name) const {
    if (!m_dir || !isEntryName(name))
        return;
    m_dir.remove(name);
    m_dir.sync();
}

std::optional<RecoveryEntry> RecoveryStore::read(const std::string& name,
                                                 RecoveryEntry::Defect* defect) const {
    if (defect)
        *defect = RecoveryEntry::Defect::None;
    // O_NONBLOCK keeps the open from hanging should the name belong to a FIFO with no writer.
    fileio::UniqueFd fd = m_dir ? m_dir.openFile(name, O_RDONLY | O_NONBLOCK) : fileio::UniqueFd{};
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return std::nullopt;
    // A size no entry can have is damage; reading it would only cost memory.
    if (static_cast<std::uint64_t>(st.st_size) > RecoveryEntry::kMaxSize) {
        if (defect)
            *defect = RecoveryEntry::Defect::Length;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    // The size was taken beforehand, so a file that shrinks in between ends up here as Short.
    if (!fileio::readAllAt(fd.get(), bytes.data(), bytes.size(), 0)) {
        if (defect)
            *defect = RecoveryEntry::Defect::Short;
        return std::nullopt;
    }
    return RecoveryEntry::fromBytes(bytes, defect);
}

std::vector<RecoveryStore::Listed> RecoveryStore::leftBehind(std::vector<Damaged>& damaged) const {
    std::vector<Listed> out;
    damaged.clear();
    if (!m_dir)
        return out;
    for (const std::string& name : m_dir.names()) {
        if (!isEntryName(name))
            continue;
        // This descriptor serves only to get the modification time that ownerGone takes along with
        // the tag; read opens the name again for the contents.
        fileio::UniqueFd fd = m_dir.openFile(name, O_RDONLY | O_NONBLOCK);
        struct stat st {};
        // A link, a foreign file or anything but a regular file is no entry
        // of ours: it is neither read nor touched.
        if (!fd || ::fstat(fd.get(), &st) != 0 ||
            !fileio::ownerGone(fileio::ownerTagOf(name), st.st_mtim.tv_sec))
            continue;
        RecoveryEntry::Defect defect{};
        if (std::optional<RecoveryEntry> entry = read(name, &defect)) {
            out.push_back({name, std::move(*entry)});
            continue;
        }
        if (defect == RecoveryEntry::Defect::None)
            continue; // unreadable now; tried again next time
        Damaged d{name, name + std::string(kDamagedSuffix), defect};
        // An empty setAsideAs tells the caller that the rename failed.
        if (!m_dir.rename(name, d.setAsideAs))
            d.setAsideAs.clear();
        damaged.push_back(std::move(d));
    }
    // One sync after the loop covers all its renames.
    if (!damaged.empty())
        m_dir.sync();
    // Times are whole seconds, so ties are possible; the stable sort leaves those in the order the
    // directory listed them.
    std::stable_sort(out.begin(), out.end(), [](const Listed& a, const Listed& b) {
        return a.entry.savedAt < b.entry.savedAt;
    });
    return out;
}

} // namespace topicraft::folder
