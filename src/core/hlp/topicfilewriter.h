#pragma once
// |TOPIC: the topics' records laid out in one stream, cut into 4 KB topic
// blocks, raw or LZ77-coded. Positions inside |TOPIC (TOPICPOS) and the
// character positions that the rest of the file refers to (TOPICOFFSET)
// both come out of the layout.

#include "core/hlp/topicblockcutter.h"
#include "core/hlp/topicrecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace topicraft::hlp {

struct TopicEntry {
    std::string title;
    std::vector<std::string> macros;
    std::vector<TopicRecord> records;
    int browsePrevious = -1; // topic index, or -1
    int browseNext = -1;
};

class TopicFileWriter {
public:
    static constexpr std::size_t kBlockSize = TopicBlockCutter::kBlockSize;
    // A TOPICOFFSET is the block number times 32768 plus a character count,
    // in 32 bits: past this many blocks the offsets would wrap and lead to
    // other topics.
    static constexpr std::size_t kMaxBlocks = 131072;
    static_assert(std::uint64_t{kMaxBlocks} * 32768 == std::uint64_t{1} << 32);

    // `maxBlocks` below kMaxBlocks lets a test meet the limit with a small file.
    explicit TopicFileWriter(std::vector<TopicEntry> topics, std::size_t maxBlocks = kMaxBlocks);

    // The |TOPIC bytes; empty, with no offsets, when the topics need more
    // than the limit's blocks (blockCount() says how many they need).
    std::string build(bool compressed);
    std::size_t blockCount() const { return m_blockCount; }
    bool withinLimit() const { return m_blockCount <= m_maxBlocks; }
    // After build(): each topic's TOPICOFFSET.
    const std::vector<std::uint32_t>& topicOffsets() const { return m_topicOffsets; }
    // After build(): the TOPICOFFSET of each anchor the records hold, by its
    // context string, in record order.
    const std::vector<std::pair<std::string, std::uint32_t>>& anchorOffsets() const {
        return m_anchorOffsets;
    }

    static std::uint32_t topicPos(std::size_t block, std::size_t offset) {
        return static_cast<std::uint32_t>(12 + block * 16384 + offset);
    }

private:
    struct Placed {
        TopicRecord record;
        int topic = -1;            // owning topic; -1 for the terminator
        std::size_t streamPos = 0; // where it starts in the stream
        std::size_t block = 0;     // the block it starts in
        std::uint32_t pos = 0;     // TOPICPOS
        std::uint32_t offset = 0;  // TOPICOFFSET
    };
    // A field whose value is only known once the blocks are cut: a
    // record's TOPICPOS or a topic's TOPICOFFSET.
    struct LateField {
        std::size_t at = 0; // stream offset
        bool topicOffset = false;
        std::size_t index = 0; // of the record, or of the topic
    };

    // The records one after another, late fields left zero.
    std::string serialise();
    void place(const std::vector<TopicBlockCutter::Block>& blocks);
    void fillLateFields(std::vector<TopicBlockCutter::Block>& blocks) const;
    std::vector<std::string> blockHeaders(const std::vector<TopicBlockCutter::Block>& blocks) const;

    std::vector<TopicEntry> m_topics;
    std::vector<Placed> m_records;
    std::vector<LateField> m_lateFields;
    std::vector<std::uint32_t> m_topicOffsets;
    std::vector<std::pair<std::string, std::uint32_t>> m_anchorOffsets;
    std::size_t m_maxBlocks;
    std::size_t m_blockCount = 0;
};

} // namespace topicraft::hlp
