#include "core/folder/readaheadsource.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace topicraft;
using topicraft::folder::ReadAheadSource;

namespace {

// Bytes in memory that count the reads made of them and fail every read
// that touches [failFrom, failTo).
class CountingSource : public ByteSource {
public:
    explicit CountingSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override {
        ++reads;
        if (offset < failTo && offset + static_cast<std::int64_t>(n) > failFrom)
            return -1;
        return MemoryByteSource(m_bytes).readAt(offset, buffer, n);
    }
    std::int64_t size() const override { return static_cast<std::int64_t>(m_bytes.size()); }

    mutable int reads = 0;
    std::int64_t failFrom = -1, failTo = -1;

private:
    std::string m_bytes;
};

std::string patternBytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131) ^ (i >> 9));
    return s;
}

std::string readFrom(const ByteSource& s, std::int64_t offset, std::size_t n, std::int64_t& got) {
    std::string out(n, '\0');
    got = s.readAt(offset, out.data(), n);
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return out;
}

} // namespace

TEST(ReadAheadSource, GivesTheBytesOfDirectReadsForwardAndJumping) {
    const std::string bytes = patternBytes(1'500'000);
    CountingSource direct(bytes);
    ReadAheadSource ahead(direct);
    struct Read {
        std::int64_t offset;
        std::size_t n;
    };
    std::vector<Read> reads;
    // Texts of 4,000 bytes with records between them, across several buffers.
    for (std::int64_t pos = 836; pos + 4000 < 1'200'000; pos += 4000 + 60)
        reads.push_back({pos, 4000});
    const std::size_t forward = reads.size();
    // Then jumps back and forth, a read longer than the buffer, and reads
    // that run past the end of the file.
    for (Read r : {Read{100, 10}, Read{900'000, 3000}, Read{903'100, 500}, Read{5, 300'000},
                   Read{1'499'000, 4000}, Read{1'499'990, 10}, Read{1'500'000, 10}})
        reads.push_back(r);
    for (const Read& r : reads) {
        std::int64_t expectedGot = 0, got = 0;
        CountingSource reference(bytes);
        const std::string expected = readFrom(reference, r.offset, r.n, expectedGot);
        EXPECT_EQ(readFrom(ahead, r.offset, r.n, got), expected) << r.offset;
        EXPECT_EQ(got, expectedGot) << r.offset;
    }
    // The forward run took a few large reads, not one per text.
    EXPECT_LT(direct.reads, static_cast<int>(forward) / 10 + 10);
}

TEST(ReadAheadSource, AFailingReadFailsAndIsNeverAShortRead) {
    // A short read would end a text early and a save would write it cut.
    const std::string bytes = patternBytes(600'000);
    CountingSource direct(bytes);
    direct.failFrom = 300'000;
    direct.failTo = 300'001;
    ReadAheadSource ahead(direct);
    std::int64_t got = 0;
    // From about 264,000 on, every read ahead reaches the failing byte; the
    // reads themselves do not, and succeed.
    std::int64_t pos = 0;
    for (; pos + 4000 <= 300'000; pos += 4060) {
        ASSERT_EQ(readFrom(ahead, pos, 4000, got),
                  bytes.substr(static_cast<std::size_t>(pos), 4000))
            << pos;
        ASSERT_EQ(got, 4000) << pos;
    }
    // The next one touches it.
    readFrom(ahead, pos, 4000, got);
    EXPECT_EQ(got, -1);
}

TEST(ReadAheadSource, ViewsHoldTheBytesOrNothing) {
    const std::string bytes = patternBytes(700'000);
    CountingSource direct(bytes);
    direct.failFrom = 650'000;
    direct.failTo = 650'001;
    ReadAheadSource ahead(direct);
    struct Case {
        std::int64_t offset;
        std::size_t n;
        bool whole; // all n bytes can be read
    } cases[] = {
        {836, 4000, true},       // the first text of a file in list order
        {4896, 4000, true},      // the next one, from the buffer
        {261'000, 4000, true},   // runs past the end of the buffer: read again
        {100, 300, true},        // a jump back
        {600'000, 40'000, true}, // forward again, up to the failing byte
        {649'000, 4000, false},  // touches the failing byte
        {651'000, 4000, true},   // after it
        {699'000, 4000, false},  // the file ends first: no short view
        {700'000, 0, true},      // nothing at the end
        {10, 300'000, false},    // larger than the buffer
        {-1, 10, false},
    };
    for (const Case& c : cases) {
        const char* at = ahead.view(c.offset, c.n);
        ASSERT_EQ(at != nullptr, c.whole) << c.offset;
        if (at)
            EXPECT_EQ(std::string(at, c.n), bytes.substr(static_cast<std::size_t>(c.offset), c.n))
                << c.offset;
    }
    // Views in a forward run share the reads ahead.
    const int before = direct.reads;
    for (std::int64_t pos = 100'000; pos < 200'000; pos += 4060)
        ASSERT_TRUE(ahead.view(pos, 4000));
    EXPECT_LE(direct.reads - before, 2);
}
