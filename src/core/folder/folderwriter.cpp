#include "core/folder/folderwriter.h"

#include "core/base/littleendian.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace topicraft::folder {

FolderWriter::FolderWriter(int fd, std::size_t bufferSize) : m_fd(fd), m_buffer(bufferSize) {}

void FolderWriter::flush() {
    const char* p = m_buffer.data();
    std::size_t n = m_used;
    while (m_ok && n > 0) {
        ssize_t w = ::write(m_fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            m_ok = false;
            break;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    m_used = 0;
}

void FolderWriter::put(const void* data, std::size_t n) {
    if (!m_ok)
        return;
    m_offset += static_cast<std::int64_t>(n);
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        if (m_used == m_buffer.size())
            flush();
        std::size_t k = m_buffer.size() - m_used;
        if (k > n)
            k = n;
        std::memcpy(m_buffer.data() + m_used, p, k);
        m_used += k;
        p += k;
        n -= k;
    }
}

void FolderWriter::putWord(std::uint16_t v) {
    unsigned char b[2];
    topicraft::putWord(b, v);
    put(b, 2);
}

void FolderWriter::writeStart(std::uint16_t saveCounter, const FolderHeader& header) {
    putWord(kVersion);
    putWord(saveCounter);
    put(header.bytes().data(), FolderHeader::kSize);
}

std::int64_t FolderWriter::writeTopic(std::string_view name, const TopicWindowRecord& record,
                                      std::string_view content) {
    putWord(static_cast<std::uint16_t>(name.size()));
    put(name.data(), name.size());
    putWord(kOpenMark);
    put(record.bytes().data(), TopicWindowRecord::kSize);
    putWord(kCloseMark);
    putWord(static_cast<std::uint16_t>(content.size()));
    std::int64_t start = m_offset;
    put(content.data(), content.size());
    return start;
}

bool FolderWriter::finish() {
    flush();
    return m_ok;
}

void FolderWriter::normaliseContent(std::string& content) {
    if (!content.empty() && content.back() != '\n')
        content += "\r\n";
}

} // namespace topicraft::folder
