/*
 * Turns topics into byte strings whose plain byte order is the list's order, and sorts them
 * without moving them. append() packs the keys end to end in one buffer and keeps up to date the
 * prefix they all share and whether they arrived sorted. order() skips that prefix, radix-sorts
 * the next sixteen bytes, compares whole keys only where those tie, and returns append positions
 * in sorted order. clear() fixes whether order keys lead each key, so one setting holds for a
 * whole batch.
 */
#include "core/folder/listsortkeys.h"

#include "core/base/ansi.h"
#include "core/folder/largeallocator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace topicraft::folder {

namespace {

// A key's first sixteen bytes after the common ones, as one big-endian
// 128-bit number (zero-padded): they decide nearly every comparison, and
// sorting them digit by digit costs no mispredicted branches.
struct Head {
    std::uint64_t high, low;
    std::uint32_t row;
};

constexpr int kDigits = 16;

// Digit 0 is the last of the sixteen bytes and digit 15 the first: d = 8 takes the lowest byte of
// high.
unsigned digitOf(const Head& h, int d) {
    return static_cast<unsigned>(d < 8 ? h.low >> (8 * d) : h.high >> (8 * (d - 8))) & 0xFF;
}

std::uint64_t bigEndian(std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(v);
    return v;
}

} // namespace

void ListSortKeys::reserve(std::size_t keys) {
    m_offsets.reserve(keys + 1);
    m_bytes.reserve(keys * 16);
}

void ListSortKeys::append(const VTopic& topic) {
    const std::string& name = topic.text();
    const std::size_t start = m_bytes.size();
    const std::size_t orderBytes = m_userOrder ? 2 * TopicWindowRecord::kOrderKeyCount : 0;
    m_bytes.resize(start + orderBytes + name.size());
    char* out = m_bytes.data() + start;
    // High byte first, so that bytes compare as the numbers do: 3 gives 00 03 and 258 gives 01 02.
    // Low byte first would put 258 before 3.
    if (m_userOrder)
        for (std::uint16_t k : topic.orderKeys()) {
            *out++ = static_cast<char>(k >> 8);
            *out++ = static_cast<char>(k & 0xFF);
        }
    for (char c : name)
        *out++ = static_cast<char>(ansi::toLower(static_cast<unsigned char>(c)));
    m_offsets.push_back(m_bytes.size());

    const std::size_t i = size() - 1;
    const std::string_view added = key(i);
    if (i == 0) {
        m_common = added.size();
        return;
    }
    if (m_inOrder && added < key(i - 1))
        m_inOrder = false;
    const std::string_view first = key(0);
    // The shared prefix can only shrink, so comparing with the first key is enough: after "alpha",
    // "alps" cuts it from 5 to 3.
    const std::size_t n = std::min(m_common, added.size());
    m_common = static_cast<std::size_t>(
        std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(n), added.begin())
            .first -
        first.begin());
}

std::vector<std::uint32_t> ListSortKeys::order() const {
    const std::size_t n = size();
    std::vector<Head, LargeAllocator<Head>> heads(n);
    // Which bits differ anywhere: a digit they leave out is the same in
    // every head and needs no pass.
    std::uint64_t highDiff = 0, lowDiff = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view k = key(i).substr(m_common);
        std::uint64_t high, low;
        // A shorter rest is padded bytewise, since an eight-byte copy would run into the next key:
        // "ab" gives high 0x6162000000000000 and low 0.
        if (k.size() >= 16) {
            std::memcpy(&high, k.data(), 8);
            std::memcpy(&low, k.data() + 8, 8);
            high = bigEndian(high);
            low = bigEndian(low);
        } else {
            auto byte = [&k](std::size_t j) -> std::uint64_t {
                return j < k.size() ? static_cast<unsigned char>(k[j]) : 0;
            };
            high = low = 0;
            for (std::size_t j = 0; j < 8; ++j) {
                high = (high << 8) | byte(j);
                low = (low << 8) | byte(8 + j);
            }
        }
        heads[i] = {high, low, static_cast<std::uint32_t>(i)};
        highDiff |= high ^ heads[0].high;
        lowDiff |= low ^ heads[0].low;
    }

    // Least significant digit first, each pass stable.
    std::vector<Head, LargeAllocator<Head>> spare(n);
    for (int d = 0; d < kDigits; ++d) {
        const std::uint64_t diff = d < 8 ? lowDiff >> (8 * d) : highDiff >> (8 * (d - 8));
        // If at most 4 bytes follow the prefix in every key, digits 0 to 11 are zero throughout
        // and at most four passes run.
        if ((diff & 0xFF) == 0)
            continue;
        std::array<std::uint32_t, 256> counts{};
        for (const Head& h : heads)
            ++counts[digitOf(h, d)];
        // Counts become each digit value's first free slot: 2, 0, 3 turn into 0, 2, 2.
        std::uint32_t sum = 0;
        for (std::uint32_t& k : counts)
            sum += std::exchange(k, sum);
        for (const Head& h : heads)
            spare[counts[digitOf(h, d)]++] = h;
        heads.swap(spare);
    }

    // Heads that tie are settled by the whole keys (names are unique ignoring
    // case, so the keys are too). The common bytes need no second look.
    auto less = [this](const Head& a, const Head& b) {
        return key(a.row).substr(m_common) < key(b.row).substr(m_common);
    };
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && heads[j].high == heads[i].high && heads[j].low == heads[i].low)
            ++j;
        if (j - i > 1)
            std::sort(heads.begin() + static_cast<std::ptrdiff_t>(i),
                      heads.begin() + static_cast<std::ptrdiff_t>(j), less);
        i = j;
    }

    std::vector<std::uint32_t> rows(n);
    for (std::size_t i = 0; i < n; ++i)
        rows[i] = heads[i].row;
    return rows;
}

void ListSortKeys::clear(bool userOrder) {
    m_userOrder = userOrder;
    m_inOrder = true;
    m_common = 0;
    // Swapping with a temporary gives the memory back, which clear() on the vector would not.
    decltype(m_bytes)().swap(m_bytes);
    // The single 0 left is the first key's start; append() adds only ends.
    decltype(m_offsets){0}.swap(m_offsets);
}

} // namespace topicraft::folder
