#pragma once
// Sequential reading with seeks over a ByteSource through one buffer whose
// reads follow the spacing of the places the reader visits: where they lie
// close together, large reads bring the skipped bytes along, so a walk costs
// little more than copying the file; where they lie far apart, a small read
// at each place, so the skipped bytes are never copied.

#include "core/base/bytesource.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace topicraft::folder {

class SourceCursor {
public:
    struct ReadSizes {
        // A read where the visited places lie far apart: enough for one record.
        std::size_t smallest = 512;
        // The largest read, and so the largest the buffer ever grows; longer
        // requests go straight into the caller's memory.
        std::size_t largest = 256 * 1024;
        // Places at most this far apart on average are read in large reads.
        // Copying about 10 KB out of the page cache costs as much as one more
        // read call (measured on the development machines), so below that
        // copying the skipped bytes is the cheaper way over them.
        std::int64_t denseSpacing = 8 * 1024;
    };

    explicit SourceCursor(const ByteSource& source) : SourceCursor(source, ReadSizes{}) {}
    SourceCursor(const ByteSource& source, ReadSizes sizes);

    std::int64_t position() const { return m_pos; }
    // Moving past the end is allowed, as with a file seek; reads there come back short.
    void seek(std::int64_t pos);
    // Up to `n` bytes into `out`; the count read. Stops early at the end of
    // the source or at its first error.
    std::size_t read(void* out, std::size_t n) {
        // Inline for the common case: a walk makes a handful of small reads per
        // record, nearly all inside the buffer.
        if (n != 0 && n <= buffered()) {
            std::memcpy(out, m_buf.get() + (m_pos - m_bufStart), n);
            m_pos += static_cast<std::int64_t>(n);
            return n;
        }
        return readThrough(out, n);
    }
    // False when fewer than `n` bytes could be read.
    bool readExact(void* out, std::size_t n) { return read(out, n) == n; }
    bool readWord(std::uint16_t& v);

private:
    // Bytes of the buffer from the current position on; 0 when it lies outside.
    std::size_t buffered() const {
        if (m_pos < m_bufStart)
            return 0;
        const auto offset =
            static_cast<std::uint64_t>(m_pos) - static_cast<std::uint64_t>(m_bufStart);
        return offset < m_length ? m_length - static_cast<std::size_t>(offset) : 0;
    }
    // read() where the buffer does not hold all of the request.
    std::size_t readThrough(void* out, std::size_t n);
    // Reads at the current position, at least `atLeast` bytes when the source
    // has them; false at the end or on an error.
    bool refill(std::size_t atLeast);

    const ByteSource& m_source;
    ReadSizes m_sizes;
    std::unique_ptr<unsigned char[]> m_buf;
    std::size_t m_capacity = 0;   // allocated bytes of m_buf, at most m_sizes.largest
    std::size_t m_length = 0;     // valid bytes of m_buf, the source's from m_bufStart on
    std::int64_t m_bufStart = 0;  // source offset of m_buf[0]
    std::size_t m_window = 0;     // size of the last refill's read, before any long request
    std::int64_t m_pos = 0;       // where the next read starts
    std::int64_t m_lastSeek = -1; // target of the last forward seek, -1 when none counts
    std::int64_t m_spacing = -1;  // running average distance between seek targets, -1 unknown
};

} // namespace topicraft::folder
