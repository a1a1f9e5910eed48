#pragma once
// A text that may be absent, in one pointer: a topic record carries seven
// of them and most topics set none, so an absent text costs 8 bytes instead
// of the 40 of std::optional<std::string>. Reads like that optional.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}
    OptionalText(std::string text) : m_text(std::make_unique<std::string>(std::move(text))) {}
    OptionalText(const OptionalText& other)
        : m_text(other.m_text ? std::make_unique<std::string>(*other.m_text) : nullptr) {}
    OptionalText(OptionalText&&) noexcept = default;
    OptionalText& operator=(const OptionalText& other) {
        if (this != &other)
            *this = OptionalText(other);
        return *this;
    }
    OptionalText& operator=(OptionalText&&) noexcept = default;
    OptionalText& operator=(std::string text) {
        m_text = std::make_unique<std::string>(std::move(text));
        return *this;
    }
    OptionalText& operator=(const char* text) { return *this = std::string(text); }
    OptionalText& operator=(std::nullopt_t) {
        m_text.reset();
        return *this;
    }

    bool has_value() const { return m_text != nullptr; }
    explicit operator bool() const { return has_value(); }
    const std::string& operator*() const { return *m_text; }
    std::string& operator*() { return *m_text; }
    const std::string* operator->() const { return m_text.get(); }
    std::string* operator->() { return m_text.get(); }
    std::string value_or(std::string_view otherwise) const {
        return m_text ? *m_text : std::string(otherwise);
    }
    void reset() { m_text.reset(); }
    std::string& emplace(std::string_view text) {
        m_text = std::make_unique<std::string>(text);
        return *m_text;
    }

    std::optional<std::string> toOptional() const {
        return m_text ? std::optional<std::string>(*m_text) : std::nullopt;
    }

    friend bool operator==(const OptionalText& a, const OptionalText& b) {
        return a.m_text ? (b.m_text && *a.m_text == *b.m_text) : !b.m_text;
    }
    // Present and equal to `text`.
    friend bool operator==(const OptionalText& a, std::string_view text) {
        return a.m_text && *a.m_text == text;
    }

private:
    std::unique_ptr<std::string> m_text;
};

// For test failures: the text in quotes, or "(none)".
std::ostream& operator<<(std::ostream& out, const OptionalText& text);

} // namespace topicraft::helpgen
