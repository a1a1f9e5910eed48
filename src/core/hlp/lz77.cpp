#include "core/hlp/lz77.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace topicraft::hlp::lz77 {

namespace {

constexpr std::size_t kHashSize = 1 << 13;
constexpr int kMaxChain = 64;

std::size_t hash3(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    return ((b(i) << 10) ^ (b(i + 1) << 5) ^ b(i + 2)) & (kHashSize - 1);
}

// Finds the longest earlier match at `pos` within the window.
class Matcher {
public:
    explicit Matcher(std::string_view in) : m_in(in), m_prev(in.size(), -1) { m_head.fill(-1); }

    void insert(std::size_t i) {
        if (i + kMinMatch > m_in.size())
            return;
        std::size_t h = hash3(m_in, i);
        m_prev[i] = m_head[h];
        m_head[h] = static_cast<std::int64_t>(i);
    }

    // Length (0 when below the minimum) and distance of the best match.
    std::pair<std::size_t, std::size_t> find(std::size_t pos, std::size_t limit,
                                             std::size_t maxMatch) const {
        if (pos + kMinMatch > limit)
            return {0, 0};
        std::size_t best = 0, dist = 0;
        std::size_t most = std::min(maxMatch, limit - pos);
        std::int64_t cand = m_head[hash3(m_in, pos)];
        for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
            auto c = static_cast<std::size_t>(cand);
            if (pos - c > kWindow)
                break;
            std::size_t len = 0;
            while (len < most && m_in[c + len] == m_in[pos + len])
                ++len;
            if (len > best) {
                best = len;
                dist = pos - c;
                if (len == most)
                    break;
            }
            cand = m_prev[c];
        }
        if (best < kMinMatch)
            return {0, 0};
        return {best, dist};
    }

private:
    std::string_view m_in;
    std::array<std::int64_t, kHashSize> m_head;
    std::vector<std::int64_t> m_prev;
};

} // namespace

Chunk compressChunk(std::string_view input, std::size_t outputSize, std::size_t maxInput) {
    const std::size_t maxMatch = kMaxMatch;
    const std::size_t limit = std::min(input.size(), maxInput);
    Matcher matcher(input.substr(0, limit));
    Chunk out;
    std::size_t pos = 0;
    std::size_t flagAt = 0;
    int bit = 8; // 8: the next item needs a new flag byte
    while (pos < limit) {
        std::size_t budget = outputSize - out.code.size();
        if (bit == 8) {
            if (budget == 0)
                break;
            if (budget == 1) {
                // A flag byte at the very end yields nothing: it fills the
                // last byte of a block without adding to its content.
                out.code.push_back('\0');
                break;
            }
            flagAt = out.code.size();
            out.code.push_back('\0');
            bit = 0;
            --budget;
        }
        if (budget == 0)
            break;
        auto [len, dist] = matcher.find(pos, limit, maxMatch);
        if (len >= kMinMatch && budget >= 2) {
            auto word = static_cast<std::uint16_t>(((len - kMinMatch) << 12) | (dist - 1));
            out.code.push_back(static_cast<char>(word & 0xFF));
            out.code.push_back(static_cast<char>(word >> 8));
            out.code[flagAt] = static_cast<char>(out.code[flagAt] | (1 << bit));
            for (std::size_t k = 0; k < len; ++k)
                matcher.insert(pos + k);
            pos += len;
        } else {
            out.code.push_back(input[pos]);
            matcher.insert(pos);
            ++pos;
        }
        ++bit;
    }
    out.consumed = pos;
    return out;
}

namespace {

// Bytes that `n` literals take when the current group has used `bit` items
// (8: a new group starts with the next item).
std::size_t literalCost(std::size_t n, int bit) {
    std::size_t room = bit == 8 ? 0 : static_cast<std::size_t>(8 - bit);
    if (n <= room)
        return n;
    return n + (n - room + 7) / 8;
}

} // namespace

std::optional<std::string> compressExact(std::string_view input, std::size_t outputSize) {
    Matcher matcher(input);
    std::string code;
    std::size_t pos = 0, flagAt = 0;
    int bit = 8;
    auto startItem = [&] {
        if (bit == 8) {
            flagAt = code.size();
            code.push_back('\0');
            bit = 0;
        }
    };
    while (pos < input.size()) {
        // The size if everything left went out as literals; literals keep
        // it, matches lower it, and it must never drop below the target.
        const std::size_t total = code.size() + literalCost(input.size() - pos, bit);
        if (total < outputSize)
            return std::nullopt;
        std::size_t chosen = 0, distance = 0;
        if (total > outputSize) {
            auto [len, dist] = matcher.find(pos, input.size(), kMaxMatch);
            const int nextBit = bit == 8 ? 1 : bit + 1;
            const std::size_t cost = (bit == 8 ? 1 : 0) + 2;
            for (std::size_t l = len; l >= kMinMatch; --l) {
                if (code.size() + cost + literalCost(input.size() - pos - l, nextBit) >=
                    outputSize) {
                    chosen = l;
                    distance = dist;
                    break;
                }
            }
        }
        startItem();
        if (chosen) {
            auto word = static_cast<std::uint16_t>(((chosen - kMinMatch) << 12) | (distance - 1));
            code.push_back(static_cast<char>(word & 0xFF));
            code.push_back(static_cast<char>(word >> 8));
            code[flagAt] = static_cast<char>(code[flagAt] | (1 << bit));
            for (std::size_t k = 0; k < chosen; ++k)
                matcher.insert(pos + k);
            pos += chosen;
        } else {
            code.push_back(input[pos]);
            matcher.insert(pos);
            ++pos;
        }
        ++bit;
    }
    // One byte short with every group complete: a closing flag byte adds
    // nothing to the content.
    if (code.size() + 1 == outputSize && bit == 8)
        code.push_back('\0');
    if (code.size() != outputSize)
        return std::nullopt;
    return code;
}

std::string compress(std::string_view input) {
    return compressChunk(input, static_cast<std::size_t>(-1) / 2, input.size()).code;
}

} // namespace topicraft::hlp::lz77
