#include "core/hlp/lz77.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace topicraft::hlp::lz77 {

namespace {

constexpr std::size_t kHashSize = 1 << 13;
constexpr int kMaxChain = 64;
// Shorter prefixes compressFull tries before it settles for literals.
constexpr int kExactTries = 32;

std::size_t hash3(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    return ((b(i) << 10) ^ (b(i + 1) << 5) ^ b(i + 2)) & (kHashSize - 1);
}

// How many of the first `most` bytes of `a` and `b` agree, eight at a time.
std::size_t commonLength(const char* a, const char* b, std::size_t most) {
    std::size_t len = 0;
    while (std::endian::native == std::endian::little && len + 8 <= most) {
        std::uint64_t x = 0, y = 0;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (x != y)
            return len + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
        len += 8;
    }
    while (len < most && a[len] == b[len])
        ++len;
    return len;
}

// Whether `a` and `b` agree in the bytes up to `best` (the last four of
// them at most): the test a candidate must pass to be longer than `best`.
inline bool endsAlike(const char* a, const char* b, std::size_t best) {
    if (best < 3)
        return a[best] == b[best];
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, a + best - 3, 4);
    std::memcpy(&y, b + best - 3, 4);
    return x == y;
}

// The pinned offsets below `n`.
std::span<const std::size_t> pinsBelow(std::span<const std::size_t> pinned, std::size_t n) {
    return pinned.first(static_cast<std::size_t>(std::lower_bound(pinned.begin(), pinned.end(), n) -
                                                 pinned.begin()));
}

// Finds the longest earlier match at `pos` within the window; neither the
// match nor its source holds a pinned byte. Of equally long ones the
// nearest wins, among at most kMaxChain candidates of the same hash.
//
// `Index` holds a position: 16 bits for a topic block's input, so that the
// heads, the links, the input and the free runs stay within the first-level
// cache together; 32 bits for larger inputs (bitmaps).
template <typename Index> class Matcher {
public:
    static constexpr std::size_t kMaxInput = std::numeric_limits<Index>::max();

    Matcher(std::string_view in, std::span<const std::size_t> pinned) : m_in(in) {
        m_head.fill(-1);
        markFreeRuns(pinned);
    }

    // Enters positions [from, to) into the chains.
    void insert(std::size_t from, std::size_t to) {
        // A position closer than a minimal match to the end cannot start one.
        to = std::min(to, m_in.size() + 1 - std::min(m_in.size() + 1, kMinMatch));
        for (std::size_t i = from; i < to; ++i) {
            if (m_free[i] < kMinMatch)
                continue;
            const std::size_t h = hash3(m_in, i);
            m_prev[i % kRing] = m_head[h];
            m_head[h] = static_cast<Index>(i);
        }
    }

    // Length (0 when below the minimum) and distance of the best match.
    std::pair<std::size_t, std::size_t> find(std::size_t pos, std::size_t maxMatch) const {
        if (pos + kMinMatch > m_in.size())
            return {0, 0};
        const std::size_t most =
            std::min({maxMatch, m_in.size() - pos, static_cast<std::size_t>(m_free[pos])});
        if (most < kMinMatch)
            return {0, 0};
        std::size_t best = 0, dist = 0;
        const char* const at = m_in.data() + pos;
        Index cand = m_head[hash3(m_in, pos)];
        for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
            auto c = static_cast<std::size_t>(cand);
            if (pos - c > kWindow)
                break;
            // Only a candidate that also matches the bytes up to where the
            // best one stopped can be longer; most fail there at once, before
            // their free run is looked up. Those bytes lie before `pos + most`.
            if (endsAlike(m_in.data() + c, at, best) && m_free[c] > best) {
                const std::size_t reach = std::min(most, static_cast<std::size_t>(m_free[c]));
                const std::size_t len = commonLength(m_in.data() + c, at, reach);
                if (len > best) {
                    best = len;
                    dist = pos - c;
                    if (len == most)
                        break;
                }
            }
            cand = m_prev[c % kRing];
        }
        if (best < kMinMatch)
            return {0, 0};
        return {best, dist};
    }

