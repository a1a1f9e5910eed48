#pragma once
// Sequential reading with seeks over a ByteSource through a small window, so
// that walking a folder's structure costs about one read per topic however
// long the skipped contents are.

#include "core/base/bytesource.h"

#include <cstdint>
#include <vector>

namespace topicraft::folder {

class SourceCursor {
public:
    explicit SourceCursor(const ByteSource& source, std::size_t window = 512)
        : m_source(source), m_window(window) {}

    std::int64_t position() const { return m_pos; }
    // Moving past the end is allowed, as with a file seek; reads there come back short.
    void seek(std::int64_t pos) { m_pos = pos; }
    // Up to `n` bytes into `out`; the count read.
    std::size_t read(void* out, std::size_t n);
    // False when fewer than `n` bytes could be read.
    bool readExact(void* out, std::size_t n) { return read(out, n) == n; }
    bool readWord(std::uint16_t& v);

private:
    const ByteSource& m_source;
    std::size_t m_window;
    std::vector<unsigned char> m_buf;
    std::int64_t m_bufStart = 0;
    std::int64_t m_pos = 0;
};

} // namespace topicraft::folder
