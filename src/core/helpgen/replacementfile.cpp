/*
 * Streams bytes through a sink into a temporary file beside the target and swaps it in by a
 * rename. create() sets up the descriptor, the temporary's name and the sink; commit() takes them
 * down again in a fixed order. A non-empty m_temp marks a file that abandon() must still remove,
 * so a successful commit clears it.
 */
#include "core/helpgen/replacementfile.h"

#include "core/base/backgroundclose.h"
#include "core/base/fileio.h"
#include "core/base/ownedtemporary.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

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

bool ReplacementFile::create() {
    abandon();
    bool exists = false;
    if (!fileio::generatedFileReplaceable(m_target, exists))
        return false;
    const std::filesystem::path dir = fileio::directoryOf(m_target);
    // What killed builds left here goes before this build adds its own.
    fileio::removeDeadTemporaries(dir);
    m_fd = fileio::createBeside(
        dir / ("." + m_target.filename().string() + "." + fileio::ownerTag() + ".new"), m_target,
        O_WRONLY, 0600, m_temp);
    if (!m_fd) {
        // No file was made, so abandon() must not find a name to remove.
        m_temp.clear();
        return false;
    }
    if (exists) {
        fileio::copyOwnership(m_fd.get(), m_target);
    } else {
        // The mask can be read only by setting it, hence the second call; a mask of 022 turns 0666
        // into 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd.get(), 0666 & ~mask);
    }
    m_sink = std::make_unique<FdByteSink>(m_fd.get());
    m_sink->writeBackEvery(fileio::kWritebackChunk);
    return true;
}

bool ReplacementFile::commit() {
    if (!m_sink)
        return false;
    bool ok = m_sink->flush() && fileio::syncFile(m_fd.get());
    m_sink.reset();
    // close() stands first so that the descriptor is closed even when the flush or sync failed.
    ok = m_fd.close() && ok;
    if (!ok || !fileio::renameIntoPlace(m_temp, m_target, &m_replaced)) {
        abandon();
        return false;
    }
    m_temp.clear();
    return true;
}

} // namespace topicraft::helpgen
