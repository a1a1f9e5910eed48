// The save sequence: a complete new file under a temporary name beside the
// target, synced, then put in place by one rename, so that the folder's name
// always holds a complete folder — the old one or the new one — whatever
// happens, a kill or a power loss included. The backup is a second name for
// the old file, made before the rename, so there is no moment without a
// file under the folder's name. The folder file stays locked throughout: the
// new file is locked before it replaces the old one.
#include "core/base/ansi.h"
#include "core/base/backgroundclose.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/littleendian.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/ownedtemporary.h"
#include "core/base/stringring.h"
#include "core/base/termination.h"
#include "core/folder/desktoprecorder.h"
#include "core/folder/folder.h"
#include "core/folder/folderwriter.h"
#include "core/folder/idesktopfile.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/readaheadsource.h"
#include "core/folder/textspool.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kSaveCounterWrap = 32000;

// Removes the temporary file on every way out of a save but the one that
// installs it.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (!m_path.empty())
            fileio::removeFile(m_path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    void keep() { m_path.clear(); }

private:
    fs::path m_path;
};

mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

fs::path Folder::temporaryName(const fs::path& target) {
    return fs::path(target).replace_extension("$QX");
}

fs::path Folder::backupName(const fs::path& target) {
    return fs::path(target).replace_extension("QBK");
}

fs::path Folder::finalName(const fs::path& target) {
    fs::path ext = target.extension();
    return temporaryName(target).replace_extension(ext.empty() ? fs::path("qxn") : ext);
}

void Folder::updateWindowRectInHeader() {
    std::optional<Rect16> current = m_host->windowRect();
    if (!current)
        return;
    Rect16 stored = m_header.rect(FolderHeader::WindowRect);
    bool restores = m_header.restoreDesktop() != 0;
    if ((stored.recorded() && *current != stored) || (!stored.recorded() && restores)) {
        m_header.setRect(FolderHeader::WindowRect, *current);
        m_desktopChanged = true;
    }
}

bool Folder::storeModifiedEditors() {
    for (ITopicEditor* ed : editors()) {
        if (ed->isModified()) {
            if (!ed->storeText())
                return false;
            m_modified = true;
        }
    }
    return true;
}

bool Folder::storedText(const TopicValue& value, const ReadAheadSource& file,
                        std::string_view& out) const {
    if (value.spooled()) {
        if (!m_spool || !m_spool->mappedText(value, out))
            return false;
    } else {
        // The same check as opening the text makes: the length word before
        // it must be there and match its range.
        const std::int64_t start = value.contentStart();
        const std::int64_t length = value.contentLength();
        if (!value.inFolderFile() || start < 2 || length < 0 || length >= 65536)
            return false;
        const char* at = file.view(start - 2, static_cast<std::size_t>(length) + 2);
        if (!at || getWord(reinterpret_cast<const unsigned char*>(at)) != length)
            return false;
        out = std::string_view(at + 2, static_cast<std::size_t>(length));
    }
    // Stored as the writer stores it; anything else is normalised first.
    return out.empty() || out.back() == '\n';
}

