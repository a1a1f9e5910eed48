#include "core/hlp/topicfilewriter.h"
#include "hlpreading.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <random>

namespace topicraft::hlp {
namespace {

using testing::u32At;

// How the records' text codes: one letter repeated (long runs, blocks that
// decode to the 16 K limit), words of a small vocabulary, or random bytes
// that no match shortens.
enum class Text { Runs, Words, Noise };

// A display record with `chars` characters of text, built by hand.
TopicRecord textRecord(Text kind, std::size_t chars, unsigned seed) {
    std::minstd_rand rng(seed + 1);
    std::string text;
    while (text.size() < chars) {
        if (kind == Text::Runs)
            text.push_back(static_cast<char>('a' + seed % 26));
        else if (kind == Text::Words)
            text += "word" + std::to_string(rng() % 60) + ' ';
        else
            text.push_back(static_cast<char>(rng() % 256));
    }
    text.resize(chars);
    TopicRecord r;
    r.linkData1 = testing::fromHex("22 80 1C 00 80 00 00 00 00 80 00 00 82 FF");
    r.linkData2 = std::string(1, '\0') + text + std::string(2, '\0');
    r.topicLength = static_cast<std::uint32_t>(r.linkData2.size());
    return r;
}

std::vector<TopicEntry> sampleTopics(int count, Text kind = Text::Runs) {
    std::vector<TopicEntry> topics;
    for (int t = 0; t < count; ++t) {
        TopicEntry e;
        e.title = "Topic " + std::to_string(t);
        if (t % 3 == 0)
            e.macros = {"CloseWindow()"};
        for (int r = 0; r < 1 + t % 4; ++r) {
            // Varied sizes make records straddle block ends in every way.
            TopicRecord rec =
                textRecord(kind, static_cast<std::size_t>(50 + (t * 37 + r * 101) % 900),
                           static_cast<unsigned>(t * 4 + r));
            rec.nonScroll = r == 0 && t % 2 == 0;
            e.records.push_back(rec);
        }
        e.browsePrevious = t > 0 ? t - 1 : -1;
        e.browseNext = t + 1 < count ? t + 1 : -1;
        topics.push_back(std::move(e));
    }
    return topics;
}

// Checks the walked records against the layout rules: order, headers,
// character positions and block headers.
void checkTopicFile(const std::string& file, bool compressed,
                    const std::vector<TopicEntry>& expected,
                    const std::vector<std::uint32_t>& offsets) {
    ASSERT_EQ(file.size() % TopicFileWriter::kBlockSize, 0u);
    const int count = static_cast<int>(expected.size());
    // Each compressed block is decoded on its own and must stay within 16 K.
    std::vector<testing::WalkedRecord> walked = testing::walkTopic(file, compressed);
    std::size_t expectedRecords = 1;
    for (const TopicEntry& e : expected)
        expectedRecords += 1 + e.records.size();
    ASSERT_EQ(walked.size(), expectedRecords);

    // Character positions rebuilt the way the viewer does.
    std::vector<std::uint32_t> rebuilt;
    std::uint32_t count32 = 0, lastBlock = 0xFFFFFFFF;
    std::size_t w = 0;
    for (int t = 0; t <= count; ++t, ++w) {
        const testing::WalkedRecord& h = walked[w];
        ASSERT_EQ(h.type, TopicRecord::kTopicHeader) << t;
        std::uint32_t block = (h.pos - 12) / 16384;
        if (block != lastBlock) {
            count32 = 0;
            lastBlock = block;
        }
        if (t == count) {
            EXPECT_EQ(h.next, 0xFFFFFFFFu);
            EXPECT_EQ(h.linkData2, "");
            EXPECT_EQ(u32At(h.linkData1, 4), 0xFFFFFFFFu);
            break;
        }
        rebuilt.push_back(block * 32768 + count32);
        std::string strings = expected[static_cast<std::size_t>(t)].title;
        for (const std::string& m : expected[static_cast<std::size_t>(t)].macros)
            strings += std::string(1, '\0') + m;
        EXPECT_EQ(h.linkData2, strings);
        const std::size_t first = w + 1;
        for (std::size_t r = 0; r < expected[static_cast<std::size_t>(t)].records.size(); ++r) {
            const testing::WalkedRecord& d = walked[++w];
            EXPECT_EQ(d.linkData2, expected[static_cast<std::size_t>(t)].records[r].linkData2);
            std::uint32_t b = (d.pos - 12) / 16384;
            if (b != lastBlock) {
                count32 = 0;
                lastBlock = b;
            }
            count32 += static_cast<std::uint32_t>(d.linkData2.size());
        }
        // NonScroll / Scroll / NextTopic are record positions.
        bool firstIsNonScroll = expected[static_cast<std::size_t>(t)].records[0].nonScroll;
        EXPECT_EQ(u32At(h.linkData1, 16), firstIsNonScroll ? walked[first].pos : 0xFFFFFFFFu);
        EXPECT_EQ(u32At(h.linkData1, 20), firstIsNonScroll && first + 1 > w
                                              ? 0xFFFFFFFFu
                                              : walked[firstIsNonScroll ? first + 1 : first].pos);
        EXPECT_EQ(u32At(h.linkData1, 24), walked[w + 1].pos);
        EXPECT_EQ(u32At(h.linkData1, 12), static_cast<std::uint32_t>(t));
    }
    ASSERT_EQ(rebuilt, offsets);
    // Browse links are character positions of the neighbours.
    std::size_t header = 0;
    for (int t = 0; t < count; ++t) {
        const testing::WalkedRecord& h = walked[header];
        EXPECT_EQ(u32At(h.linkData1, 4),
                  t > 0 ? offsets[static_cast<std::size_t>(t - 1)] : 0xFFFFFFFFu);
        EXPECT_EQ(u32At(h.linkData1, 8),
                  t + 1 < count ? offsets[static_cast<std::size_t>(t + 1)] : 0xFFFFFFFFu);
        header += 1 + expected[static_cast<std::size_t>(t)].records.size();
    }
    // Each record points back at the one before it.
    for (std::size_t i = 0; i < walked.size(); ++i)
        EXPECT_EQ(walked[i].previous, i == 0 ? 0xFFFFFFFFu : walked[i - 1].pos) << i;
    // No record header is split between two blocks.
    std::vector<std::size_t> decoded;
    for (std::size_t at = 12; at < file.size(); at += 4096)
        decoded.push_back(compressed ? testing::lz77Decode(file.substr(at, 4084)).size() : 4084);
    for (const testing::WalkedRecord& r : walked)
        EXPECT_LE((r.pos - 12) % 16384 + 21, decoded[(r.pos - 12) / 16384])
            << "header split at " << r.pos;
    // Each block header names the first record starting in it, the last
    // record and the last topic header that started before it.
    for (std::size_t b = 0; b * 4096 < file.size(); ++b) {
        std::uint32_t first = 0xFFFFFFFF, last = 0xFFFFFFFF, lastHeader = 0;
        for (const auto& r : walked) {
            std::size_t rb = (r.pos - 12) / 16384;
            if (rb < b) {
                last = r.pos;
                if (r.type == TopicRecord::kTopicHeader)
                    lastHeader = r.pos;
            } else if (rb == b && first == 0xFFFFFFFF) {
                first = r.pos;
            }
        }
        EXPECT_EQ(u32At(file, b * 4096), last) << "block " << b;
        EXPECT_EQ(u32At(file, b * 4096 + 4), first) << "block " << b;
        EXPECT_EQ(u32At(file, b * 4096 + 8), lastHeader) << "block " << b;
    }
}

TEST(TopicFileWriter, RawBlocksCarryRecordsAcrossBoundaries) {
    for (int count : {1, 2, 40, 150}) {
        TopicFileWriter w(sampleTopics(count));
        std::string file = w.build(false);
        SCOPED_TRACE(count);
        checkTopicFile(file, false, sampleTopics(count), w.topicOffsets());
        if (count == 150) {
            EXPECT_GT(file.size() / 4096, 10u);
        }
    }
}

TEST(TopicFileWriter, CompressedBlocksDecodeToTheSameRecords) {
    // One topic: a single block, mostly zeros after the terminator. A
    // thousand topics: some 3,500 records over a hundred blocks and more,
    // so positions and character positions in late blocks are checked too.
    // A block decodes to 16 K at most, so runs shrink to a quarter only.
    struct Case {
        Text kind;
        int count;
        double mostOfRaw; // the compressed file's size at most, as a part of the raw one
    } cases[] = {
        {Text::Runs, 1, 1.0},     {Text::Words, 1, 1.0},    {Text::Noise, 1, 1.0},
        {Text::Runs, 150, 0.3},   {Text::Words, 40, 0.8},   {Text::Runs, 1000, 0.3},
        {Text::Words, 1000, 0.5}, {Text::Noise, 300, 1.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "text " << static_cast<int>(c.kind) << ", " << c.count << " topics");
        const std::vector<TopicEntry> topics = sampleTopics(c.count, c.kind);
        TopicFileWriter w(topics);
        std::string file = w.build(true);
        checkTopicFile(file, true, topics, w.topicOffsets());
        std::string raw = TopicFileWriter(topics).build(false);
        EXPECT_LE(static_cast<double>(file.size()), c.mostOfRaw * static_cast<double>(raw.size()));
        if (c.count == 1000) {
            EXPECT_GT(w.topicOffsets().back() / 32768, 60u);
        }
    }
}

// Past the blocks a TOPICOFFSET can address the writer gives nothing rather
// than offsets that wrap round to other topics.
TEST(TopicFileWriter, MoreBlocksThanTheLimitGiveNoFile) {
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const std::vector<TopicEntry> topics = sampleTopics(150, Text::Noise);
        TopicFileWriter unlimited(topics);
        const std::string file = unlimited.build(compressed);
        ASSERT_TRUE(unlimited.withinLimit());
        const std::size_t blocks = file.size() / TopicFileWriter::kBlockSize;
        ASSERT_GT(blocks, 3u);
        EXPECT_EQ(unlimited.blockCount(), blocks);

        TopicFileWriter exact(topics, blocks);
        EXPECT_EQ(exact.build(compressed), file);
        EXPECT_TRUE(exact.withinLimit());
        EXPECT_EQ(exact.topicOffsets(), unlimited.topicOffsets());

        TopicFileWriter over(topics, blocks - 1);
        EXPECT_TRUE(over.build(compressed).empty());
        EXPECT_FALSE(over.withinLimit());
        EXPECT_EQ(over.blockCount(), blocks);
        EXPECT_TRUE(over.topicOffsets().empty());
    }
}

// Topics added one at a time, with some browse links given only after the
// last topic (as a browse sequence's are), come out byte for byte as the
// same topics given whole: the blocks held back for the open links, and the
// links filled in later, are placed and coded as if known from the start.
TEST(TopicFileWriter, BrowseLinksGivenLateGiveTheSameFile) {
    struct Case {
        Text kind;
        int count;
        int lateFrom; // the first topic whose links come late; past count: none
        int lateEvery;
    } cases[] = {
        {Text::Words, 1, 0, 1},     {Text::Words, 150, 0, 1},   {Text::Runs, 400, 0, 3},
        {Text::Words, 400, 200, 1}, {Text::Noise, 150, 149, 1}, {Text::Words, 300, 301, 1},
    };
    for (bool compressed : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (compressed ? "compressed, " : "raw, ") << c.count
                                              << " topics, late from " << c.lateFrom);
            std::vector<TopicEntry> topics = sampleTopics(c.count, c.kind);
            // Links that skip about, to earlier and later topics, and none.
            for (int t = 0; t < c.count; ++t) {
                topics[static_cast<std::size_t>(t)].browsePrevious =
                    t % 5 == 0 ? -1 : (t * 7) % c.count;
                topics[static_cast<std::size_t>(t)].browseNext =
                    t % 4 == 0 ? -1 : (t * 13 + 5) % c.count;
            }
            TopicFileWriter whole(topics);
            const std::string expected = whole.build(compressed);

            TopicFileWriter streamed(compressed, TopicFileWriter::kMaxBlocks);
            std::vector<std::size_t> late;
            for (int t = 0; t < c.count; ++t) {
                TopicEntry e = topics[static_cast<std::size_t>(t)];
                const bool known = t < c.lateFrom || (t - c.lateFrom) % c.lateEvery != 0;
                if (!known) {
                    e.browsePrevious = e.browseNext = -1;
                    late.push_back(static_cast<std::size_t>(t));
                }
                streamed.add(std::move(e), known);
            }
            for (std::size_t t : late)
                streamed.setBrowse(t, topics[t].browsePrevious, topics[t].browseNext);
            std::string file;
            for (const std::string& piece : streamed.finish())
                file += piece;
            EXPECT_EQ(file, expected);
            EXPECT_EQ(streamed.topicOffsets(), whole.topicOffsets());
        }
}

// A writer given up before its end (the sources had errors) stops its
// coder when it goes, also while blocks are held back for open links.
TEST(TopicFileWriter, AnUnfinishedWriterGoesAwayWithoutWaitingForItsEnd) {
    for (int hold : {-1, 7, 150}) {
        SCOPED_TRACE(hold);
        auto gone = std::async(std::launch::async, [hold] {
            TopicFileWriter w(true, TopicFileWriter::kMaxBlocks);
            std::vector<TopicEntry> topics = sampleTopics(200, Text::Words);
            for (std::size_t t = 0; t < topics.size(); ++t)
                w.add(std::move(topics[t]), static_cast<int>(t) != hold);
        });
        EXPECT_EQ(gone.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    }
}

TEST(TopicFileWriter, FirstTopicStartsAtTwelve) {
    TopicFileWriter w(sampleTopics(3));
    std::string file = w.build(false);
    EXPECT_EQ(u32At(file, 0), 0xFFFFFFFFu);
    EXPECT_EQ(u32At(file, 4), 12u);
    EXPECT_EQ(u32At(file, 8), 0u);
    EXPECT_EQ(w.topicOffsets().front(), 0u);
}

} // namespace
} // namespace topicraft::hlp
