#include "core/folder/folderwriter.h"

#include "core/base/littleendian.h"

#include <cstring>

namespace topicraft::folder {

void FolderWriter::putWord(std::uint16_t v) {
    unsigned char b[2];
    topicraft::putWord(b, v);
    m_sink.write(b, 2);
}

void FolderWriter::writeStart(std::uint16_t saveCounter, const FolderHeader& header) {
    putWord(kVersion);
    putWord(saveCounter);
    m_sink.write(header.bytes().data(), FolderHeader::kSize);
}

std::int64_t FolderWriter::writeTopic(std::string_view name, const TopicWindowRecord& record,
                                      std::string_view content) {
    // The fields between the name and the text go out in one piece, and
    // with a name of usual length the name and its length word too: a
    // save of a million small topics writes them a million times.
    constexpr std::size_t kTail = 2 + TopicWindowRecord::kSize + 2 + 2;
    constexpr std::size_t kShortName = 128;
    unsigned char head[2 + kShortName + kTail];
    unsigned char* at = head;
    topicraft::putWord(at, static_cast<std::uint16_t>(name.size()));
    at += 2;
    if (name.size() <= kShortName) {
        std::memcpy(at, name.data(), name.size());
        at += name.size();
    } else {
        m_sink.write(head, 2);
        m_sink.write(name);
        at = head;
    }
    topicraft::putWord(at, kOpenMark);
    std::memcpy(at + 2, record.bytes().data(), TopicWindowRecord::kSize);
    at += 2 + TopicWindowRecord::kSize;
    topicraft::putWord(at, kCloseMark);
    topicraft::putWord(at + 2, static_cast<std::uint16_t>(content.size()));
    at += 4;
    m_sink.write(head, static_cast<std::size_t>(at - head));
    std::int64_t start = m_sink.position();
    m_sink.write(content);
    return start;
}

void FolderWriter::normaliseContent(std::string& content) {
    if (!content.empty() && content.back() != '\n')
        content += "\r\n";
}

} // namespace topicraft::folder
