#pragma once
// One scratch file that holds the texts of many new topics one after the
// other, each topic keeping its range of it: an import of a million small
// topics then costs a handful of large writes instead of a file (created,
// written, closed, read back and removed) per topic. The file is created
// exclusively in the scratch directory, never through a link, and removed
// with the spool. Bytes appended are readable at once: the tail still in the
// buffer is served from memory. As in the folder file, a length word (two
// bytes, low byte first) goes before every text, which the reader of a
// topic's text checks against the range it was given.

#include "core/base/bytesource.h"
#include "core/base/uniquefd.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class TopicValue;

class TextSpool : public ByteSource {
public:
    static constexpr std::string_view kFileName = "TEXTS.SPL";

    // The file is made at the first append.
    explicit TextSpool(std::filesystem::path path);
    ~TextSpool() override;
    TextSpool(const TextSpool&) = delete;
    TextSpool& operator=(const TextSpool&) = delete;

    // The length word the spool puts before each text holds at most this.
    static constexpr std::size_t kMaxText = 65535;

    // Where `text` now starts in the spool (behind its length word), or -1
    // when it could not be stored (nothing of it counts then; errno tells
    // why). A text longer than kMaxText is refused.
    std::int64_t append(std::string_view text);
    // Writes what the buffer holds into the file. When that fails, those
    // texts are dropped (the spool ends where the file does, as before them)
    // and false comes back with errno: their topics must go.
    bool flush();
    // For a reader that takes the texts in another order than they came (a
    // save writes them in list order): the file is mapped, so that no text
    // costs a read call of its own, until unmap() or the next append. False
    // when it cannot be mapped; reads then go on as before.
    bool mapForReading();
    void unmap();
    // The spooled topic's text into `out`; false when it cannot be read or
    // the length word before it does not match its range.
    bool readText(const TopicValue& value, std::string& out) const;
    // The spooled topic's text where it lies in the mapping, its length word
    // checked as readText checks it; false when it is not mapped (or does
    // not match): readText then reads it.
    bool mappedText(const TopicValue& value, std::string_view& out) const;
    // Starts fetching a spooled topic's text from the mapping (a hint only).
    void prefetch(const TopicValue& value) const;
    // The bytes that are in the file, not only in the buffer.
    std::int64_t written() const { return m_written; }
    const std::filesystem::path& path() const { return m_path; }
    int handle() const { return m_fd.get(); }

    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override;
    std::int64_t size() const override { return m_end; }

private:
    std::filesystem::path m_path;
    fileio::UniqueFd m_fd;
    bool m_failed = false;       // the file could not be made
    std::vector<char> m_buffer;  // the bytes from m_written on
    const char* m_map = nullptr; // the file's first m_mapped bytes
    std::size_t m_mapped = 0;
    std::int64_t m_written = 0; // bytes in the file
    std::int64_t m_end = 0;     // bytes appended
};

} // namespace topicraft::folder
