/*
 * Tracks where each topic's text lies: in the folder file, in a spool shared by many topics or in
 * a working copy of its own. Opening sets the path, reads the file and only then enters the folder
 * in the registry. A working copy is filled from what openContent finds, and the topic takes its
 * name once the copy is complete. That name is also the key to the topic's editor.
 */
#include "core/folder/folder.h"

#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/base/textformat.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/textspool.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

namespace {

// Numbers 0 to 9,999,999 fit the seven digits of the N%07lu names.
constexpr std::uint32_t kNumberedWorkingCopies = 10'000'000;

} // namespace

// m_index takes the address of m_list, which is declared before it and so is built first and
// destroyed after it.
Folder::Folder(std::filesystem::path scratchDirectory)
    : m_path(stringRing().load(msg::UntitledName)), m_index(&m_list),
      m_scratch(std::move(scratchDirectory)) {}

Folder::Folder(std::filesystem::path scratchDirectory, NewFolderDefaults defaults)
    : Folder(std::move(scratchDirectory)) {
    std::copy(defaults.begin(), defaults.end(), m_header.bytes().begin());
}

Folder::~Folder() {
    clearTopics();
    // The registry may hold another Folder under this path, whose entry must stay.
    if (m_folders && !m_untitled && m_folders->find(m_path.string()) == this)
        m_folders->remove(m_path.string());
}

void Folder::setPath(const std::filesystem::path& path) {
    // The old entry goes while m_path still holds its key; an untitled folder has none, its m_path
    // being just a title.
    if (m_folders && !m_untitled && m_folders->find(m_path.string()) == this)
        m_folders->remove(m_path.string());
    m_path = fullName(path);
    m_untitled = false;
    if (m_folders)
        m_folders->add(m_path.string(), this);
}

Folder* Folder::findOpenFolder(const std::filesystem::path& path) const {
    if (!m_folders)
        return !m_untitled && fileio::sameFile(path, m_path) ? const_cast<Folder*>(this) : nullptr;
    for (Folder* f : m_folders->all())
        if (!f->untitled() && fileio::sameFile(path, f->path()))
            return f;
    return nullptr;
}

void Folder::clearTopics() {
    // One walk over the entries: only those with rare parts have files to
    // delete (a scratch file, a working copy).
    m_index.forEach([](QzAssociation& e) {
        if (!e.value().extras())
            return;
        e.key().clearScratchFile();
        if (e.value().hasWorkingCopy())
            fileio::removeFile(e.value().workingCopyName());
    });
    fileio::removeFile(m_scratch / "SMARTINF.SYM");
    m_index.clear();
    m_spool.reset();
}

std::string Folder::displayName() const {
    return m_untitled ? m_path.string() : topicraft::displayName(m_path);
}

bool Folder::open(const std::filesystem::path& path) {
    if (!m_file.open(path)) {
        messages().error(msg::CantOpenFileNamed, stringRing().load(msg::FolderFileKind),
                         fullName(path));
        // Lets canClose pass even when set-up is unfinished or a long operation runs.
        m_forcedClose = true;
        return false;
    }
    // read names the file in its messages and compares the print title with it, so the path is set
    // first.
    m_path = fullName(path);
    m_untitled = false;
    if (!guardMemory([&] { return read(m_file); })) {
        m_file.close();
        m_forcedClose = true;
        return false;
    }
    if (m_folders)
        m_folders->add(m_path.string(), this);
    if (m_list.count() > 0)
        m_list.selectOnly(0);
    return true;
}

std::filesystem::path Folder::newWorkingCopyName() {
    if (m_workingCopyCounter < kNumberedWorkingCopies) {
        std::string name = formatText("N%07lu", static_cast<unsigned long>(m_workingCopyCounter));
        ++m_workingCopyCounter;
        return m_scratch / name;
    }
    // mkstemp replaces the X's and creates an empty file, which keeps the name taken after fd
    // closes at return.
    std::string tmpl = (m_scratch / "QXNOTEXXXXXX").string();
    fileio::UniqueFd fd(mkstemp(tmpl.data()));
    if (!fd)
        return {};
    return tmpl;
}

fileio::UniqueFd Folder::createWorkingCopy(const std::filesystem::path& name) const {
    if (name.empty())
        return {};
    fileio::UniqueFd fd = fileio::createExclusive(name, O_WRONLY, 0600);
    // errno still comes from createExclusive here. An existing file is expected for a QXNOTE name
    // alone, since newWorkingCopyName made it; an existing numbered name is a failure.
    if (fd || errno != EEXIST || name.filename().string().rfind("QXNOTE", 0) != 0)
        return fd;
    fd = fileio::UniqueFd(::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    // The tests run on the opened descriptor, not the name, so the file tested is the file
    // written.
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0 ||
        st.st_nlink != 1 || st.st_uid != ::geteuid())
        return {};
    return fd;
}