private:
    // For each position, the bytes from it on before the next pinned one,
    // at most a longest match.
    void markFreeRuns(std::span<const std::size_t> pinned) {
        const std::size_t n = m_in.size();
        m_free.assign(n, static_cast<std::uint8_t>(kMaxMatch));
        // The end of the input stops a run as a pin would.
        for (std::size_t k = 0; k < kMaxMatch && k < n; ++k)
            m_free[n - 1 - k] = static_cast<std::uint8_t>(k + 1);
        for (const std::size_t p : pinned) {
            if (p >= n)
                break;
            for (std::size_t k = 0; k <= p && k < kMaxMatch; ++k)
                m_free[p - k] = std::min(m_free[p - k], static_cast<std::uint8_t>(k));
        }
    }

    std::string_view m_in;
    std::array<Index, kHashSize> m_head;
    // The chain links of the positions within the window, by position
    // modulo the ring: a walk stops at the window's edge before it reads a
    // link that a later position reused.
    static constexpr std::size_t kRing = 2 * kWindow;
    std::array<Index, kRing> m_prev;
    std::vector<std::uint8_t> m_free;
};

// The code as it grows, group by group, noting where pinned bytes go. It
// is written into room held from the start for the most it can take.
class CodeWriter {
public:
    // `most`: the size the code can reach.
    CodeWriter(std::span<const std::size_t> pinned, std::size_t most) : m_pinned(pinned) {
        m_out.code.resize(most);
        m_at = m_out.code.data();
    }

    std::size_t size() const { return static_cast<std::size_t>(m_at - m_out.code.data()); }
    // Items of the current group used; 8: the next item opens a group.
    int bit() const { return m_bit; }
    // What the flag byte of the next item costs.
    std::size_t flagCost() const { return m_bit == 8 ? 1 : 0; }

    void literal(std::string_view in, std::size_t pos) {
        openItem();
        if (m_nextPin < m_pinned.size() && m_pinned[m_nextPin] == pos) {
            m_out.pinnedAt.push_back(size());
            ++m_nextPin;
        }
        *m_at++ = in[pos];
    }

    void reference(std::size_t length, std::size_t distance) {
        openItem();
        auto word = static_cast<std::uint16_t>(((length - kMinMatch) << 12) | (distance - 1));
        m_at[0] = static_cast<char>(word & 0xFF);
        m_at[1] = static_cast<char>(word >> 8);
        m_at += 2;
        *m_flag = static_cast<char>(*m_flag | (1 << (m_bit - 1)));
    }

    // A flag byte at the very end yields nothing: it fills the last byte
    // of a block without adding to its content.
    void closingFlag() { *m_at++ = '\0'; }

    Chunk finish(std::size_t consumed) {
        m_out.code.resize(size());
        m_out.consumed = consumed;
        return std::move(m_out);
    }

private:
    void openItem() {
        if (m_bit == 8) {
            m_flag = m_at;
            *m_at++ = '\0';
            m_bit = 0;
        }
        ++m_bit;
    }

    std::span<const std::size_t> m_pinned;
    std::size_t m_nextPin = 0;
    Chunk m_out;
    char* m_at = nullptr;
    char* m_flag = nullptr;
    int m_bit = 8;
};

// Bytes that `n` literals take when the current group has used `bit` items
// (8: a new group starts with the next item).
std::size_t literalCost(std::size_t n, int bit) {
    std::size_t room = bit == 8 ? 0 : static_cast<std::size_t>(8 - bit);
    if (n <= room)
        return n;
    return n + (n - room + 7) / 8;
}

// Puts out a reference of `length` bytes, or a literal when it is below the
// minimum, and returns the input position after it.
template <typename Index>
std::size_t putItem(CodeWriter& w, Matcher<Index>& matcher, std::string_view input, std::size_t pos,
                    std::size_t length, std::size_t distance) {
    if (length >= kMinMatch) {
        w.reference(length, distance);
    } else {
        w.literal(input, pos);
        length = 1;
    }
    matcher.insert(pos, pos + length);
    return pos + length;
}

