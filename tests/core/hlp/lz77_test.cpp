/*
 * Checks the LZ77 compressor against the separate decoder in the testing namespace, with
 * repetitive text, long runs and random bytes. Round trips show that the codes are right, and size
 * checks hold the functions with an output limit to 4084 bytes, the payload that walkTopic reads
 * from one topic block. Further tests fix the codes by digest and overwrite pinned bytes in
 * finished code. The inputs come from seeded generators, so each run sees the same bytes.
 */
#include "core/hlp/lz77.h"
#include "hlpreading.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace topicraft::hlp {
namespace {

// A small alphabet repeats its words sooner and invites more matches, while the random bytes break
// them up. std::mt19937 gives the same sequence for a seed on every platform, and the digests
// below rely on that: any change here changes them. The last word is cut so that the length is
// exactly n.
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
    // A reference covers at most 18 bytes and costs 2 bytes and a flag bit. One literal, 278
    // references and 35 flag bytes make 592, so 700 leaves some room but still demands long
    // matches.
    EXPECT_LT(lz77::compress(std::string(5000, 'z')).size(), 700u);
}

TEST(Lz77, ChunksFillTheirOutputExactly) {
    const std::string input = sampleInput(60000, 50, 3);
    std::size_t pos = 0;
    int chunks = 0;
    while (pos < input.size()) {
        lz77::Chunk c = lz77::compressChunk(std::string_view(input).substr(pos), 4084, 16384);
        // A chunk that consumed nothing would keep this loop from ending.
        ASSERT_GT(c.consumed, 0u);
        EXPECT_LE(c.consumed, 16384u);
        // Each chunk is decoded alone, so a reference back into an earlier chunk makes the decoder
        // throw.
        std::string decoded = testing::lz77Decode(c.code);
        EXPECT_EQ(decoded, input.substr(pos, c.consumed));
        // Only the last chunk may leave output unused, because its input has run out.
        if (pos + c.consumed < input.size()) {
            EXPECT_EQ(c.code.size(), 4084u) << "chunk " << chunks;
        }
        pos += c.consumed;
        ++chunks;
    }
    // With at most 16384 bytes to a chunk, 60000 bytes take at least four.
    EXPECT_GT(chunks, 3);
}

TEST(Lz77, ExactCodesFillTheOutputToTheByte) {
    // A literal costs a byte and a flag bit: 3630 literals need 3630 + 454 flag bytes = 4084,
    // while 3000 reach only 3375.
    struct Case {
        std::string input;
        bool fits;
    } cases[] = {
        {sampleInput(3630, 50, 4), true},   // literal-only fills 4084 exactly
        {sampleInput(6000, 50, 5), true},   // matches where they are needed
        {std::string(16000, 'q'), true},    // long runs spend literals to fill it
        {sampleInput(3000, 50, 6), false},  // too short even as literals
        {sampleInput(60000, 50, 7), false}, // too long to fit
        {sampleInput(7000, 50, 4), false},  // the literals cannot be spent to the byte
    };
    for (const Case& c : cases) {
        auto exact = lz77::compressExact(c.input, 4084);
        ASSERT_EQ(exact.has_value(), c.fits) << c.input.size();
        if (!exact)
            continue;
        EXPECT_EQ(exact->code.size(), 4084u);
        EXPECT_EQ(exact->consumed, c.input.size());
        EXPECT_EQ(testing::lz77Decode(exact->code), c.input);
    }
}

// Bytes with no vocabulary behind them, so there is next to nothing to match.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n)
        s.push_back(static_cast<char>(rng() % 256));
    return s;
}

TEST(Lz77, FullCodesFillTheOutputWhateverTheInput) {
    struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        {"runs", std::string(16384, 'q')},
        {"zeros after text", sampleInput(2000, 50, 8) + std::string(14384, '\0')},
        {"incompressible", randomBytes(16384, 9)},
        {"text", sampleInput(16384, 50, 10)},
        {"exact misses by one", sampleInput(7000, 50, 4)},
        {"a few bytes", "abcabcabc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lz77::Chunk full = lz77::compressFull(c.input, 4084);
        ASSERT_LE(full.consumed, c.input.size());
        // compressFull may stop before the end of the input, as it must for random bytes, so only
        // the consumed part is compared.
        EXPECT_EQ(testing::lz77Decode(full.code), c.input.substr(0, full.consumed));
        if (c.input.size() > 4000) {
            EXPECT_EQ(full.code.size(), 4084u);
        } else {
            // Nine bytes cannot fill 4084 even as literals; here all the input has to be taken
            // instead.
            EXPECT_EQ(full.consumed, c.input.size());
        }
    }
}

