#pragma once
// Reads a folder file's structure from a byte source, record by record:
// version, save counter, header, then each topic's name, window record and
// content range. Contents are skipped, never read. The reader only reports
// what it finds; questions, messages and the index are the folder's.

#include "core/base/bytesource.h"
#include "core/folder/folderheader.h"
#include "core/folder/sourcecursor.h"
#include "core/folder/topicwindowrecord.h"

#include <cstdint>
#include <string>

namespace topicraft::folder {

class FolderReader {
public:
    enum Version : int { V9046 = 9046, V9047 = 9047, V9048 = 9048, V9049 = 9049 };
    enum class Kind { Current, Earlier, Later, Foreign };
    enum class Status { Topic, End, Corrupted };

    struct TopicRecord {
        std::string name; // trimmed as the program uses it
        TopicWindowRecord record;
        std::int64_t start = 0; // first content byte
        std::uint16_t length = 0;
    };

    explicit FolderReader(const ByteSource& source) : m_source(source), m_in(source) {}

    // The version word (0 when the file is shorter) and what it means:
    // Earlier asks for conversion, Later and Foreign are refused.
    std::uint16_t readVersion();
    Kind kind() const;
    // The save counter (when present) and the header in the current layout
    // (when complete: a file that ends inside it has no topics either).
    void readHeader(std::uint16_t& saveCounter, bool& counterRead, FolderHeader& header,
                    bool& headerRead);
    // The next topic record into `out`.
    Status nextTopic(TopicRecord& out);

    // Where the topics begin and how far the walk got, for size estimates.
    std::int64_t firstTopicOffset() const { return m_firstTopic; }
    std::int64_t position() const { return m_in.position(); }

private:
    bool readRecord(TopicWindowRecord& record);

    const ByteSource& m_source;
    SourceCursor m_in;
    std::uint16_t m_version = 0;
    std::int64_t m_size = -1;
    std::int64_t m_firstTopic = 0;
};

} // namespace topicraft::folder
