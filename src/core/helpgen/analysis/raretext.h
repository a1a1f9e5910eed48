#pragma once
// A text that most topic records leave empty (browse string, tag names), in
// one pointer: empty costs 8 bytes instead of the 32 of a std::string, and
// a text one block of its own size. Reads as a string_view; an empty value
// holds no memory.

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class RareText {
public:
    RareText() = default;
    explicit RareText(std::string_view text) { assign(text); }
    RareText(const RareText& other) { assign(other.view()); }
    RareText(RareText&&) noexcept = default;
    RareText& operator=(const RareText& other) {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    RareText& operator=(RareText&&) noexcept = default;
    RareText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    RareText& operator=(const std::string& text) { return *this = std::string_view(text); }
    RareText& operator=(const char* text) { return *this = std::string_view(text); }

    bool empty() const { return !m_text; }
    std::size_t size() const {
        std::uint32_t n = 0;
        if (m_text)
            std::memcpy(&n, m_text.get(), sizeof n);
        return n;
    }
    std::string_view view() const {
        return m_text ? std::string_view(m_text.get() + sizeof(std::uint32_t), size())
                      : std::string_view();
    }
    operator std::string_view() const { return view(); }

    friend bool operator==(const RareText& a, const RareText& b) { return a.view() == b.view(); }
    friend bool operator==(const RareText& a, std::string_view text) { return a.view() == text; }

private:
    // One block: the size, then the characters. A text that long would not
    // fit any field that holds one.
    void assign(std::string_view text) {
        if (text.empty()) {
            m_text.reset();
            return;
        }
        const auto n = static_cast<std::uint32_t>(text.size());
        std::unique_ptr<char[]> block(new char[sizeof n + text.size()]);
        std::memcpy(block.get(), &n, sizeof n);
        std::memcpy(block.get() + sizeof n, text.data(), text.size());
        m_text = std::move(block);
    }

    std::unique_ptr<char[]> m_text; // null for the empty text
};

// For test failures: the text in quotes.
std::ostream& operator<<(std::ostream& out, const RareText& text);

} // namespace topicraft::helpgen
