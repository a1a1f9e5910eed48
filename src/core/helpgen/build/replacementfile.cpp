#include "core/helpgen/build/replacementfile.h"

#include "core/base/backgroundclose.h"
#include "core/base/fileio.h"
#include "core/base/ownedtemporary.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::helpgen {

ReplacementFile::ReplacementFile(std::filesystem::path target) : m_target(std::move(target)) {}

ReplacementFile::~ReplacementFile() {
    abandon();
    fileio::closeInBackground(std::move(m_replaced));
}

void ReplacementFile::abandon() {
    m_sink.reset();
    m_fd.reset();
    if (!m_temp.empty())
        fileio::removeFile(m_temp);
    m_temp.clear();
}

void ReplacementFile::recycleThrough(int dir, std::string name) {
    m_keepDir = dir;
    m_keepName = std::move(name);
}

// The kept file under the new file's name, open for writing; nothing (and
// no name of it left there) when there is none to write over.
fileio::UniqueFd ReplacementFile::takeKept(const std::filesystem::path& temp) {
    if (m_keepDir < 0 ||
        ::renameat2(m_keepDir, m_keepName.c_str(), AT_FDCWD, temp.c_str(), RENAME_NOREPLACE) != 0)
        return {};
    fileio::UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    // A second name would be another file's: the output's own, when a build
    // ended between keeping it and replacing it.
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_nlink != 1) {
        fd.reset();
        ::unlink(temp.c_str());
        return {};
    }
    return fd;
}

// The file about to be replaced gets its second name under m_keepName, so
// that the rename does not free it.
void ReplacementFile::keepReplaced() {
    struct stat st {};
    if (m_keepDir < 0 || ::lstat(m_target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || st.st_nlink != 1)
        return;
    m_kept = ::linkat(AT_FDCWD, m_target.c_str(), m_keepDir, m_keepName.c_str(), 0) == 0;
}

bool ReplacementFile::create() {
    abandon();
    bool exists = false;
    if (!fileio::generatedFileReplaceable(m_target, exists))
        return false;
    const std::filesystem::path dir = fileio::directoryOf(m_target);
    // What killed builds left here goes before this build adds its own.
    fileio::removeDeadTemporaries(dir);
    const std::filesystem::path temp =
        dir / ("." + m_target.filename().string() + "." + fileio::ownerTag() + ".new");
    m_fd = takeKept(temp);
    m_recycled = static_cast<bool>(m_fd);
    if (m_recycled)
        m_temp = temp;
    else
        m_fd = fileio::createBeside(temp, m_target, O_WRONLY, 0600, m_temp);
    if (!m_fd) {
        m_temp.clear();
        return false;
    }
    if (exists) {
        fileio::copyOwnership(m_fd.get(), m_target);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd.get(), 0666 & ~mask);
    }
    m_sink = std::make_unique<FdByteSink>(m_fd.get());
    m_sink->writeBackEvery(fileio::kWritebackChunk);
    return true;
}

bool ReplacementFile::finish() {
    return m_sink && m_sink->flushToDisk();
}

bool ReplacementFile::commit() {
    if (!m_sink)
        return false;
    bool ok = m_sink->flush();
    if (ok && m_recycled) {
        // What the kept file held beyond the new bytes goes.
        const off_t end = ::lseek(m_fd.get(), 0, SEEK_CUR);
        ok = end >= 0 && ::ftruncate(m_fd.get(), end) == 0;
    }
    ok = ok && fileio::syncFile(m_fd.get());
    m_sink.reset();
    ok = m_fd.close() && ok;
    if (ok)
        keepReplaced();
    if (!ok || !fileio::renameIntoPlace(m_temp, m_target, &m_replaced)) {
        // The target stands as it was, under its own name only.
        if (m_kept)
            ::unlinkat(m_keepDir, m_keepName.c_str(), 0);
        m_kept = false;
        abandon();
        return false;
    }
    m_temp.clear();
    return true;
}

} // namespace topicraft::helpgen
