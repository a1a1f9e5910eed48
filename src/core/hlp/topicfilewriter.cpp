#include "core/hlp/topicfilewriter.h"

#include "core/hlp/bytewriter.h"

#include <algorithm>

namespace topicraft::hlp {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kTopicHeaderSize = 28;
constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);

std::size_t recordSize(const TopicRecord& r) {
    return TopicBlockCutter::kRecordHeader + r.linkData1.size() + r.linkData2.size();
}

} // namespace

TopicFileWriter::TopicFileWriter(std::vector<TopicEntry> topics, std::size_t maxBlocks)
    : m_topics(std::move(topics)), m_maxBlocks(std::min(maxBlocks, kMaxBlocks)) {
    for (std::size_t t = 0; t < m_topics.size(); ++t) {
        Placed header;
        header.topic = static_cast<int>(t);
        header.record.type = TopicRecord::kTopicHeader;
        header.record.linkData1.assign(kTopicHeaderSize, '\0');
        // The title, then each entry macro; the last string carries no NUL.
        std::string strings = m_topics[t].title;
        for (const std::string& m : m_topics[t].macros) {
            strings.push_back('\0');
            strings += m;
        }
        header.record.linkData2 = strings;
        m_records.push_back(std::move(header));
        for (TopicRecord& r : m_topics[t].records) {
            Placed p;
            p.topic = static_cast<int>(t);
            p.record = std::move(r);
            m_records.push_back(std::move(p));
        }
        m_topics[t].records.clear();
    }
    Placed terminator;
    terminator.record.type = TopicRecord::kTopicHeader;
    terminator.record.linkData1.assign(kTopicHeaderSize, '\0');
    m_records.push_back(std::move(terminator));
}

std::string TopicFileWriter::serialise() {
    m_lateFields.clear();
    ByteWriter w;
    auto position = [&](std::size_t record) {
        if (record == kNoRecord) {
            w.u32(kNone);
            return;
        }
        m_lateFields.push_back({w.size(), false, record});
        w.u32(0);
    };
    auto topicOffset = [&](int topic) {
        if (topic < 0) {
            w.u32(kNone);
            return;
        }
        m_lateFields.push_back({w.size(), true, static_cast<std::size_t>(topic)});
        w.u32(0);
    };
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        Placed& r = m_records[i];
        r.streamPos = w.size();
        w.i32(static_cast<std::int32_t>(recordSize(r.record)));
        w.i32(static_cast<std::int32_t>(r.record.linkData2.size()));
        position(i == 0 ? kNoRecord : i - 1);
        position(i + 1 < m_records.size() ? i + 1 : kNoRecord);
        w.i32(
            static_cast<std::int32_t>(TopicBlockCutter::kRecordHeader + r.record.linkData1.size()));
        w.u8(r.record.type);
        if (r.record.type != TopicRecord::kTopicHeader) {
            w.bytes(r.record.linkData1);
        } else if (r.topic < 0) {
            w.i32(0);
            w.u32(kNone);
            w.u32(kNone);
            w.i32(static_cast<std::int32_t>(m_topics.size()));
            w.u32(kNone);
            w.u32(kNone);
            w.u32(kNone);
        } else {
            const TopicEntry& t = m_topics[static_cast<std::size_t>(r.topic)];
            std::size_t total = 0;
            std::size_t nonScroll = kNoRecord, scroll = kNoRecord;
            std::size_t j = i;
            for (; j < m_records.size() && m_records[j].topic == r.topic; ++j) {
                const Placed& q = m_records[j];
                total += recordSize(q.record);
                if (q.record.type == TopicRecord::kTopicHeader)
                    continue;
                if (q.record.nonScroll && nonScroll == kNoRecord)
                    nonScroll = j;
                if (!q.record.nonScroll && scroll == kNoRecord)
                    scroll = j;
            }
            w.i32(static_cast<std::int32_t>(total));
            topicOffset(t.browsePrevious);
            topicOffset(t.browseNext);
            w.i32(r.topic);
            position(nonScroll);
            position(scroll);
            position(j < m_records.size() ? j : kNoRecord);
        }
        w.bytes(r.record.linkData2);
    }
    return w.take();
}

