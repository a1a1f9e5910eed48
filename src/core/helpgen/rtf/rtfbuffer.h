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
        char* at = room(n);
        if (n != 0)
            std::memcpy(at, data, n);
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

private:
    void grow(std::size_t n);

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace topicraft::helpgen
