#pragma once
// The LZ77 code of compressed topic blocks and bitmaps: groups of a flag
// byte and up to eight items, a set bit meaning a back-reference (12 bits of
// distance - 1, 4 bits of length - 3), a clear bit a literal byte.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::hlp::lz77 {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;
constexpr std::size_t kWindow = 4096;

struct Chunk {
    std::string code;
    std::size_t consumed = 0;
};

// Codes as long a prefix of `input` as fits into `outputSize` bytes, taking
// at most `maxInput` bytes; references never reach before the start of
// `input`.
Chunk compressChunk(std::string_view input, std::size_t outputSize, std::size_t maxInput);

// Codes all of `input` into exactly `outputSize` bytes, spending literals
// where matches would leave the code short; nothing when the input does not
// fit, or is too short to fill the output even as literals.
std::optional<std::string> compressExact(std::string_view input, std::size_t outputSize);

// All of `input`, for bitmaps.
std::string compress(std::string_view input);

} // namespace topicraft::hlp::lz77
