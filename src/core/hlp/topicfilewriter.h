#pragma once
// |TOPIC: the topics' records laid out in one stream, cut into 4 KB topic
// blocks, raw or LZ77-coded. Positions inside |TOPIC (TOPICPOS) and the
// character positions that the rest of the file refers to (TOPICOFFSET)
// both come out of the layout.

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
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::size_t kBlockHeader = 12;
    static constexpr std::size_t kPayload = kBlockSize - kBlockHeader;
    static constexpr std::size_t kRecordHeader = 21;
    static constexpr std::size_t kMaxDecoded = 16384;

    explicit TopicFileWriter(std::vector<TopicEntry> topics);

    std::string build(bool compressed);
    // After build(): each topic's TOPICOFFSET.
    const std::vector<std::uint32_t>& topicOffsets() const { return m_topicOffsets; }

    static std::uint32_t topicPos(std::size_t block, std::size_t offset) {
        return static_cast<std::uint32_t>(12 + block * 16384 + offset);
    }

private:
    struct Placed {
        TopicRecord record;
        int topic = -1; // owning topic; -1 for the terminator
        std::size_t streamPos = 0;
        std::size_t block = 0;
        std::uint32_t pos = 0;    // TOPICPOS
        std::uint32_t offset = 0; // TOPICOFFSET
    };

    // Places every record given each block's share of the stream (blocks
    // past the list hold `fallback`), and returns the stream.
    std::string layout(const std::vector<std::size_t>& capacities, std::size_t fallback);
    std::string serialise() const;
    std::vector<std::string> blockHeaders() const;
    std::string buildRaw();
    std::string buildCompressed();

    std::vector<TopicEntry> m_topics;
    std::vector<Placed> m_records;
    std::vector<std::size_t> m_blockStarts;
    std::vector<std::uint32_t> m_topicOffsets;
};

} // namespace topicraft::hlp