std::vector<Folder::OpenEditor> Folder::openEditors() const {
    std::vector<OpenEditor> out;
    if (!m_editors || m_editors->count() == 0)
        return out;
    for (QzAssociation* e : m_index.listTopics())
        if (ITopicEditor* ed = editorOf(*e))
            out.push_back({e, ed});
    return out;
}

std::vector<ITopicEditor*> Folder::editors() const {
    std::vector<ITopicEditor*> out;
    for (const OpenEditor& open : openEditors())
        out.push_back(open.editor);
    return out;
}

ITopicEditor* Folder::editorOf(const QzAssociation& topic) const {
    if (!m_editors || !topic.value().hasWorkingCopy())
        return nullptr;
    return m_editors->find(topic.value().workingCopyName());
}

bool Folder::makeWorkingCopy(QzAssociation& topic, bool closeEditor) {
    TopicValue& value = topic.value();
    if (m_editors && value.hasWorkingCopy()) {
        if (ITopicEditor* ed = m_editors->find(value.workingCopyName())) {
            if (!ed->storeText())
                return false;
            if (closeEditor) {
                if (!ed->agreeToClose())
                    return false;
                ed->close();
            }
            return true;
        }
    }
    // With no editor open, an existing working copy is kept, not made again from the older stored
    // text.
    if (value.hasWorkingCopy())
        return true;

    std::filesystem::path name = newWorkingCopyName();
    fileio::UniqueFd fd = createWorkingCopy(name);
    if (!fd) {
        messages().error(msg::CantCreateTempFile, name.string());
        return false;
    }
    auto reader = openContent(topic);
    bool ok = reader != nullptr;
    if (reader) {
        const char* data;
        std::size_t count;
        while (ok && reader->readBlock(data, count)) {
            if (count && !fileio::writeAll(fd.get(), data, count)) {
                messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                                 name.string());
                ok = false;
            }
        }
        // readBlock ends the loop alike at the end of the text and on a read failure; readError
        // tells them apart.
        ok = ok && !reader->readError();
    }
    // Closing can report a write error that came late. It runs even after a failure, but adds its
    // message only when the copy had succeeded so far.
    if (!fd.close() && ok) {
        messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                         name.string());
        ok = false;
    }
    if (!ok) {
        fileio::removeFile(name);
        return false;
    }
    // Set last: until here the topic still points at its stored text, so a failed copy loses
    // nothing.
    value.setWorkingCopyName(name.string());
    return true;
}

std::unique_ptr<TMemoFile> Folder::openContent(const QzAssociation& topic) const {
    // Spooled ranges count in the spool file, other ranges in m_content, which a save points at
    // its read-ahead buffer.
    if (topic.value().spooled() && m_spool)
        return TMemoFile::open(topic.value(), m_spool.get(), m_spool->path().native(),
                               m_spool->handle());
    return TMemoFile::open(topic.value(), m_content, displayName(), m_file.handle());
}

bool Folder::spoolText(TopicValue& value, std::string_view text) {
    if (!m_spool) {
        m_spool = std::make_unique<TextSpool>(m_scratch / TextSpool::kFileName);
    }
    // True when the spool file was open before this append; if it was not, and there is still no
    // handle afterwards, creating it was what failed.
    const bool created = m_spool->handle() >= 0;
    const std::int64_t start = m_spool->append(text);
    if (start < 0) {
        if (!created && m_spool->handle() < 0)
            messages().error(msg::CantCreateTempFile, m_spool->path().string());
        else
            messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                             m_spool->path().string());
        return false;
    }
    // The end is inclusive: 5 bytes appended at 100 give 100 to 104, and an empty text gives 100
    // to 99.
    value.setSpooledRange(start, start + static_cast<std::int64_t>(text.size()) - 1);
    return true;
}

bool Folder::flushSpool() {
    if (!m_spool || m_spool->flush())
        return true;
    messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                     m_spool->path().string());
    return false;
}

std::int64_t Folder::spoolWritten() const {
    return m_spool ? m_spool->written() : 0;
}

bool Folder::spoolHolds(const TopicValue& value) const {
    // contentEnd is the last byte itself, so a text at 100 to 104 is held once the size is 105 or
    // more.
    return value.spooled() && m_spool && value.contentEnd() < m_spool->size();
}

} // namespace topicraft::folder