bool Folder::write(ByteSink& sink, std::vector<Placement>* placed) {
    std::string content;
    content.reserve(kMaxContentLength + 2);
    const std::vector<QzAssociation*> topics = m_index.listAndNumberTopics();
    // The entries lie in the order the topics were made, the list in name
    // order: once they outgrow the caches, each costs a trip to memory. The
    // entry some rows ahead is fetched while this one is looked at.
    constexpr std::size_t kEntryAhead = 16;
    // `bytes` from the start of the entry: its name alone, or all of it.
    auto fetchAhead = [&topics](std::size_t row, std::size_t bytes) {
        if (row + kEntryAhead < topics.size()) {
            const char* entry = reinterpret_cast<const char*>(topics[row + kEntryAhead]);
            for (std::size_t at = 0; at < bytes; at += 64)
                __builtin_prefetch(entry + at);
            __builtin_prefetch(entry + bytes - 1);
        }
    };
    for (std::size_t row = 0; row < topics.size(); ++row) {
        fetchAhead(row, sizeof(std::string));
        // A name that does not read back would cut the file short there: the
        // reader stops at a zero length and trims blanks.
        const std::string& name = topics[row]->name();
        if (!isStorableTopicName(name)) {
            messages().error(msg::UnstorableTopicName, displayName(), static_cast<int>(row + 1),
                             ansi::toUtf8(name));
            return false;
        }
    }
    if (placed)
        placed->reserve(topics.size());

    // Texts still in the folder file are read through a read-ahead buffer for
    // the time of the write: a file written in list order holds them in the
    // order they are written again.
    const ByteSource* const texts = m_content;
    ReadAheadSource readAhead(*texts);
    m_content = &readAhead;
    struct RestoreContent {
        const ByteSource*& current;
        const ByteSource* saved;
        ~RestoreContent() { current = saved; }
    } restoreContent{m_content, texts};
    // The spool holds its texts in the order they were imported, which need
    // not be the list's: it is mapped for the time of the write.
    struct Unmap {
        TextSpool* spool;
        ~Unmap() {
            if (spool)
                spool->unmap();
        }
    } unmapSpool{m_spool && m_spool->mapForReading() ? m_spool.get() : nullptr};

    FolderWriter writer(sink);
    writer.writeStart(m_saveCounter, m_header);
    // As above, and the text of a nearer one once its entry is at hand.
    constexpr std::size_t kTextAhead = 8;
    for (std::size_t row = 0; row < topics.size(); ++row) {
        QzAssociation* e = topics[row];
        fetchAhead(row, sizeof(QzAssociation));
        if (m_spool && row + kTextAhead < topics.size())
            m_spool->prefetch(topics[row + kTextAhead]->value());
        if (terminationRequested()) {
            messages().error(msg::OperationCanceled);
            return false;
        }
        // A text stored as it is written goes from where it lies straight
        // into the new file; a spooled one otherwise comes from the spool,
        // and where that fails, the topic's reader says why.
        std::string_view text;
        if (!storedText(e->value(), readAhead, text)) {
            if (!e->value().spooled() || !m_spool || !m_spool->readText(e->value(), content)) {
                auto reader = openContent(*e);
                if (!reader || !reader->readAll(content) || reader->readError())
                    return false; // writing the topic without its text would lose it for good
            }
            FolderWriter::normaliseContent(content);
            text = content;
        }
        if (text.size() > kMaxContentLength) {
            messages().error(msg::TopicTooLarge, ansi::toUtf8(e->name()));
            return false;
        }
        std::int64_t start = writer.writeTopic(e->name(), e->value().record(), text);
        if (!writer.ok())
            return false;
        if (placed)
            placed->push_back({&e->value(), start, static_cast<std::int64_t>(text.size())});
    }
    return writer.finish();
}

