#pragma once
// Where a reader takes its bytes from: the open folder file in the program, a
// memory buffer in tests and fuzzers. Readers see only this interface, so
// every format test runs on memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace topicraft {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `n` bytes at `offset`: the count read, 0 at the end, -1 on error.
    virtual std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const = 0;
    // The number of bytes, -1 when unknown.
    virtual std::int64_t size() const = 0;
};

// Bytes the caller keeps alive for as long as the source is used.
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::string_view bytes) : m_bytes(bytes) {}
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override {
        if (offset < 0)
            return -1;
        if (static_cast<std::uint64_t>(offset) >= m_bytes.size())
            return 0;
        std::size_t avail = m_bytes.size() - static_cast<std::size_t>(offset);
        std::size_t k = n < avail ? n : avail;
        std::memcpy(buffer, m_bytes.data() + offset, k);
        return static_cast<std::int64_t>(k);
    }
    std::int64_t size() const override { return static_cast<std::int64_t>(m_bytes.size()); }

private:
    std::string_view m_bytes;
};

} // namespace topicraft
