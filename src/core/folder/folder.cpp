#include "core/folder/folder.h"

#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/base/textformat.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace topicraft::folder {

namespace {

constexpr std::uint32_t kNumberedWorkingCopies = 10'000'000;

bool writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

Folder::Folder(std::filesystem::path scratchDirectory, const unsigned char* defaults)
    : m_path(stringRing().load(msg::UntitledName)), m_index(&m_list),
      m_scratch(std::move(scratchDirectory)) {
    if (defaults)
        std::copy(defaults, defaults + 88, m_header.bytes().begin());
}

Folder::~Folder() {
    clearTopics();
    if (m_folders && !m_untitled && m_folders->find(m_path.string()) == this)
        m_folders->remove(m_path.string());
    m_file.close();
}

void Folder::clearTopics() {
    m_index.clearScratchFiles();
    for (QzAssociation* e : m_index.listTopics({}, TopicIndex::ListMode::KeepOrdinals)) {
        if (e->value().hasWorkingCopy()) {
            std::error_code ec;
            std::filesystem::remove(e->value().workingCopyName(), ec);
            messages().processPending();
        }
    }
    std::error_code ec;
    std::filesystem::remove(m_scratch / "SMARTINF.SYM", ec);
    m_index.clear();
}

std::string Folder::displayName() const {
    return m_untitled ? m_path.string() : topicraft::displayName(m_path);
}

bool Folder::samePath(const std::filesystem::path& a, const std::filesystem::path& b) const {
    return ansi::equalNoCase(fullName(a), fullName(b));
}

bool Folder::open(const std::filesystem::path& path) {
    if (!m_file.open(path)) {
        messages().error(msg::CantOpenFileNamed, stringRing().load(msg::FolderFileKind),
                         fullName(path));
        m_forcedClose = true;
        return false;
    }
    m_path = fullName(path);
    m_untitled = false;
    if (!read(m_file)) {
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
    std::string tmpl = (m_scratch / "QXNOTEXXXXXX").string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return tmpl;
}

std::vector<ITopicEditor*> Folder::editors() const {
    std::vector<ITopicEditor*> out;
    if (!m_editors || m_editors->count() == 0)
        return out;
    for (QzAssociation* e : m_index.listTopics({}, TopicIndex::ListMode::KeepOrdinals))
        if (e->value().hasWorkingCopy())
            if (ITopicEditor* ed = m_editors->find(e->value().workingCopyName()))
                out.push_back(ed);
    return out;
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
    if (value.hasWorkingCopy())
        return true;

    std::filesystem::path name = newWorkingCopyName();
    int fd =
        name.empty() ? -1 : ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        messages().error(msg::CantCreateTempFile, name.string());
        return false;
    }
    auto reader = openContent(topic);
    bool ok = reader != nullptr;
    if (reader) {
        const char* data;
        std::size_t count;
        while (ok && reader->readBlock(data, count)) {
            if (count && !writeAll(fd, data, count)) {
                messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                                 name.string());
                ok = false;
            }
        }
        ok = ok && !reader->readError();
    }
    ::close(fd);
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(name, ec);
        return false;
    }
    value.setWorkingCopyName(name.string());
    return true;
}

std::unique_ptr<TMemoFile> Folder::openContent(const QzAssociation& topic) const {
    return TMemoFile::open(topic.value(), &m_file, displayName());
}

QzAssociation* Folder::addTopicWithText(std::string_view rawName, std::string_view text) {
    std::string name = cleanTopicName(rawName);
    std::filesystem::path wc = newWorkingCopyName();
    QzAssociation* e = m_index.addTopic(name, wc.string());
    if (!e)
        return nullptr;
    e->value().record().setWordWrap(m_header.word(FolderHeader::WordWrapDefault) != 0);
    e->value().record().setAutoIndent(m_header.word(FolderHeader::AutoIndentDefault) != 0);
    e->key().takeOrderKeys(e->value().record());
    int row = m_list.insert(&e->key());
    if (row < 0) {
        m_index.removeTopic(name);
        messages().error(msg::NoMoreTopics);
        return nullptr;
    }
    int fd = ::open(wc.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0 && writeAll(fd, text.data(), text.size());
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        m_list.removeRow(row);
        m_index.removeTopic(name);
        if (fd < 0)
            messages().error(msg::CantCreateTempFile, wc.string());
        else
            messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                             wc.string());
        std::error_code ec;
        std::filesystem::remove(wc, ec);
        return nullptr;
    }
    m_modified = true;
    return e;
}

} // namespace topicraft::folder
