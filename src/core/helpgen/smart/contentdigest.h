#pragma once
// A 128-bit digest of bytes (XXH3), for telling whether a text, a cached RTF
// or a file of the smart build cache is still the one it was. It guards
// against change and damage, not against someone forging it: the cache it
// serves is private to the user.

#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

struct Digest {
    std::uint64_t low = 0, high = 0;
    bool operator==(const Digest&) const = default;
    static Digest of(std::string_view bytes);
    // 32 lower-case hexadecimal digits.
    std::string hex() const;
};

// Digests a sequence of parts. Every part is counted, so that "ab" + "c"
// and "a" + "bc" differ.
class DigestBuilder {
public:
    DigestBuilder();
    ~DigestBuilder();
    DigestBuilder(const DigestBuilder&) = delete;
    DigestBuilder& operator=(const DigestBuilder&) = delete;

    DigestBuilder& text(std::string_view bytes);
    DigestBuilder& number(std::uint64_t n);
    DigestBuilder& digest(const Digest& d);
    // Bytes without their count, for one streamed part whose count the
    // caller adds (raw pieces of a text, then number(total)).
    DigestBuilder& raw(std::string_view bytes);
    Digest finish() const;

private:
    void* m_state;
};

} // namespace topicraft::helpgen
