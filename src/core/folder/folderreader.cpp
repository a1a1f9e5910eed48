#include "core/folder/folderreader.h"

#include "core/base/ansi.h"
#include "core/folder/topicnames.h"

#include <algorithm>

namespace topicraft::folder {

namespace {

int headerSize(int version) {
    switch (version) {
    case FolderReader::V9046:
        return 0;
    case FolderReader::V9047:
    case FolderReader::V9048:
        return FolderHeader::kOldSize;
    default:
        return FolderHeader::kSize;
    }
}

} // namespace

std::uint16_t FolderReader::readVersion() {
    if (!m_in.readWord(m_version))
        m_version = 0;
    m_size = m_source.size();
    return m_version;
}

FolderReader::Kind FolderReader::kind() const {
    if (m_version == V9046 || m_version == V9048)
        return Kind::Earlier;
    if (m_version == V9047 || m_version == V9049)
        return Kind::Current;
    if (m_version >= 9050 && m_version <= 9144)
        return Kind::Later;
    return Kind::Foreign;
}

void FolderReader::readHeader(std::uint16_t& saveCounter, bool& counterRead, FolderHeader& header,
                              bool& headerRead) {
    counterRead = m_in.readWord(saveCounter);
    headerRead = false;
    const int hsize = headerSize(m_version);
    if (hsize > 0) {
        unsigned char raw[FolderHeader::kSize];
        if (m_in.readExact(raw, static_cast<std::size_t>(hsize))) {
            if (m_version == V9049)
                std::copy(raw, raw + FolderHeader::kSize, header.bytes().begin());
            else
                header = FolderHeader::fromOldHeader(raw);
            headerRead = true;
        }
        // Otherwise the file ends inside the header; the cursor stands at that
        // end, so no topic follows.
    }
    m_firstTopic = m_in.position();
}

// Reads the topic window record in the layout of the file's version.
bool FolderReader::readRecord(TopicWindowRecord& record) {
    auto& bytes = record.bytes();
    switch (m_version) {
    case V9046:
        return m_in.readExact(bytes.data(), 4);
    case V9047:
        return m_in.readExact(bytes.data(), 32);
    case V9048: {
        unsigned char skip[2];
        return m_in.readExact(skip, 2) && m_in.readExact(bytes.data(), 32) &&
               m_in.readExact(skip, 2);
    }
    default: {
        // The marks around the record are not checked: damaged marks still read.
        unsigned char mark[2];
        return m_in.readExact(mark, 2) && m_in.readExact(bytes.data(), TopicWindowRecord::kSize) &&
               m_in.readExact(mark, 2);
    }
    }
}

FolderReader::Status FolderReader::nextTopic(TopicRecord& out) {
    std::uint16_t nameLength = 0;
    if (!m_in.readWord(nameLength) || nameLength == 0)
        return Status::End;
    char name[kMaxTopicNameLength];
    if (nameLength > kMaxTopicNameLength || !m_in.readExact(name, nameLength))
        return Status::Corrupted;
    // Most names have nothing to trim; only those that begin or end with a
    // blank go through the trimming.
    const std::string_view raw(name, nameLength);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    out.name.assign(blank(raw.front()) || blank(raw.back()) ? ansi::trimBlanks(raw) : raw);
    // The current layout fills the whole record; the older ones leave parts
    // of a new topic's record as they are.
    if (m_version != V9049)
        out.record = TopicWindowRecord();
    std::uint16_t length = 0;
    if (!readRecord(out.record) || !m_in.readWord(length) || length > kMaxContentLength)
        return Status::Corrupted;
    out.start = m_in.position();
    out.length = length;
    // A text that runs past the end of the file was cut: opening it silently
    // would make the loss permanent at the next save.
    if (m_size >= 0 && out.start + length > m_size)
        return Status::Corrupted;
    m_in.seek(out.start + length);
    return Status::Topic;
}

} // namespace topicraft::folder
