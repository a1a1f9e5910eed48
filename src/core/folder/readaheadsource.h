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

private:
    const ByteSource& m_source;
    mutable std::unique_ptr<unsigned char[]> m_buf;
    mutable std::int64_t m_start = 0; // file offset of m_buf[0]
    mutable std::size_t m_length = 0; // valid bytes of m_buf
    mutable std::int64_t m_next = -1; // where the last read ended
};

} // namespace topicraft::folder
