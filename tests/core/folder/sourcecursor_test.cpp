#include "core/folder/sourcecursor.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using topicraft::ByteSource;
using topicraft::MemoryByteSource;
using topicraft::folder::SourceCursor;

namespace {

std::string randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Memory that hands out fewer bytes than asked, as a read cut short by a
// signal would, and fails from `failFrom` on, as a bad sector would.
class AwkwardSource : public ByteSource {
public:
    AwkwardSource(std::string_view bytes, std::size_t mostPerRead, std::int64_t failFrom)
        : m_inner(bytes), m_most(mostPerRead), m_failFrom(failFrom) {}
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override {
        if (offset < 0 || offset >= m_failFrom)
            return -1;
        // Varying cut-offs, so that short reads end at every kind of place.
        std::size_t most = 1 + static_cast<std::size_t>(offset) % m_most;
        n = std::min({n, most, static_cast<std::size_t>(m_failFrom - offset)});
        return m_inner.readAt(offset, buffer, n);
    }
    std::int64_t size() const override { return m_inner.size(); }

private:
    MemoryByteSource m_inner;
    std::size_t m_most;
    std::int64_t m_failFrom;
};

// Remembers every read the cursor asks of the source beneath it.
class RecordingSource : public ByteSource {
public:
    struct Read {
        std::int64_t offset;
        std::size_t n;
        const void* into;
    };
    explicit RecordingSource(const ByteSource& inner) : m_inner(inner) {}
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) const override {
        reads.push_back({offset, n, buffer});
        return m_inner.readAt(offset, buffer, n);
    }
    std::int64_t size() const override { return m_inner.size(); }

    std::size_t bytesAsked(std::int64_t from = 0) const {
        std::size_t sum = 0;
        for (const Read& r : reads)
            if (r.offset >= from)
                sum += r.n;
        return sum;
    }

    mutable std::vector<Read> reads;

private:
    const ByteSource& m_inner;
};

// Reads at most `n` bytes of the first `reach` bytes of `data`: what the
// cursor must give at `pos`.
std::string expected(const std::string& data, std::int64_t reach, std::int64_t pos, std::size_t n) {
    if (pos < 0 || pos >= reach)
        return {};
    return data.substr(static_cast<std::size_t>(pos),
                       std::min<std::size_t>(n, static_cast<std::size_t>(reach - pos)));
}

struct RandomCase {
    const char* what;
    std::size_t dataSize;
    SourceCursor::ReadSizes sizes;
    std::size_t mostPerRead; // 0: a plain memory source
    std::int64_t failFrom;   // only with mostPerRead; -1: the source never fails
};

