/*
 * Loads a folder file in one forward pass: open the source, check the version, read the header,
 * then take topic records until the end. The reader tells where each topic lies, and its content
 * is fetched from the same source. The first failure drops the topics gathered so far, so a caller
 * gets either the full list or an error.
 */
#include "core/zestmenu/zestmenufile.h"

#include "core/base/messageservice.h"
#include "core/folder/filebytesource.h"
#include "core/folder/folderreader.h"

namespace topicraft::zestmenu {

namespace {

ZestMenuFileRead failed(int id, const std::filesystem::path& file) {
    ZestMenuFileRead read;
    read.error = ZestMenuError{id, {file.string()}, -1};
    return read;
}

bool readContent(const ByteSource& source, std::int64_t at, std::size_t length, std::string& out) {
    out.resize(length);
    std::size_t done = 0;
    // A read may return fewer bytes than asked: with length 10 and a first read of 6, the next
    // asks for 4 bytes at offset at + 6.
    while (done < length) {
        const std::int64_t n =
            source.readAt(at + static_cast<std::int64_t>(done), out.data() + done, length - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ZestMenuFileRead readZestMenuFile(const std::filesystem::path& file) {
    folder::FileByteSource source;
    if (!source.open(file))
        return failed(msg::ZestMenuCantProcess, file);
    folder::FolderReader reader(source);
    reader.readVersion();
    switch (reader.kind()) {
    case folder::FolderReader::Kind::Current:
        break;
    case folder::FolderReader::Kind::Earlier:
        return failed(msg::ZestMenuOldVersion, file);
    default:
        return failed(msg::ZestMenuCantProcess, file);
    }
    std::uint16_t counter = 0;
    bool counterRead = false, headerRead = false;
    folder::FolderHeader header;
    reader.readHeader(counter, counterRead, header, headerRead);
    if (!headerRead)
        return failed(msg::ZestMenuCantProcess, file);
    ZestMenuFileRead read;
    folder::FolderReader::TopicRecord record;
    for (;;) {
        const folder::FolderReader::Status status = reader.nextTopic(record);
        if (status == folder::FolderReader::Status::End)
            break;
        std::string content;
        // The limits are tested before readContent, which sizes its buffer from the length, so a
        // damaged record cannot make it ask for more than 40767 bytes.
        if (status == folder::FolderReader::Status::Corrupted ||
            record.name.size() > kMaxTopicName || record.length > kMaxContent ||
            !readContent(source, record.start, record.length, content))
            return failed(msg::ZestMenuCantProcess, file);
        read.topics.push_back({record.name, std::move(content)});
    }
    return read;
}

} // namespace topicraft::zestmenu
