#include "core/hlp/topicfilewriter.h"

#include "core/hlp/bytewriter.h"
#include "core/hlp/lz77.h"

#include <algorithm>
#include <optional>

namespace topicraft::hlp {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kTopicHeaderSize = 28;
// Stream bytes a literal-only block carries: 453 groups of a flag and eight
// literals, then a flag and six, fill the payload exactly.
constexpr std::size_t kLiteralOnlyShare = 453 * 8 + 6;
constexpr int kMaxLayoutPasses = 64;
// Percent of a first coding's share that a block is given, leaving room
// for the position fields to code differently once they are filled in.
constexpr std::size_t kShareMargin = 97;

std::size_t recordSize(const TopicRecord& r) {
    return TopicFileWriter::kRecordHeader + r.linkData1.size() + r.linkData2.size();
}

std::string literalOnly(std::string_view in, std::size_t outputSize) {
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
        out.push_back('\0');
        for (int k = 0; k < 8 && i < in.size(); ++k)
            out.push_back(in[i++]);
    }
    out.resize(std::max(out.size(), outputSize), '\0');
    return out;
}

} // namespace

TopicFileWriter::TopicFileWriter(std::vector<TopicEntry> topics) : m_topics(std::move(topics)) {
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

std::string TopicFileWriter::layout(const std::vector<std::size_t>& capacities,
                                    std::size_t fallback) {
    auto capacity = [&](std::size_t b) { return b < capacities.size() ? capacities[b] : fallback; };
    m_blockStarts.assign(1, 0);
    std::size_t block = 0;
    std::size_t end = capacity(0);
    auto nextBlock = [&] {
        ++block;
        m_blockStarts.push_back(end);
        end += capacity(block);
    };
    std::size_t p = 0;
    std::size_t lastBlock = static_cast<std::size_t>(-1);
    std::uint32_t count = 0;
    for (Placed& r : m_records) {
        while (p >= end)
            nextBlock();
        // A record header never straddles two blocks.
        if (end - p < kRecordHeader) {
            p = end;
            nextBlock();
        }
        r.streamPos = p;
        r.block = block;
        r.pos = topicPos(block, p - m_blockStarts[block]);
        if (block != lastBlock) {
            count = 0;
            lastBlock = block;
        }
        r.offset = static_cast<std::uint32_t>(block * 32768) + count;
        if (r.record.type != TopicRecord::kTopicHeader)
            count += r.record.topicLength;
        p += recordSize(r.record);
    }
    while (p > end)
        nextBlock();

    m_topicOffsets.assign(m_topics.size(), 0);
    for (const Placed& r : m_records)
        if (r.topic >= 0 && r.record.type == TopicRecord::kTopicHeader)
            m_topicOffsets[static_cast<std::size_t>(r.topic)] = r.offset;
    return serialise();
}

std::string TopicFileWriter::serialise() const {
    std::string stream;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const Placed& r = m_records[i];
        stream.resize(r.streamPos, '\0');
        ByteWriter w;
        w.i32(static_cast<std::int32_t>(recordSize(r.record)));
        w.i32(static_cast<std::int32_t>(r.record.linkData2.size()));
        w.u32(i == 0 ? kNone : m_records[i - 1].pos);
        w.u32(i + 1 < m_records.size() ? m_records[i + 1].pos : kNone);
        w.i32(static_cast<std::int32_t>(kRecordHeader + r.record.linkData1.size()));
        w.u8(r.record.type);
        if (r.record.type == TopicRecord::kTopicHeader) {
            ByteWriter h;
            if (r.topic < 0) {
                h.i32(0);
                h.u32(kNone);
                h.u32(kNone);
                h.i32(static_cast<std::int32_t>(m_topics.size()));
                h.u32(kNone);
                h.u32(kNone);
                h.u32(kNone);
            } else {
                const TopicEntry& t = m_topics[static_cast<std::size_t>(r.topic)];
                std::size_t total = 0;
                std::uint32_t nonScroll = kNone, scroll = kNone, nextTopic = kNone;
                std::size_t j = i;
                for (; j < m_records.size() && m_records[j].topic == r.topic; ++j) {
                    const Placed& q = m_records[j];
                    total += recordSize(q.record);
                    if (q.record.type == TopicRecord::kTopicHeader)
                        continue;
                    if (q.record.nonScroll && nonScroll == kNone)
                        nonScroll = q.pos;
                    if (!q.record.nonScroll && scroll == kNone)
                        scroll = q.pos;
                }
                if (j < m_records.size())
                    nextTopic = m_records[j].pos;
                auto browse = [&](int topic) {
                    return topic >= 0 ? m_topicOffsets[static_cast<std::size_t>(topic)] : kNone;
                };
                h.i32(static_cast<std::int32_t>(total));
                h.u32(browse(t.browsePrevious));
                h.u32(browse(t.browseNext));
                h.i32(r.topic);
                h.u32(nonScroll);
                h.u32(scroll);
                h.u32(nextTopic);
            }
            w.bytes(h.str());
        } else {
            w.bytes(r.record.linkData1);
        }
        w.bytes(r.record.linkData2);
        stream += w.str();
    }
    return stream;
}

