// The save sequence: a complete new file under a temporary name beside the
// target, then the old file becomes the backup and the new one the target.
// The folder is never written in place.
#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/folderwriter.h"
#include "core/folder/idesktopfile.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

namespace {

constexpr std::uint16_t kSaveCounterWrap = 32000;

bool pathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

void removeQuietly(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

} // namespace

std::filesystem::path Folder::temporaryName(const std::filesystem::path& target) {
    return std::filesystem::path(target).replace_extension("$QX");
}

std::filesystem::path Folder::backupName(const std::filesystem::path& target) {
    return std::filesystem::path(target).replace_extension("QBK");
}

std::filesystem::path Folder::finalName(const std::filesystem::path& target) {
    std::filesystem::path ext = target.extension();
    return temporaryName(target).replace_extension(ext.empty() ? std::filesystem::path("qxn")
                                                               : ext);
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

bool Folder::reopenOwnFile() {
    if (m_untitled || m_file.isOpen())
        return true;
    if (m_file.open(m_path))
        return true;
    messages().error(msg::CantOpenFileNamed, stringRing().load(msg::FolderFileKind),
                     fullName(m_path));
    return false;
}

bool Folder::writeNewFile(const std::filesystem::path& target) {
    if (isReadOnlyFile(target)) {
        messages().error(msg::FileReadOnly, topicraft::displayName(target));
        return false;
    }
    const std::filesystem::path temp = temporaryName(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        messages().error(msg::CantCreateFile, topicraft::displayName(temp));
        return false;
    }
    auto abandon = [&] {
        ::close(fd);
        removeQuietly(temp);
    };
    // The new file replaces the old one: it keeps the old one's access rights,
    // so a folder kept private stays private.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 0777);

    updateWindowRectInHeader();

    std::string content;
    struct Placed {
        TopicValue* value;
        std::int64_t start;
        std::int64_t length;
    };
    std::vector<Placed> placed;
    try {
        content.reserve(kMaxContentLength + 2);
        placed.reserve(m_index.count());
    } catch (const std::bad_alloc&) {
        abandon();
        messages().error(msg::MemoryShortage);
        return false;
    }
    std::vector<QzAssociation*> topics = m_index.listTopics();
    if (m_index.memoryError()) {
        abandon();
        return false;
    }

    FolderWriter writer(fd);
    writer.writeStart(m_saveCounter, m_header);
    for (QzAssociation* e : topics) {
        auto reader = openContent(*e);
        if (!reader || !reader->readAll(content) || reader->readError()) {
            // Writing the topic without its text would lose it for good.
            abandon();
            return false;
        }
        FolderWriter::normaliseContent(content);
        if (content.size() > kMaxContentLength) {
            abandon();
            messages().error(msg::TopicTooLarge, ansi::toUtf8(e->name()));
            return false;
        }
        std::int64_t start = writer.writeTopic(e->name(), e->value().record(), content);
        placed.push_back({&e->value(), start, static_cast<std::int64_t>(content.size())});
        if (!writer.ok())
            break;
    }
    if (!writer.finish()) {
        abandon();
        messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                         topicraft::displayName(temp));
        return false;
    }
    if (::close(fd) != 0) {
        removeQuietly(temp);
        messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                         topicraft::displayName(temp));
        return false;
    }

    const bool own = !m_untitled && samePath(target, m_path);
    if (own)
        m_file.close();

    const std::filesystem::path backup = backupName(target);
    if (pathExists(backup)) {
        if (isReadOnlyFile(backup)) {
            messages().error(msg::BackupReadOnly, topicraft::displayName(backup));
            if (own)
                reopenOwnFile();
            removeQuietly(temp);
            return false;
        }
        removeQuietly(backup);
    }
    const bool hadTarget = pathExists(target);
    auto renameFailed = [&] {
        if (own)
            reopenOwnFile();
        removeQuietly(temp);
        messages().error(msg::CantRenameTemp, topicraft::displayName(temp),
                         topicraft::displayName(target));
        return false;
    };
    if (hadTarget && std::rename(target.c_str(), backup.c_str()) != 0)
        return renameFailed();
    const std::filesystem::path finalPath = finalName(target);
    if (std::rename(temp.c_str(), finalPath.c_str()) != 0) {
        // The previous save comes back under its own name.
        if (hadTarget)
            std::rename(backup.c_str(), target.c_str());
        return renameFailed();
    }
    // The backup goes only once the new file stands: until then it is the
    // one copy of the previous save.
    if (m_header.noBackup())
        removeQuietly(backup);

    // The texts now lie in the new file; until here a failure left every
    // range pointing into the old one, which is still intact.
    for (const Placed& p : placed)
        p.value->setContentRange(p.start, p.start + p.length - 1);

