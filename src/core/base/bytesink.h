#pragma once
// Where a writer puts its bytes: a file descriptor in the program, a string in
// tests and fuzzers. A sink remembers its first failure; every later write
// fails too, so a writer checks ok() once at the end instead of after every
// field, and can never leave a hole in the middle of its output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False once any write has fallen short.
    bool write(const void* data, std::size_t n);
    bool write(std::string_view s) { return write(s.data(), s.size()); }
    // Appends `n` bytes of the file `fd` from `offset` (its position stays);
    // false when it ends sooner or cannot be read, or the write falls short.
    bool copyFrom(int fd, std::int64_t offset, std::size_t n);
    // Pushes out what a buffering sink holds; false when that falls short.
    virtual bool flush() { return m_ok; }
    bool ok() const { return m_ok; }
    // Bytes accepted so far (buffered ones included).
    std::int64_t position() const { return m_position; }

protected:
    virtual bool put(const void* data, std::size_t n) = 0;
    // Reads the bytes through a buffer and puts them; a sink may do better.
    virtual bool putFrom(int fd, std::int64_t offset, std::size_t n);
    void fail() { m_ok = false; }

private:
    bool m_ok = true;
    std::int64_t m_position = 0;
};

// Appends to a string the caller owns.
class MemoryByteSink : public ByteSink {
public:
    explicit MemoryByteSink(std::string& out) : m_out(out) {}

protected:
    bool put(const void* data, std::size_t n) override;

private:
    std::string& m_out;
};

// Writes through a buffer to a descriptor the caller owns. A short or failed
// write (full disk, file size limit) fails the sink and keeps its errno.
class FdByteSink : public ByteSink {
public:
    explicit FdByteSink(int fd, std::size_t bufferSize = 1 << 18);
    ~FdByteSink() override = default;
    bool flush() override;
    int error() const { return m_errno; }
    // For a file that will be synced: from here on, every `chunk` bytes that
    // reach the file are handed to the disk at once (fileio::startWriteback),
    // so that the sync waits only for the last piece. A failure there fails
    // the sink. Nothing happens on a descriptor without a position (a pipe).
    void writeBackEvery(std::size_t chunk);
    // Flushes and hands what early writeback has not handed to the disk yet
    // to it too, without waiting: work done before the sync then overlaps
    // the disk's. Without writeBackEvery, just a flush.
    bool flushToDisk();

protected:
    bool put(const void* data, std::size_t n) override;
    // Reads straight into the buffer.
    bool putFrom(int fd, std::int64_t offset, std::size_t n) override;

private:
    bool writeOut(const char* p, std::size_t n);
    bool wrote(std::size_t n);

    int m_fd;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    int m_errno = 0;
    std::size_t m_chunk = 0;        // 0: no early writeback
    std::int64_t m_fileEnd = 0;     // where the next byte goes in the file
    std::int64_t m_writtenBack = 0; // up to where writeback was started
};

} // namespace topicraft
