/*
 * Moves whole files between disk and memory for the editors, reporting each refusal through the
 * message service and returning false. read checks type and size on the open descriptor, collects
 * the bytes in a local string and hands them over only when all went well. write makes its
 * read-only checks before anything is replaced, then leaves the replacement and the backup to
 * fileio::replaceFile.
 */
#include "core/editing/textfile.h"

#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/editing/edittext.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::editing {

namespace fs = std::filesystem;

bool TextFile::read(const fs::path& path, std::string& out, bool stopAtCtrlZ) {
    out.clear();
    return guardMemory([&] {
        const std::string kind(StringTable::text(msg::TextFileKind));
        fileio::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat st {};
        // A directory opens for reading on Linux but is no file to edit.
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            messages().error(msg::CantOpenFile, kind, displayName(path));
            return false;
        }
        // The largest file accepted has 32766 bytes, one below the limit.
        if (st.st_size >= static_cast<off_t>(EditText::kTextLimit)) {
            messages().error(msg::FileTooLarge, displayName(path));
            return false;
        }
        // One byte more than the limit allows tells a file that grew since.
        std::string bytes(EditText::kTextLimit, '\0');
        std::size_t got = 0;
        // A read may deliver less than asked for, so the loop goes on until end of file or a full
        // buffer; a call interrupted by a signal is repeated.
        while (got < bytes.size()) {
            ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                messages().error(msg::CantReadFile, kind, displayName(path));
                return false;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (got >= EditText::kTextLimit) {
            messages().error(msg::FileTooLarge, displayName(path));
            return false;
        }
        bytes.resize(got);
        // The size checks come before this cut, so a file too large is refused even when its
        // Ctrl+Z stands early. The Ctrl+Z itself is dropped too.
        if (stopAtCtrlZ) {
            const std::size_t eof = bytes.find(kEndOfFile);
            if (eof != std::string::npos)
                bytes.resize(eof);
        }
        out = std::move(bytes);
        return true;
    });
}

bool TextFile::write(const fs::path& path, std::string_view bytes, bool keepBackup) {
    // Through a link the file it names is replaced and gets the backup beside it.
    const fs::path real = fileio::resolveLinks(path);
    if (fileio::isReadOnlyFile(real)) {
        messages().error(msg::FileReadOnly, displayName(path));
        return false;
    }
    const fs::path backup = keepBackup ? backupName(real) : fs::path();
    // An empty backup path means none is wanted.
    if (!backup.empty() && fileio::isReadOnlyFile(backup) && !fileio::sameFile(backup, real)) {
        messages().error(msg::BackupReadOnly, displayName(backup));
        return false;
    }
    if (!fileio::replaceFile(real, bytes, backup)) {
        messages().error(msg::UnableToWriteFile, displayName(path));
        return false;
    }
    return true;
}

// Only the last extension is replaced: "a.b.txt" gives "a.b.BAK", and "notes" gives "notes.BAK".
fs::path TextFile::backupName(const fs::path& path) {
    return fs::path(path).replace_extension("BAK");
}

} // namespace topicraft::editing
