#pragma once
// Writes a version 9049 folder file into a byte sink. The sink remembers the
// first failing write; the caller learns it from ok() at the end.

#include "core/base/bytesink.h"
#include "core/folder/folderheader.h"
#include "core/folder/topicwindowrecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::folder {

class FolderWriter {
public:
    static constexpr std::uint16_t kVersion = 9049;
    static constexpr std::uint16_t kOpenMark = 0xFE1A;
    static constexpr std::uint16_t kCloseMark = 0xFF1A;

    explicit FolderWriter(ByteSink& sink) : m_sink(sink) {}

    void writeStart(std::uint16_t saveCounter, const FolderHeader& header);
    // Writes one topic record; the name must read back (see
    // isStorableTopicName) and `content` must already be normalised and fit
    // a length word. Returns the offset of its first content byte.
    std::int64_t writeTopic(std::string_view name, const TopicWindowRecord& record,
                            std::string_view content);
    // Writes out what is buffered; false when any write fell short.
    bool finish() { return m_sink.flush(); }
    bool ok() const { return m_sink.ok(); }

    // The content as it is stored: CR LF appended to a non-empty text that
    // does not end in a line feed.
    static void normaliseContent(std::string& content);

private:
    void putWord(std::uint16_t v);

    ByteSink& m_sink;
};

} // namespace topicraft::folder