TEST(SourceCursor, RandomReadsAndSeeksGiveTheBytesOfDirectReads) {
    const RandomCase cases[] = {
        {"default sizes", 3 << 20, {}, 0, -1},
        {"tiny buffer", 20'000, {7, 100, 40}, 0, -1},
        {"one byte buffer", 5'000, {1, 1, 0}, 0, -1},
        {"short reads", 200'000, {16, 4096, 512}, 37, -1},
        {"short reads, failing", 200'000, {16, 4096, 512}, 300, 150'001},
        {"default sizes, failing", 3 << 20, {}, 5000, 1'800'003},
    };
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = randomBytes(c.dataSize, 7);
        MemoryByteSource memory(data);
        const std::int64_t failFrom = c.failFrom < 0 ? INT64_MAX : c.failFrom;
        AwkwardSource awkward(data, c.mostPerRead, failFrom);
        const ByteSource& source = c.mostPerRead ? static_cast<const ByteSource&>(awkward) : memory;
        const std::int64_t size = static_cast<std::int64_t>(data.size());
        const std::int64_t reach = std::min(size, failFrom);
        const std::int64_t largest = static_cast<std::int64_t>(c.sizes.largest);

        SourceCursor cursor(source, c.sizes);
        std::mt19937 rng(2024);
        auto below = [&](std::int64_t n) {
            return std::uniform_int_distribution<std::int64_t>(0, n - 1)(rng);
        };
        std::int64_t pos = 0;
        std::vector<char> got(std::max<std::size_t>(3 * c.sizes.largest, 300));
        for (int step = 0; step < 4000; ++step) {
            switch (below(10)) {
            case 0: // a record's content skipped: near, or beyond the buffer
                pos += below(2) ? below(64) : below(3 * largest);
                cursor.seek(pos);
                break;
            case 1: // back into what was read before
                pos = std::max<std::int64_t>(0, pos - below(2 * largest + 2));
                cursor.seek(pos);
                break;
            case 2: // anywhere, before the start and past the end included
                pos = below(size + 200) - 100;
                cursor.seek(pos);
                break;
            case 3: { // longer than any buffer
                const std::size_t n = static_cast<std::size_t>(largest + 1 + below(2 * largest));
                const std::size_t k = cursor.read(got.data(), n);
                ASSERT_EQ(std::string(got.data(), k), expected(data, reach, pos, n)) << step;
                pos += static_cast<std::int64_t>(k);
                break;
            }
            case 4: {
                std::uint16_t w = 0;
                const std::string want = expected(data, reach, pos, 2);
                ASSERT_EQ(cursor.readWord(w), want.size() == 2) << step;
                if (want.size() == 2) {
                    ASSERT_EQ(w, static_cast<unsigned char>(want[0]) |
                                     static_cast<unsigned char>(want[1]) << 8)
                        << step;
                    pos += 2;
                } else {
                    pos += static_cast<std::int64_t>(want.size()); // after the byte it had, if any
                }
                break;
            }
            default: { // names, records, length words
                const std::size_t n = static_cast<std::size_t>(below(300));
                const std::size_t k = cursor.read(got.data(), n);
                ASSERT_EQ(std::string(got.data(), k), expected(data, reach, pos, n)) << step;
                pos += static_cast<std::int64_t>(k);
                break;
            }
            }
            ASSERT_EQ(cursor.position(), pos) << step;
        }
    }
}

TEST(SourceCursor, EdgesOfTheSource) {
    const std::string data = randomBytes(100, 3);
    MemoryByteSource source(data);
    struct {
        std::int64_t seek;
        std::size_t n;
        std::size_t count;
    } cases[] = {
        {0, 100, 100}, {0, 101, 100}, {31, 2, 2}, {90, 20, 10}, {99, 1, 1},
        {100, 1, 0},   {1000, 5, 0},  {-3, 5, 0}, {0, 0, 0},    {INT64_MAX, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seek " << c.seek << ", read " << c.n);
        SourceCursor cursor(source, {8, 32, 16});
        std::string got(c.n, '\0');
        cursor.seek(c.seek);
        EXPECT_EQ(cursor.read(got.data(), c.n), c.count);
        EXPECT_EQ(got.substr(0, c.count), expected(data, 100, c.seek, c.n));
        EXPECT_EQ(cursor.position(), c.seek + static_cast<std::int64_t>(c.count));
        EXPECT_EQ(cursor.readExact(got.data(), 1), c.seek >= 0 && c.seek + c.count < 100);
    }
}

// The walk of a folder's structure: a few bytes at each place, then a seek
// over the content to the next.
void walk(SourceCursor& cursor, std::int64_t from, std::int64_t to, std::int64_t spacing) {
    char head[44];
    for (std::int64_t p = from; p + spacing <= to; p += spacing) {
        cursor.seek(p);
        ASSERT_TRUE(cursor.readExact(head, sizeof head)) << p;
    }
}

// Reads into the cursor's own buffer (not the caller's memory) never exceed the largest size.
void expectBufferBounded(const RecordingSource& source, const SourceCursor::ReadSizes& sizes,
                         const void* callerBegin = nullptr, std::size_t callerSize = 0) {
    const auto* begin = static_cast<const char*>(callerBegin);
    for (const auto& r : source.reads) {
        const auto* into = static_cast<const char*>(r.into);
        const bool intoCaller = begin && into >= begin && into < begin + callerSize;
        if (!intoCaller) {
            EXPECT_LE(r.n, sizes.largest) << "at " << r.offset;
        }
    }
}

// Random bytes behind a source that records the reads, and a cursor over it.
struct Recorded {
    Recorded(std::size_t n, std::uint32_t seed, SourceCursor::ReadSizes s = {})
        : sizes(s), data(randomBytes(n, seed)), memory(data), source(memory),
          cursor(source, sizes) {}
    const SourceCursor::ReadSizes sizes;
    const std::string data;
    MemoryByteSource memory;
    RecordingSource source;
    SourceCursor cursor;
};

TEST(SourceCursor, ClosePlacesComeInLargeReadsFarOnesInSmallReads) {
    const SourceCursor::ReadSizes sizes;
    struct {
        std::int64_t spacing;
        bool large;
    } cases[] = {
        {60, true}, {4100, true}, {sizes.denseSpacing, true}, {40'044, false}, {200'000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "spacing " << c.spacing);
        Recorded r(8 << 20, 5);
        walk(r.cursor, 0, static_cast<std::int64_t>(r.data.size()), c.spacing);
        const RecordingSource& source = r.source;
        const std::size_t places = r.data.size() / static_cast<std::size_t>(c.spacing);
        if (c.large) {
            // The buffer grows to the largest read in a few steps, then every
            // read is the largest; nothing is read twice.
            EXPECT_LE(source.reads.size(), r.data.size() / sizes.largest + 16);
            EXPECT_LE(source.bytesAsked(), r.data.size() + 2 * sizes.largest);
        } else {
            // One small read at each place; the skipped bytes are never asked for.
            EXPECT_LE(source.reads.size(), places + 1);
            EXPECT_LE(source.bytesAsked(), places * 2 * sizes.smallest);
        }
        expectBufferBounded(source, sizes);
    }
}

TEST(SourceCursor, ReadingThroughWithoutSeeksComesInLargeReads) {
    Recorded r(4 << 20, 9);
    char name[255];
    while (r.cursor.readExact(name, sizeof name)) {
    }
    EXPECT_LE(r.source.reads.size(), r.data.size() / r.sizes.largest + 16);
    expectBufferBounded(r.source, r.sizes);
}

TEST(SourceCursor, ReadsFollowAChangeOfSpacing) {
    Recorded r(12 << 20, 6);
    const SourceCursor::ReadSizes& sizes = r.sizes;
    SourceCursor& cursor = r.cursor;
    const RecordingSource& source = r.source;
    const std::int64_t mb = 1 << 20;
    walk(cursor, 0, 4 * mb, 4100);
    walk(cursor, 4 * mb, 8 * mb, 40'000);
    // Past the dense stretch's last large read, the sparse one reads small at each place.
    EXPECT_LE(source.bytesAsked(4 * mb + static_cast<std::int64_t>(sizes.largest)),
              (4 * mb / 40'000 + 1) * 2 * sizes.smallest);
    // Back to close places: the average takes a few records to fall, then the
    // reads grow again.
    const std::size_t before = source.reads.size();
    walk(cursor, 8 * mb, 12 * mb, 4100);
    EXPECT_LE(source.reads.size() - before, static_cast<std::size_t>(4 * mb) / sizes.largest + 24);
    expectBufferBounded(source, sizes);
}

TEST(SourceCursor, LongRequestsGoStraightToTheCaller) {
    Recorded r(10'000, 8, {16, 64, 32});
    std::string got(5000, '\0');
    ASSERT_TRUE(r.cursor.readExact(got.data(), 10));
    ASSERT_TRUE(r.cursor.readExact(got.data(), got.size()));
    EXPECT_EQ(got, r.data.substr(10, 5000));
    expectBufferBounded(r.source, r.sizes, got.data(), got.size());
    EXPECT_TRUE(std::any_of(r.source.reads.begin(), r.source.reads.end(), [&](const auto& read) {
        return read.into >= got.data() && read.n > r.sizes.largest;
    }));
}

} // namespace
