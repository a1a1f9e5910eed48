#pragma once
// VString: the folder store's string. It remembers its stored size (length + 1,
// room for the terminator), compares and hashes without regard to letter case,
// so topic names differing only in case are one key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft {

class VString {
public:
    VString() = default;
    VString(std::string_view text) : m_text(text) {}
    VString(const char* text) : m_text(text ? text : "") {}
    VString(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    std::size_t length() const { return m_text.size(); }
    // Length plus the terminator: equality first compares these.
    std::size_t storedSize() const { return m_text.size() + 1; }
    bool empty() const { return m_text.empty(); }

    void assign(std::string_view text) { m_text.assign(text); }

    // 16-bit hash over the lower-case bytes: XOR, then rotate left by one.
    std::uint16_t hash() const { return hashOf(m_text); }
    static std::uint16_t hashOf(std::string_view text);

    friend bool operator==(const VString& a, const VString& b);
    friend bool operator<(const VString& a, const VString& b);

private:
    std::string m_text;
};

} // namespace topicraft
