#pragma once
// Reads one topic's text on demand, from its working copy or from its range
// of the open folder file, in blocks or in lines. Opening a range first checks
// that the folder file still holds a content block of that length there.

#include "core/base/bytesource.h"
#include "core/base/uniquefd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class TopicValue;

class TMemoFile {
public:
    static constexpr std::size_t kMaxBuffer = 32767;
    static constexpr std::size_t kMinBuffer = 20;
    static constexpr std::size_t kSpare = 5;
    // Room before the content for the length word read with the first block.
    static constexpr std::size_t kLead = 2;

    // Null after the message when the text cannot be reached (message 26 for
    // a working copy, 417 for a failed integrity check, 5 without memory).
    // `folderName` is the folder's display name and `handle` the number of
    // its open file, both for the messages.
    static std::unique_ptr<TMemoFile> open(const TopicValue& topic, const ByteSource* folderFile,
                                           std::string_view folderName, int handle = 0);
    TMemoFile(const TMemoFile&) = delete;
    TMemoFile& operator=(const TMemoFile&) = delete;

    // The next part of the content (at most the buffer size), NUL-terminated
    // in the buffer; false at the end. An empty content delivers one block of
    // 0 bytes, then the end.
    bool readBlock(const char*& data, std::size_t& count);

    // Characters up to and including the next LF, or size - 1 characters when
    // no LF comes first; NUL-terminated in `line`. With `crlfToLf` a CR LF
    // ending is delivered as LF alone. False at the end.
    bool readLine(char* line, std::size_t size, bool crlfToLf);

    // The whole rest of the content (convenience for callers that need it all).
    bool readAll(std::string& out);

    std::int64_t length() const { return m_length; }
    // A read of the file failed (not merely ended early): the text is incomplete.
    bool readError() const { return m_readError; }

private:
    TMemoFile() = default;
    bool fill();
    bool readFirstBlock();
    char* buffer() { return m_buffer.data() + kLead; }
    // How much content one block holds.
    std::size_t capacity() const { return m_buffer.size() - kLead - kSpare; }

    fileio::UniqueFd m_ownFd; // the working copy, when the reader opened one
    const ByteSource* m_folder = nullptr;
    std::int64_t m_position = 0;  // next byte to read (file offset)
    std::int64_t m_remaining = 0; // bytes of content not yet read from the file
    std::int64_t m_length = 0;
    bool m_deliveredEmpty = false;
    bool m_atEnd = false;
    bool m_readError = false;
    std::vector<char> m_buffer;
    std::size_t m_bufferUsed = 0; // valid bytes in the buffer
    std::size_t m_bufferPos = 0;  // next byte for readLine
};

} // namespace topicraft::folder
