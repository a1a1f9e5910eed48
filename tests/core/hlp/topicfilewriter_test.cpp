#include "core/hlp/topicfilewriter.h"
#include "hlpreading.h"

#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

using testing::u32At;

// A display record with `chars` characters of text, built by hand.
TopicRecord textRecord(std::size_t chars, char fill) {
    TopicRecord r;
    r.linkData1 = testing::fromHex("22 80 1C 00 80 00 00 00 00 80 00 00 82 FF");
    r.linkData2 = std::string(1, '\0') + std::string(chars, fill) + std::string(2, '\0');
    r.topicLength = static_cast<std::uint32_t>(r.linkData2.size());
    return r;
}

std::vector<TopicEntry> sampleTopics(int count) {
    std::vector<TopicEntry> topics;
    for (int t = 0; t < count; ++t) {
        TopicEntry e;
        e.title = "Topic " + std::to_string(t);
        if (t % 3 == 0)
            e.macros = {"CloseWindow()"};
        for (int r = 0; r < 1 + t % 4; ++r) {
            // Varied sizes make records straddle block ends in every way.
            TopicRecord rec = textRecord(static_cast<std::size_t>(50 + (t * 37 + r * 101) % 900),
                                         static_cast<char>('a' + (t + r) % 26));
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
void checkTopicFile(const std::string& file, bool compressed, int count,
                    const std::vector<std::uint32_t>& offsets) {
    ASSERT_EQ(file.size() % TopicFileWriter::kBlockSize, 0u);
    std::vector<testing::WalkedRecord> walked = testing::walkTopic(file, compressed);
    std::vector<TopicEntry> expected = sampleTopics(count);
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
        if (!compressed) {
            EXPECT_LE((h.pos - 12) % 16384 + 21, 4084u) << "header straddles at topic " << t;
        }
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
        checkTopicFile(file, false, count, w.topicOffsets());
        if (count == 150) {
            EXPECT_GT(file.size() / 4096, 10u);
        }
    }
}

TEST(TopicFileWriter, CompressedBlocksDecodeToTheSameRecords) {
    for (int count : {1, 40, 150}) {
        TopicFileWriter w(sampleTopics(count));
        std::string file = w.build(true);
        SCOPED_TRACE(count);
        checkTopicFile(file, true, count, w.topicOffsets());
        TopicFileWriter raw(sampleTopics(count));
        if (count == 150) {
            EXPECT_LT(file.size(), raw.build(false).size() / 2);
        }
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
