#include "core/folder/tmemofile.h"

#include "core/base/littleendian.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folderfile.h"
#include "core/folder/topicvalue.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

std::unique_ptr<TMemoFile> TMemoFile::open(const TopicValue& topic, const FolderFile* folderFile,
                                           std::string_view folderName) {
    std::unique_ptr<TMemoFile> m(new (std::nothrow) TMemoFile);
    if (!m) {
        messages().error(msg::MemoryShortage);
        return nullptr;
    }
    if (topic.hasWorkingCopy()) {
        int fd = ::open(topic.workingCopyName().c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            if (fd >= 0)
                ::close(fd);
            messages().error(msg::CantOpenFile, stringRing().load(msg::TemporaryFileKind),
                             topic.workingCopyName());
            return nullptr;
        }
        m->m_ownFd = fd;
        m->m_length = st.st_size;
    } else {
        const std::int64_t start = topic.contentStart();
        const std::int64_t length = topic.contentLength();
        unsigned char word[2];
        bool ok = folderFile && folderFile->isOpen() && start >= 2 &&
                  folderFile->readAt(start - 2, word, 2) == 2 && length >= 0 && length < 65536 &&
                  getWord(word) == length;
        if (!ok) {
            // Both advice texts are loaded first; the ring keeps them alive
            // while the message is formatted.
            const char* advice = stringRing().load(msg::ReadErrorAdvice);
            const char* report = stringRing().load(msg::ReadErrorReport);
            messages().error(msg::UnexpectedReadError,
                             static_cast<unsigned>(folderFile ? folderFile->handle() : 0),
                             folderName, advice, report);
            return nullptr;
        }
        m->m_folder = folderFile;
        m->m_position = start;
        m->m_length = length;
    }
    m->m_remaining = m->m_length;
    std::size_t size = static_cast<std::size_t>(m->m_length < static_cast<std::int64_t>(kMaxBuffer)
                                                    ? m->m_length
                                                    : static_cast<std::int64_t>(kMaxBuffer));
    if (size < kMinBuffer)
        size = kMinBuffer;
    try {
        m->m_buffer.resize(size + kSpare);
    } catch (const std::bad_alloc&) {
        messages().error(msg::MemoryShortage);
        return nullptr;
    }
    return m;
}

TMemoFile::~TMemoFile() {
    if (m_ownFd >= 0)
        ::close(m_ownFd);
}

// Reads the next part of the content into the buffer; false when nothing came.
bool TMemoFile::fill() {
    m_bufferUsed = m_bufferPos = 0;
    if (m_atEnd || m_remaining <= 0) {
        m_atEnd = true;
        return false;
    }
    std::size_t want = m_buffer.size() - kSpare;
    if (static_cast<std::int64_t>(want) > m_remaining)
        want = static_cast<std::size_t>(m_remaining);
    std::int64_t got;
    if (m_ownFd >= 0) {
        ssize_t r;
        do {
            r = ::read(m_ownFd, m_buffer.data(), want);
        } while (r < 0 && errno == EINTR);
        got = r;
    } else {
        got = m_folder->readAt(m_position, m_buffer.data(), want);
    }
    if (got <= 0) {
        m_readError = got < 0;
        m_atEnd = true;
        return false;
    }
    m_position += got;
    m_remaining -= got;
    if (static_cast<std::size_t>(got) < want)
        m_remaining = 0; // a short read ends the content
    m_bufferUsed = static_cast<std::size_t>(got);
    m_buffer[m_bufferUsed] = '\0';
    return true;
}

bool TMemoFile::readBlock(const char*& data, std::size_t& count) {
    if (m_length == 0 && !m_deliveredEmpty) {
        m_deliveredEmpty = true;
        m_buffer[0] = '\0';
        data = m_buffer.data();
        count = 0;
        return true;
    }
    if (m_bufferPos < m_bufferUsed) {
        // What readLine left in the buffer comes first.
        data = m_buffer.data() + m_bufferPos;
        count = m_bufferUsed - m_bufferPos;
        m_bufferPos = m_bufferUsed;
        return true;
    }
    if (!fill())
        return false;
    data = m_buffer.data();
    count = m_bufferUsed;
    m_bufferPos = m_bufferUsed;
    return true;
}

bool TMemoFile::readLine(char* line, std::size_t size, bool crlfToLf) {
    if (size == 0)
        return false;
    std::size_t n = 0;
    bool any = false;
    while (n + 1 < size) {
        if (m_bufferPos >= m_bufferUsed && !fill())
            break;
        any = true;
        char c = m_buffer[m_bufferPos++];
        line[n++] = c;
        if (c == '\n')
            break;
    }
    line[n] = '\0';
    if (!any)
        return false;
    if (crlfToLf && n >= 2 && line[n - 1] == '\n' && line[n - 2] == '\r') {
        line[n - 2] = '\n';
        line[n - 1] = '\0';
    }
    return true;
}

bool TMemoFile::readAll(std::string& out) {
    out.clear();
    const char* data;
    std::size_t count;
    bool any = false;
    while (readBlock(data, count)) {
        out.append(data, count);
        any = true;
    }
    return any || m_length == 0;
}

} // namespace topicraft::folder