bool Folder::writeNewFile(const fs::path& target, NewFile& out) {
    // Through a symbolic link the save replaces the file the link names and
    // the link stays; the temporary and backup files lie beside that file.
    const fs::path real = fileio::resolveLinks(target);
    if (fileio::isReadOnlyFile(real)) {
        messages().error(msg::FileReadOnly, topicraft::displayName(target));
        return false;
    }
    const bool own = !m_untitled && fileio::sameFile(real, m_path);
    // A folder file that another program holds open must not be replaced
    // under its hands; its lock is held until the new file stands.
    fileio::UniqueFd targetLock;
    if (!own && fileio::nameExists(real)) {
        targetLock.reset(::open(real.c_str(), O_RDONLY | O_CLOEXEC));
        if (targetLock && !FolderFile::lock(targetLock.get())) {
            messages().error(msg::FolderInUse, topicraft::displayName(target));
            return false;
        }
    }

    fs::path temp;
    // The temporary name tells which process writes it, so that the next
    // save removes what a killed one left and nothing a live one writes.
    fileio::removeDeadTemporaries(fileio::directoryOf(real));
    const fs::path wanted = fs::path(real).replace_extension(fileio::ownerTag() + ".$QX");
    fileio::UniqueFd fd = fileio::createBeside(wanted, real, O_RDWR, 0600, temp);
    if (!fd || !FolderFile::lock(fd.get())) {
        messages().error(msg::CantCreateFile, topicraft::displayName(temp.empty() ? wanted : temp));
        if (fd)
            fileio::removeFile(temp);
        return false;
    }
    TemporaryFile guard(temp);
    // The new file replaces the old one: it keeps the old one's owner, group
    // and access rights, so a folder kept private stays private and its owner
    // keeps it when root saves it.
    if (fileio::nameExists(real))
        fileio::copyOwnership(fd.get(), real);
    else
        ::fchmod(fd.get(), newFileMode());

    updateWindowRectInHeader();

    std::vector<Placement> placed;
    FdByteSink sink(fd.get());
    sink.writeBackEvery(fileio::kWritebackChunk);
    const bool written = write(sink, &placed);
    if (!written || !fileio::syncFile(fd.get())) {
        if (!sink.ok() || written)
            messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                             topicraft::displayName(temp));
        return false;
    }
    if (terminationRequested()) {
        messages().error(msg::OperationCanceled);
        return false;
    }
    if (!installNewFile(real, temp, out))
        return false;
    guard.keep();
    // The texts now lie in the new file; until here a failure left every
    // range pointing into the old one, which is still intact.
    // In list order, as they were written: the entries some rows ahead are
    // fetched as in the write.
    constexpr std::size_t kAhead = 16;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        if (k + kAhead < placed.size())
            __builtin_prefetch(placed[k + kAhead].value, 1);
        const Placement& p = placed[k];
        p.value->setContentRange(p.start, p.start + p.length - 1);
    }
    // Once every text the spool held is in the new file, it goes.
    bool spoolInUse = false;
    m_index.forEach([&spoolInUse](const QzAssociation& e) { spoolInUse |= e.value().spooled(); });
    if (!spoolInUse)
        m_spool.reset();
    out.fd = std::move(fd);
    return true;
}

bool Folder::installNewFile(const fs::path& real, const fs::path& temp, NewFile& out) {
    const fs::path backup = backupName(real);
    const fs::path finalPath = finalName(real);
    const fs::path dir = fileio::directoryOf(real);
    const bool hadTarget = fileio::nameExists(real);

    // The previous backup is freed behind the save, not in its way.
    fileio::UniqueFd previousBackup;
    if (fileio::nameExists(backup)) {
        previousBackup = fileio::holdForRelease(backup);
        if (fileio::isReadOnlyFile(backup) || !fileio::removeFile(backup)) {
            messages().error(msg::BackupReadOnly, topicraft::displayName(backup));
            return false;
        }
    }
    if (hadTarget && !m_header.noBackup() && !fileio::makeBackup(real, backup)) {
        messages().error(msg::CantCreateFile, topicraft::displayName(backup));
        return false;
    }
    // The new file and the backup reach the disk before the new file
    // replaces the old one, the rename after it.
    fileio::syncDirectory(dir);
    if (!fileio::renameFile(temp, finalPath)) {
        // The target was never touched: it still holds the previous save.
        messages().error(msg::CantRenameTemp, topicraft::displayName(temp),
                         topicraft::displayName(real));
        return false;
    }
    // Without an extension the final name is another name: the old file's
    // name goes, as a rename to the backup would have taken it away.
    out.renamed = finalPath != real;
    if (hadTarget && out.renamed)
        fileio::removeFile(real);
    fileio::syncDirectory(dir);
    fileio::closeInBackground(std::move(previousBackup));
    out.path = finalPath;
    return true;
}

bool Folder::saveTo(const fs::path& target, SaveMode mode, NewFile& out) {
    return guardMemory([&] {
        m_converted = false;
        if (mode == SaveMode::IfModified && !m_modified) {
            if (m_desktopChanged && m_desktop)
                m_desktop->write(*this);
            return true;
        }
        if (!writeNewFile(target, out))
            return false;
        if (m_desktop)
            m_desktop->remove(*this);
        m_desktopChanged = false;
        m_modified = false;
        m_saveCounter =
            m_saveCounter >= kSaveCounterWrap ? 0 : static_cast<std::uint16_t>(m_saveCounter + 1);
        return true;
    });
}