std::vector<std::string> TopicFileWriter::blockHeaders() const {
    // Records are in stream order, so one pass serves every block.
    std::vector<std::string> headers;
    std::uint32_t lastLink = kNone, lastHeader = 0;
    std::size_t r = 0;
    for (std::size_t b = 0; b < m_blockStarts.size(); ++b) {
        const std::size_t start = m_blockStarts[b];
        for (; r < m_records.size() && m_records[r].streamPos < start; ++r) {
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

std::string TopicFileWriter::buildRaw() {
    std::string stream = layout({}, kPayload);
    std::vector<std::string> headers = blockHeaders();
    std::string out;
    for (std::size_t b = 0; b < m_blockStarts.size(); ++b) {
        out += headers[b];
        std::string payload = stream.substr(std::min(stream.size(), m_blockStarts[b]), kPayload);
        // The viewer copies a full payload from every block, the last too.
        payload.resize(kPayload, '\0');
        out += payload;
    }
    return out;
}

std::string TopicFileWriter::buildCompressed() {
    // Each block holds what fits, coded, into its payload, so positions hang
    // on the coding and the coding on the positions. The way out: guess each
    // block's share of the stream from a first coding, a little under what
    // fitted, then code every share into exactly one payload; a block whose
    // share no longer fits gets a smaller share and the layout is redone.
    std::vector<std::size_t> shares;
    {
        std::string stream = layout({}, kLiteralOnlyShare);
        std::size_t start = 0;
        while (start < stream.size()) {
            lz77::Chunk c =
                lz77::compressChunk(std::string_view(stream).substr(start), kPayload, kMaxDecoded);
            shares.push_back(std::max(kLiteralOnlyShare, c.consumed * kShareMargin / 100));
            start += c.consumed;
        }
    }
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        std::string stream = layout(shares, kLiteralOnlyShare);
        std::vector<std::string> headers = blockHeaders();
        std::string out;
        bool fits = true;
        // Every block that no longer fits gets a smaller share at once;
        // shares only shrink, so the passes come to an end.
        for (std::size_t b = 0; b < m_blockStarts.size(); ++b) {
            const std::size_t start = m_blockStarts[b];
            const bool last = b + 1 == m_blockStarts.size();
            std::string_view slice = std::string_view(stream).substr(
                start, last ? std::string_view::npos : m_blockStarts[b + 1] - start);
            std::optional<std::string> code;
            if (last) {
                // The last block need not be full: the padding decodes to
                // zeros after the final record.
                lz77::Chunk c = lz77::compressChunk(slice, kPayload, kMaxDecoded);
                if (c.consumed == slice.size()) {
                    c.code.resize(kPayload, '\0');
                    code = std::move(c.code);
                }
            } else {
                code = lz77::compressExact(slice, kPayload);
            }
            if (!code) {
                if (b >= shares.size())
                    shares.resize(b + 1, kLiteralOnlyShare);
                shares[b] = std::max(kLiteralOnlyShare, shares[b] * kShareMargin / 100);
                fits = false;
            }
            if (code && fits)
                out += headers[b] + *code;
        }
        if (fits)
            return out;
    }
    // No agreement: literal-only code, whose shares do not depend on content.
    std::string stream = layout({}, kLiteralOnlyShare);
    std::vector<std::string> headers = blockHeaders();
    std::string out;
    for (std::size_t b = 0; b < m_blockStarts.size(); ++b) {
        std::string_view slice = std::string_view(stream).substr(
            std::min(stream.size(), m_blockStarts[b]), kLiteralOnlyShare);
        out += headers[b] + literalOnly(slice, kPayload);
    }
    return out;
}

std::string TopicFileWriter::build(bool compressed) {
    return compressed ? buildCompressed() : buildRaw();
}

} // namespace topicraft::hlp