    if (own) {
        if (!samePath(finalPath, m_path)) {
            if (m_folders && m_folders->find(m_path.string()) == this)
                m_folders->remove(m_path.string());
            m_path = fullName(finalPath);
            if (m_folders)
                m_folders->add(m_path.string(), this);
        }
        reopenOwnFile();
    }
    return true;
}

bool Folder::save(const std::filesystem::path& target, bool explicitSave) {
    m_converted = false;
    if (explicitSave && !m_modified) {
        if (m_desktopChanged && m_desktop)
            m_desktop->write(*this);
        return true;
    }
    if (!writeNewFile(target))
        return false;
    if (m_desktop)
        m_desktop->remove(*this);
    m_desktopChanged = false;
    m_modified = false;
    m_saveCounter =
        m_saveCounter >= kSaveCounterWrap ? 0 : static_cast<std::uint16_t>(m_saveCounter + 1);
    return true;
}

bool Folder::saveCommand() {
    if (m_untitled)
        return saveAsCommand();
    if (!storeModifiedEditors())
        return false;
    return save(m_path, true);
}

bool Folder::saveAsCommand() {
    if (!storeModifiedEditors() || !m_prompts)
        return false;
    platform::SaveFileRequest request;
    request.title = stringRing().load(msg::SaveFolderTitle);
    request.filters = {{stringRing().load(msg::FolderFileFilter), "*.QXN"}};
    request.defaultExtension = "QXN";
    request.initial = m_untitled ? std::filesystem::path() : m_path;
    std::optional<std::filesystem::path> chosen = m_prompts->saveFileName(request);
    if (!chosen || chosen->empty())
        return false;
    return saveAs(*chosen);
}

bool Folder::saveAs(std::filesystem::path chosen) {
    if (m_longFileNames && !ansi::endsWithNoCase(chosen.string(), ".QXN")) {
        std::string s = chosen.string();
        if (s.size() > 255)
            s.resize(255);
        chosen = s + ".qxn";
    }
    if (!m_untitled && samePath(chosen, m_path))
        return save(m_path, true);
    if (m_folders) {
        Folder* other = m_folders->find(fullName(chosen));
        if (other && other != this) {
            messages().error(msg::FolderInUse, topicraft::displayName(chosen));
            return false;
        }
    }
    if (pathExists(chosen) &&
        messages().question(stringRing().load(msg::SaveFolderTitle), msg::FolderExistsOverwrite,
                            topicraft::displayName(chosen)) != platform::ResultYes)
        return false;

    const FolderHeader saved = m_header;
    m_header.setFixedString(FolderHeader::PrintTitle, FolderHeader::kPrintTitleSize, "");
    m_header.setFixedString(FolderHeader::WindowTitle, FolderHeader::kWindowTitleSize, "");
    m_header.setSmartBuild(false);
    updateWindowRectInHeader();

    if (!save(chosen, false)) {
        m_header = saved;
        // The ranges were left on the own file; re-reading its structure
        // confirms them. An untitled folder has no file: its texts are all in
        // working copies.
        if (!m_untitled && !recoverContentRanges(m_file)) {
            messages().error(msg::CantRestoreReferences);
            m_modified = false;
            m_host->closeWithoutQuestions();
        }
        return false;
    }
    m_saveCounter = 1;
    if (!m_untitled) {
        if (m_folders && m_folders->find(m_path.string()) == this)
            m_folders->remove(m_path.string());
        m_file.close();
        m_host->folderClosed(m_path, m_header.title());
    }
    m_path = fullName(finalName(chosen));
    m_untitled = false;
    if (m_folders)
        m_folders->add(m_path.string(), this);
    reopenOwnFile();
    m_host->folderOpened(m_path);
    return true;
}

bool Folder::canClose() {
    if ((!m_setUp || messages().longOperation()) && !m_forcedClose)
        return false;
    m_recording = m_header.restoreDesktop() != 0 || m_host->recordAllDesktops();
    auto refuse = [this] {
        m_recording = false;
        return false;
    };
    for (ITopicEditor* ed : editors()) {
        if (!ed->agreeToClose())
            return refuse();
        ed->close();
    }
    if (m_recording) {
        for (int row : m_list.selectedRows())
            m_index.setDesktopBits(m_list.at(row)->text(), TopicWindowRecord::SelectedRow);
        int caret = m_list.caretRow();
        if (caret >= 0 && caret < m_list.count())
            m_index.setDesktopBits(m_list.at(caret)->text(), TopicWindowRecord::CaretRow);
        updateWindowRectInHeader();
    }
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
        if (answer == platform::ResultYes && !save(m_path, false))
            return refuse();
        m_host->folderClosed(m_path, m_header.title());
    }
    m_recording = false;
    return true;
}

} // namespace topicraft::folder
