#pragma once
// The bytes of the help RTF topic being written. Most pieces are a few bytes
// long; appends are inline and a writer that knows its worst case asks for
// room once and writes through a cursor. Capacity stays from topic to topic.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace topicraft::helpgen {

class RtfBuffer {
public:
    RtfBuffer() = default;
    RtfBuffer(const RtfBuffer&) = delete;
    RtfBuffer& operator=(const RtfBuffer&) = delete;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    std::string_view view() const { return {m_data.get(), m_size}; }

    // At least `n` bytes writable at the returned cursor; commit() the end.
    char* room(std::size_t n) {
        if (m_capacity - m_size < n)
            grow(n);
        return m_data.get() + m_size;
    }
    void commit(char* end) { m_size = static_cast<std::size_t>(end - m_data.get()); }

    void append(const char* data, std::size_t n) {
        copy(room(n), data, n);
        m_size += n;
    }
    void append(std::string_view s) { append(s.data(), s.size()); }
    void push_back(char c) {
        *room(1) = c;
        ++m_size;
    }
    RtfBuffer& operator+=(std::string_view s) {
        append(s);
        return *this;
    }
    RtfBuffer& operator+=(char c) {
        push_back(c);
        return *this;
    }
    void appendNumber(long long n);

    // Copies `n` bytes and returns the end. Most pieces are short: they go
    // in fixed-size moves, the last one overlapping the one before, rather
    // than by a call.
    static char* copy(char* to, const char* from, std::size_t n) {
        if (n > 64) {
            std::memcpy(to, from, n);
        } else if (n >= 16) {
            for (std::size_t k = 0; k + 16 <= n; k += 16)
                std::memcpy(to + k, from + k, 16);
            std::memcpy(to + n - 16, from + n - 16, 16);
        } else if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n >= 2) {
            std::memcpy(to, from, 2);
            std::memcpy(to + n - 2, from + n - 2, 2);
        } else if (n == 1) {
            *to = *from;
        }
        return to + n;
    }

private:
    void grow(std::size_t n);

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace topicraft::helpgen
