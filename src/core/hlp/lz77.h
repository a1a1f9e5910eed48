#pragma once
// The LZ77 code of compressed topic blocks and bitmaps: groups of a flag
// byte and up to eight items, a set bit meaning a back-reference (12 bits of
// distance - 1, 4 bits of length - 3), a clear bit a literal byte.
//
// Pinned bytes are input bytes whose values are not final yet: the code
// carries each of them as a literal and never copies from it, so the caller
// can overwrite them in the code later without changing anything else that
// the code decodes to.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::hlp::lz77 {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;
constexpr std::size_t kWindow = 4096;

struct Chunk {
    std::string code;
    std::size_t consumed = 0;
    // The code offset of each pinned input byte consumed, in input order.
    std::vector<std::size_t> pinnedAt;
};

// Codes as long a prefix of `input` as fits into `outputSize` bytes, taking
// at most `maxInput` bytes; references never reach before the start of
// `input`. `pinned` holds ascending input offsets.
Chunk compressChunk(std::string_view input, std::size_t outputSize, std::size_t maxInput,
                    std::span<const std::size_t> pinned = {});

// Codes all of `input` into exactly `outputSize` bytes, spending literals
// where matches would leave the code short; nothing when the input does not
// fit, is too short to fill the output even as literals, or the literals
// cannot be spent to the byte.
std::optional<Chunk> compressExact(std::string_view input, std::size_t outputSize,
                                   std::span<const std::size_t> pinned = {});

// Codes a prefix of `input` into exactly `outputSize` bytes, as long a one
// as it finds; shorter only when all of `input` as literals is shorter.
Chunk compressFull(std::string_view input, std::size_t outputSize,
                   std::span<const std::size_t> pinned = {});

// All of `input`, for bitmaps.
std::string compress(std::string_view input);

} // namespace topicraft::hlp::lz77