void TopicFileWriter::place(const std::vector<TopicBlockCutter::Block>& blocks) {
    m_anchorOffsets.clear();
    std::size_t b = 0;
    std::uint32_t count = 0;
    for (Placed& r : m_records) {
        // A record that spills keeps the block it starts in.
        while (r.streamPos >= blocks[b].start + blocks[b].content) {
            ++b;
            count = 0;
        }
        r.block = b;
        r.pos = topicPos(b, r.streamPos - blocks[b].start);
        r.offset = static_cast<std::uint32_t>(b * 32768) + count;
        for (const auto& [context, at] : r.record.anchors)
            m_anchorOffsets.emplace_back(context, r.offset + at);
        if (r.record.type != TopicRecord::kTopicHeader)
            count += r.record.topicLength;
    }
    m_topicOffsets.assign(m_topics.size(), 0);
    for (const Placed& r : m_records)
        if (r.topic >= 0 && r.record.type == TopicRecord::kTopicHeader)
            m_topicOffsets[static_cast<std::size_t>(r.topic)] = r.offset;
}

void TopicFileWriter::fillLateFields(std::vector<TopicBlockCutter::Block>& blocks) const {
    // The fields' bytes were pinned in stream order, and each block lists
    // where its share of them went.
    std::size_t b = 0, k = 0;
    for (const LateField& f : m_lateFields) {
        const std::uint32_t value =
            f.topicOffset ? m_topicOffsets[f.index] : m_records[f.index].pos;
        for (std::size_t i = 0; i < 4; ++i) {
            while (f.at + i >= blocks[b].start + blocks[b].content) {
                ++b;
                k = 0;
            }
            blocks[b].payload[blocks[b].pinnedAt[k++]] = static_cast<char>(value >> (8 * i));
        }
    }
}

std::vector<std::string>
TopicFileWriter::blockHeaders(const std::vector<TopicBlockCutter::Block>& blocks) const {
    // Records are in stream order, so one pass serves every block.
    std::vector<std::string> headers;
    std::uint32_t lastLink = kNone, lastHeader = 0;
    std::size_t r = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        for (; r < m_records.size() && m_records[r].streamPos < blocks[b].start; ++r) {
            lastLink = m_records[r].pos;
            if (m_records[r].record.type == TopicRecord::kTopicHeader)
                lastHeader = m_records[r].pos;
        }
        const bool startsHere = r < m_records.size() && m_records[r].block == b;
        ByteWriter w;
        w.u32(b == 0 ? kNone : lastLink);
        w.u32(startsHere ? m_records[r].pos : kNone);
        w.u32(b == 0 ? 0 : lastHeader);
        headers.push_back(w.take());
    }
    return headers;
}

std::string TopicFileWriter::build(bool compressed) {
    const std::string stream = serialise();
    std::vector<std::size_t> starts, pinned;
    starts.reserve(m_records.size());
    for (const Placed& r : m_records)
        starts.push_back(r.streamPos);
    pinned.reserve(m_lateFields.size() * 4);
    for (const LateField& f : m_lateFields)
        for (std::size_t i = 0; i < 4; ++i)
            pinned.push_back(f.at + i);
    std::vector<TopicBlockCutter::Block> blocks =
        TopicBlockCutter(stream, starts, pinned).cut(compressed);
    m_blockCount = blocks.size();
    if (!withinLimit()) {
        m_topicOffsets.clear();
        return {};
    }
    place(blocks);
    fillLateFields(blocks);
    const std::vector<std::string> headers = blockHeaders(blocks);
    std::string out;
    out.reserve(blocks.size() * kBlockSize);
    for (std::size_t b = 0; b < blocks.size(); ++b)
        out += headers[b] + blocks[b].payload;
    return out;
}

} // namespace topicraft::hlp