// Greedy code of a prefix into at most `outputSize` bytes; with `matches`
// off, literals only.
template <typename Index>
Chunk codePrefixWith(std::string_view input, std::size_t outputSize,
                     std::span<const std::size_t> pinned, bool matches) {
    const std::size_t limit = input.size();
    Matcher<Index> matcher(matches ? input : std::string_view(), pinned);
    // Literals and matches never take more than the input as literals, nor
    // the code more than its room, and a closing flag byte one more.
    CodeWriter w(pinned, std::min(outputSize, literalCost(limit, 8) + 1));
    std::size_t pos = 0;
    while (pos < limit) {
        const std::size_t room = outputSize - w.size();
        const std::size_t flag = w.flagCost();
        if (room < flag + 1) {
            if (room == 1)
                w.closingFlag();
            break;
        }
        auto [len, dist] =
            matches ? matcher.find(pos, kMaxMatch) : std::pair<std::size_t, std::size_t>{};
        pos = putItem(w, matcher, input, pos, room >= flag + 2 ? len : 0, dist);
    }
    return w.finish(pos);
}

template <typename Index> bool fits(std::string_view input) {
    return input.size() <= Matcher<Index>::kMaxInput;
}

Chunk codePrefix(std::string_view input, std::size_t outputSize, std::size_t maxInput,
                 std::span<const std::size_t> pinned, bool matches) {
    input = input.substr(0, std::min(input.size(), maxInput));
    pinned = pinsBelow(pinned, input.size());
    return fits<std::int16_t>(input)
               ? codePrefixWith<std::int16_t>(input, outputSize, pinned, matches)
               : codePrefixWith<std::int32_t>(input, outputSize, pinned, matches);
}

template <typename Index>
std::optional<Chunk> exactWith(std::string_view input, std::size_t outputSize,
                               std::span<const std::size_t> pinned) {
    Matcher<Index> matcher(input, pinned);
    // Literals and matches never take more than the input as literals.
    CodeWriter w(pinned, literalCost(input.size(), 8) + 1);
    std::size_t pos = 0;
    while (pos < input.size()) {
        // The size if everything left went out as literals; literals keep
        // it, matches lower it, and it must never drop below the target.
        const std::size_t total = w.size() + literalCost(input.size() - pos, w.bit());
        if (total < outputSize)
            return std::nullopt;
        std::size_t chosen = 0, distance = 0;
        if (total > outputSize) {
            auto [len, dist] = matcher.find(pos, kMaxMatch);
            const int nextBit = w.bit() == 8 ? 1 : w.bit() + 1;
            const std::size_t cost = w.flagCost() + 2;
            for (std::size_t l = len; l >= kMinMatch; --l) {
                if (w.size() + cost + literalCost(input.size() - pos - l, nextBit) >= outputSize) {
                    chosen = l;
                    distance = dist;
                    break;
                }
            }
        }
        pos = putItem(w, matcher, input, pos, chosen, distance);
    }
    // One byte short with every group complete: a closing flag byte adds
    // nothing to the content.
    if (w.size() + 1 == outputSize && w.bit() == 8)
        w.closingFlag();
    if (w.size() != outputSize)
        return std::nullopt;
    return w.finish(input.size());
}

} // namespace

Chunk compressChunk(std::string_view input, std::size_t outputSize, std::size_t maxInput,
                    std::span<const std::size_t> pinned) {
    return codePrefix(input, outputSize, maxInput, pinned, true);
}

std::optional<Chunk> compressExact(std::string_view input, std::size_t outputSize,
                                   std::span<const std::size_t> pinned) {
    pinned = pinsBelow(pinned, input.size());
    return fits<std::int16_t>(input) ? exactWith<std::int16_t>(input, outputSize, pinned)
                                     : exactWith<std::int32_t>(input, outputSize, pinned);
}

Chunk compressFull(std::string_view input, std::size_t outputSize,
                   std::span<const std::size_t> pinned) {
    Chunk greedy = compressChunk(input, outputSize, input.size(), pinned);
    if (greedy.code.size() == outputSize || greedy.consumed < input.size())
        return greedy;
    // All of it fitted with room to spare: spend literals in place of
    // matches. Spending them to the byte now and then misses by one, which
    // a slightly shorter prefix cures.
    std::string_view prefix = input;
    for (int tries = 0; tries < kExactTries && literalCost(prefix.size(), 8) >= outputSize;
         ++tries) {
        if (std::optional<Chunk> exact = compressExact(prefix, outputSize, pinned))
            return std::move(*exact);
        prefix.remove_suffix(1);
    }
    // Literals alone fill the output whenever the input is long enough.
    return codePrefix(input, outputSize, input.size(), pinned, false);
}

std::string compress(std::string_view input) {
    return compressChunk(input, static_cast<std::size_t>(-1) / 2, input.size()).code;
}

} // namespace topicraft::hlp::lz77
