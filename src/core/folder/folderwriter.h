#pragma once
// Writes a version 9049 folder file into a file the caller created empty.
// Output is buffered; the first failing write makes every later call fail,
// and the caller learns it from ok().

#include "core/folder/folderheader.h"
#include "core/folder/topicwindowrecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class FolderWriter {
public:
    static constexpr std::uint16_t kVersion = 9049;
    static constexpr std::uint16_t kOpenMark = 0xFE1A;
    static constexpr std::uint16_t kCloseMark = 0xFF1A;

    explicit FolderWriter(int fd, std::size_t bufferSize = 1 << 18);

    void writeStart(std::uint16_t saveCounter, const FolderHeader& header);
    // Writes one topic record; `content` must already end in a line feed (or
    // be empty) and fit a length word. Returns the offset of its first
    // content byte in the new file.
    std::int64_t writeTopic(std::string_view name, const TopicWindowRecord& record,
                            std::string_view content);
    // Writes out what is buffered; false when any write fell short.
    bool finish();
    bool ok() const { return m_ok; }

    // The content as it is stored: CR LF appended to a non-empty text that
    // does not end in a line feed.
    static void normaliseContent(std::string& content);

private:
    void put(const void* data, std::size_t n);
    void putWord(std::uint16_t v);
    void flush();

    int m_fd;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    std::int64_t m_offset = 0; // bytes written so far, buffered included
    bool m_ok = true;
};

} // namespace topicraft::folder
