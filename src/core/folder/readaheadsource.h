#pragma once
// A byte source that reads ahead where its reader goes forward through the
// file: a save reads every text of the folder file, and in a file written in
// list order they follow one another, so one large read serves many texts
// where each would otherwise cost a read call of its own. Reads that jump
// about go straight through, so nothing is copied twice for them. Errors of
// the underlying source come through as they are.

#include "core/base/bytesource.h"

#include <cstdint>
#include <memory>

namespace topicraft::folder {

class ReadAheadSource : public ByteSource {
public:
    explicit ReadAheadSource(const ByteSource& source) : m_source(source) {}

    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override;
    std::int64_t size() const override { return m_source.size(); }

    // The `n` bytes at `offset` where they lie in the buffer, read into it
    // (ahead, as readAt does, where the reader goes forward) when they are
    // not there yet: a writer copies them from there once instead of
    // through a buffer of its own. Valid until the next read. Null when not
    // all of them can be read (a failure, the end of the file) or they
    // would not fit the buffer; readAt then tells what there is.
    const char* view(std::int64_t offset, std::size_t n) const;

private:
    // Whether the last read ended at most a record before `offset`.
    bool continues(std::int64_t offset) const;
    // Fills the buffer from `offset` with `want` bytes, or with the `n` the
    // reader asked for when the bytes ahead fail; false when those fail.
    bool refill(std::int64_t offset, std::size_t want, std::size_t n) const;

    const ByteSource& m_source;
    mutable std::unique_ptr<unsigned char[]> m_buf;
    mutable std::int64_t m_start = 0; // file offset of m_buf[0]
    mutable std::size_t m_length = 0; // valid bytes of m_buf
    mutable std::int64_t m_next = -1; // where the last read ended
};

} // namespace topicraft::folder