// The 64-bit FNV-1a hash, which relies on unsigned multiplication wrapping around. Reading the
// bytes as unsigned char keeps those from 0x80 up from being sign-extended, so the result is the
// same wherever char is signed or not.
std::uint64_t digest(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The code is part of the help file: the same topics must compile to the
// same bytes from one version of the compiler to the next, so a faster
// search for matches has to find exactly the matches it found before.
TEST(Lz77, CodesStayAsTheyWere) {
    // Groups of four neighbouring positions at 7, 308 and so on up to 16261, in ascending order:
    // 55 groups, 220 positions.
    std::vector<std::size_t> pins;
    for (std::size_t at = 7; at < 16384; at += 301)
        for (std::size_t i = 0; i < 4; ++i)
            pins.push_back(at + i);
    const std::string text = sampleInput(16384, 60, 21);
    const std::string runs =
        std::string(2000, 'a') + sampleInput(6000, 15, 22) + std::string(8384, '\0');
    const std::optional<lz77::Chunk> exact = lz77::compressExact(sampleInput(6000, 50, 5), 4084);
    // Has to come before the table, which dereferences the result.
    ASSERT_TRUE(exact);
    struct Case {
        const char* name;
        std::string code;
        std::uint64_t digest;
    } cases[] = {
        {"block of text", lz77::compressChunk(text, 4084, 16384).code, 0x559f1848592def53},
        {"block with pins", lz77::compressChunk(text, 4084, 16384, pins).code, 0xdf9da8da5fe5e4ab},
        {"runs filled exactly", lz77::compressFull(runs, 4084, pins).code, 0x69fa9a2a169522bc},
        {"exact", exact->code, 0xc8a7ff852b2ca9e2},
        // Past 32 K, as a large bitmap is.
        {"whole large input", lz77::compress(sampleInput(70000, 300, 23)), 0xc701f75d1f43401b},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digest(c.code), c.digest) << c.name;
}

// For each pinned input byte that was consumed, pinnedAt gives the offset in the code where it
// stands as a literal, in the order of the pins. Changing it there must change that one byte of
// the decoded text. If a match copied from a pinned byte, the new value would turn up a second
// time and the last comparison would fail.
TEST(Lz77, PinnedBytesCanBeOverwrittenInTheCode) {
    // Runs and repeated text invite matches over and from the pinned bytes.
    const std::string input =
        std::string(3000, 'a') + sampleInput(9000, 20, 11) + std::string(4384, '\0');
    std::vector<std::size_t> pinned;
    // The group at 2998 straddles the end of the run of 'a', those at 5000 and 5004 touch, and
    // 14000 lies among the zeros.
    for (std::size_t at : {std::size_t{0}, std::size_t{1500}, std::size_t{2998}, std::size_t{5000},
                           std::size_t{5004}, std::size_t{11990}, std::size_t{14000}})
        for (std::size_t i = 0; i < 4; ++i)
            pinned.push_back(at + i);
    struct Case {
        const char* name;
        lz77::Chunk chunk;
    } cases[] = {
        {"chunk", lz77::compressChunk(input, 4084, 16384, pinned)},
        {"exact", *lz77::compressExact(input.substr(0, 8000), 4084, pinned)},
        {"full", lz77::compressFull(input, 4084, pinned)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = input.substr(0, c.chunk.consumed);
        std::size_t k = 0;
        // The pins ascend, so the first one past the consumed input ends the check.
        for (std::size_t at : pinned) {
            if (at >= c.chunk.consumed)
                break;
            ASSERT_LT(k, c.chunk.pinnedAt.size());
            EXPECT_EQ(c.chunk.code[c.chunk.pinnedAt[k]], input[at]) << at;
            // There are 28 pins, so the values 0xA0 to 0xBB are all different and two offsets in
            // the wrong order would show.
            const char changed = static_cast<char>(0xA0 + k % 32);
            c.chunk.code[c.chunk.pinnedAt[k++]] = changed;
            expected[at] = changed;
        }
        EXPECT_EQ(k, c.chunk.pinnedAt.size());
        // Nine pins reach into the third group, so a chunk that ends too early to test the run's
        // edge does not pass.
        EXPECT_GT(k, 8u);
        EXPECT_EQ(testing::lz77Decode(c.chunk.code), expected);
    }
}

} // namespace
} // namespace topicraft::hlp