bool Folder::save(SaveMode mode) {
    if (m_untitled)
        return false;
    NewFile saved;
    if (!saveTo(m_path, mode, saved))
        return false;
    if (saved.fd) {
        // The new file is locked already; the old one goes only now.
        m_file.adopt(std::move(saved.fd), saved.renamed ? saved.path : m_path);
        if (saved.renamed)
            setPath(saved.path);
    }
    return true;
}

bool Folder::saveCommand() {
    if (m_untitled)
        return saveAsCommand();
    if (!storeModifiedEditors())
        return false;
    return save(SaveMode::IfModified);
}

bool Folder::saveAsCommand() {
    if (!storeModifiedEditors() || !m_prompts)
        return false;
    platform::SaveFileRequest request;
    request.title = stringRing().load(msg::SaveFolderTitle);
    request.filters = {{stringRing().load(msg::FolderFileFilter), "*.QXN"}};
    request.defaultExtension = "QXN";
    request.initial = m_untitled ? fs::path() : m_path;
    std::optional<fs::path> chosen = m_prompts->saveFileName(request);
    if (!chosen || chosen->empty())
        return false;
    return saveAs(*chosen);
}

bool Folder::saveAs(fs::path chosen) {
    if (m_longFileNames && !ansi::endsWithNoCase(chosen.string(), ".QXN")) {
        std::string s = chosen.string();
        if (s.size() > 255)
            s.resize(255);
        chosen = s + ".qxn";
    }
    // The checks look at the file the save will really write.
    const fs::path target = finalName(chosen);
    if (!m_untitled && fileio::sameFile(target, m_path))
        return save(SaveMode::IfModified);
    if (Folder* other = findOpenFolder(target); other && other != this) {
        messages().error(msg::FolderInUse, topicraft::displayName(target));
        return false;
    }
    if (fileio::nameExists(target) &&
        messages().question(stringRing().load(msg::SaveFolderTitle), msg::FolderExistsOverwrite,
                            topicraft::displayName(target)) != platform::ResultYes)
        return false;

    const FolderHeader saved = m_header;
    m_header.setFixedString(FolderHeader::PrintTitle, FolderHeader::kPrintTitleSize, "");
    m_header.setFixedString(FolderHeader::WindowTitle, FolderHeader::kWindowTitleSize, "");
    m_header.setSmartBuild(false);
    updateWindowRectInHeader();

    NewFile written;
    if (!saveTo(target, SaveMode::Always, written)) {
        // Nothing else to undo: the content ranges move only once a new file
        // stands, so every edit is still there for the next attempt.
        m_header = saved;
        return false;
    }
    m_saveCounter = 1;
    if (!m_untitled)
        m_host->folderClosed(m_path, saved.title());
    m_file.adopt(std::move(written.fd), written.path);
    setPath(written.path);
    m_host->folderOpened(m_path);
    return true;
}

bool Folder::canClose() {
    if ((!m_setUp || messages().longOperation()) && !m_forcedClose)
        return false;
    if (!DesktopRecorder::closeAndRecord(*this, m_host->recordAllDesktops()))
        return false;
    auto refuse = [this] {
        DesktopRecorder::stop(*this);
        return false;
    };
    if (m_untitled) {
        if (m_modified) {
            m_host->bringToFront();
            int answer = messages().question(MessageService::programName(), msg::UntitledNotSaved,
                                             displayName());
            if (answer == platform::ResultCancel)
                return refuse();
            if (answer == platform::ResultYes) {
                saveAsCommand();
                if (m_modified)
                    return refuse();
            }
        }
    } else {
        int answer = 0;
        if (m_modified) {
            m_host->bringToFront();
            answer = messages().question(MessageService::programName(), msg::FolderChangedSave,
                                         displayName());
            if (answer == platform::ResultCancel)
                return refuse();
        }
        if (answer != platform::ResultYes && (m_recording || m_desktopChanged) && !m_converted &&
            m_desktop)
            m_desktop->write(*this);
        if (answer == platform::ResultYes && !save(SaveMode::Always))
            return refuse();
        m_host->folderClosed(m_path, m_header.title());
    }
    DesktopRecorder::stop(*this);
    return true;
}

} // namespace topicraft::folder
