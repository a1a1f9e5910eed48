#include "core/hlp/lz77.h"
#include "hlpreading.h"

#include <gtest/gtest.h>
#include <random>

namespace topicraft::hlp {
namespace {

std::string sampleInput(std::size_t n, int alphabet, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) {
        // Words from a small vocabulary, with now and then a random byte.
        if (rng() % 8 == 0)
            s.push_back(static_cast<char>(rng() % 256));
        else
            s += "word" + std::to_string(rng() % static_cast<unsigned>(alphabet)) + ' ';
    }
    s.resize(n);
    return s;
}

TEST(Lz77, WholeInputsDecodeBackToThemselves) {
    struct Case {
        std::string input;
    } cases[] = {{""},
                 {"a"},
                 {"abc"},
                 {std::string(5000, 'z')},
                 {sampleInput(20000, 40, 1)},
                 {sampleInput(3000, 100000, 2)}};
    for (const Case& c : cases) {
        std::string code = lz77::compress(c.input);
        EXPECT_EQ(testing::lz77Decode(code), c.input) << c.input.size();
    }
    EXPECT_LT(lz77::compress(std::string(5000, 'z')).size(), 700u);
}

TEST(Lz77, ChunksFillTheirOutputExactly) {
    const std::string input = sampleInput(60000, 50, 3);
    std::size_t pos = 0;
    int chunks = 0;
    while (pos < input.size()) {
        lz77::Chunk c = lz77::compressChunk(std::string_view(input).substr(pos), 4084, 16384);
        ASSERT_GT(c.consumed, 0u);
        EXPECT_LE(c.consumed, 16384u);
        std::string decoded = testing::lz77Decode(c.code);
        EXPECT_EQ(decoded, input.substr(pos, c.consumed));
        if (pos + c.consumed < input.size()) {
            EXPECT_EQ(c.code.size(), 4084u) << "chunk " << chunks;
        }
        pos += c.consumed;
        ++chunks;
    }
    EXPECT_GT(chunks, 3);
}

TEST(Lz77, ExactCodesFillTheOutputToTheByte) {
    struct Case {
        std::string input;
        bool fits;
    } cases[] = {
        {sampleInput(3630, 50, 4), true},   // literal-only fills 4084 exactly
        {sampleInput(6000, 50, 5), true},   // matches where they are needed
        {std::string(16000, 'q'), true},    // long runs spend literals to fill it
        {sampleInput(3000, 50, 6), false},  // too short even as literals
        {sampleInput(60000, 50, 7), false}, // too long to fit
    };
    for (const Case& c : cases) {
        auto code = lz77::compressExact(c.input, 4084);
        ASSERT_EQ(code.has_value(), c.fits) << c.input.size();
        if (!code)
            continue;
        EXPECT_EQ(code->size(), 4084u);
        EXPECT_EQ(testing::lz77Decode(*code), c.input);
    }
}

} // namespace
} // namespace topicraft::hlp
