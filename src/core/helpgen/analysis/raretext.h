#pragma once
// A text that most topic records leave empty (browse string, tag names), in
// one pointer: empty costs 8 bytes instead of the 32 of a std::string. Reads
// as a string_view; an empty value holds no memory.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class RareText {
public:
    RareText() = default;
    explicit RareText(std::string text) { *this = std::move(text); }
    RareText(const RareText& other) { *this = std::string(other.view()); }
    RareText(RareText&&) noexcept = default;
    RareText& operator=(const RareText& other) {
        if (this != &other)
            *this = std::string(other.view());
        return *this;
    }
    RareText& operator=(RareText&&) noexcept = default;
    RareText& operator=(std::string text) {
        if (text.empty())
            m_text.reset();
        else
            m_text = std::make_unique<std::string>(std::move(text));
        return *this;
    }
    RareText& operator=(const char* text) { return *this = std::string(text); }

    bool empty() const { return !m_text; }
    std::size_t size() const { return m_text ? m_text->size() : 0; }
    std::string_view view() const {
        return m_text ? std::string_view(*m_text) : std::string_view();
    }
    operator std::string_view() const { return view(); }

    friend bool operator==(const RareText& a, const RareText& b) { return a.view() == b.view(); }
    friend bool operator==(const RareText& a, std::string_view text) { return a.view() == text; }

private:
    std::unique_ptr<std::string> m_text; // never an empty string
};

// For test failures: the text in quotes.
std::ostream& operator<<(std::ostream& out, const RareText& text);

} // namespace topicraft::helpgen
