#pragma once
// A help topic record's title in one pointer. The records of a build point
// at the folder entries' names, which stay as they are while the build
// runs: a million topics do not hold every name twice. A title assigned a
// text, and every copy, owns its string.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class TopicTitle {
public:
    TopicTitle() = default;
    TopicTitle(const TopicTitle& other) { assign(other.str()); }
    TopicTitle(TopicTitle&& other) noexcept : m_bits(other.m_bits) { other.m_bits = 0; }
    TopicTitle& operator=(const TopicTitle& other);
    TopicTitle& operator=(TopicTitle&& other) noexcept;
    TopicTitle& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    TopicTitle& operator=(const std::string& text) { return *this = std::string_view(text); }
    TopicTitle& operator=(const char* text) { return *this = std::string_view(text); }
    ~TopicTitle() { release(); }

    // An own copy of `text`.
    void assign(std::string_view text);
    // Points at `kept`, which must stay where it is, unchanged, as long as
    // the title is read.
    void pointAt(const std::string& kept);
    bool pointsElsewhere() const { return m_bits != 0 && (m_bits & kOwned) == 0; }

    const std::string& str() const;
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }

    friend bool operator==(const TopicTitle& a, const TopicTitle& b) { return a.str() == b.str(); }
    friend bool operator==(const TopicTitle& a, std::string_view text) { return a.str() == text; }

private:
    static constexpr std::uintptr_t kOwned = 1;

    void release();

    // A std::string's address, the low bit set when the title owns it; 0
    // for the empty title.
    std::uintptr_t m_bits = 0;
};

// For test failures: the text in quotes.
std::ostream& operator<<(std::ostream& out, const TopicTitle& title);

} // namespace topicraft::helpgen
