#include "core/folder/folderwriter.h"

#include "core/base/littleendian.h"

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
    putWord(static_cast<std::uint16_t>(name.size()));
    m_sink.write(name);
    putWord(kOpenMark);
    m_sink.write(record.bytes().data(), TopicWindowRecord::kSize);
    putWord(kCloseMark);
    putWord(static_cast<std::uint16_t>(content.size()));
    std::int64_t start = m_sink.position();
    m_sink.write(content);
    return start;
}

void FolderWriter::normaliseContent(std::string& content) {
    if (!content.empty() && content.back() != '\n')
        content += "\r\n";
}

} // namespace topicraft::folder
