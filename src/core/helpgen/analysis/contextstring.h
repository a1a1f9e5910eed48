#pragma once
// A topic's context string in 24 bytes: up to 23 characters in place (a
// generated "IDH_" string of a short topic name needs no memory of its
// own), a longer one in one block of its size. A help build holds one per
// topic, a million of them for a large folder. Reads as a string_view.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class ContextString {
public:
    static constexpr std::size_t kInPlace = 23;

    ContextString() = default;
    explicit ContextString(std::string_view text) { assign(text); }
    explicit ContextString(const std::string& text) { assign(text); }
    explicit ContextString(const char* text) { assign(text); }
    ContextString(const ContextString& other) { assign(other.view()); }
    ContextString(ContextString&& other) noexcept;
    ContextString& operator=(const ContextString& other);
    ContextString& operator=(ContextString&& other) noexcept;
    ContextString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ContextString& operator=(const std::string& text) { return *this = std::string_view(text); }
    ContextString& operator=(const char* text) { return *this = std::string_view(text); }
    ~ContextString() { release(); }

    void assign(std::string_view text);
    void clear() { assign({}); }

    bool empty() const { return size() == 0; }
    std::size_t size() const;
    const char* data() const;
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }

    friend bool operator==(const ContextString& a, const ContextString& b) {
        return a.view() == b.view();
    }
    friend bool operator==(const ContextString& a, std::string_view text) {
        return a.view() == text;
    }

private:
    static constexpr unsigned char kElsewhere = 0xFF;

    bool inPlace() const { return m_tag != kElsewhere; }
    char* block() const;
    void release();

    // In place: the characters, m_tag their count. Elsewhere: the block's
    // address and the size at the start of m_bytes, m_tag kElsewhere.
    char m_bytes[kInPlace] = {};
    unsigned char m_tag = 0;
};

// Text in front of a context string, as a string is.
inline std::string operator+(std::string text, const ContextString& context) {
    return text.append(context.view());
}

// For test failures: the text in quotes.
std::ostream& operator<<(std::ostream& out, const ContextString& text);

} // namespace topicraft::helpgen
