#pragma once
// |TOPIC: the topics' records laid out in one stream, cut into 4 KB topic
// blocks, raw or LZ77-coded. Positions inside |TOPIC (TOPICPOS) and the
// character positions that the rest of the file refers to (TOPICOFFSET)
// both come out of the layout.
//
// Topics go in one at a time and each block is cut as soon as the stream
// bytes it can reach are known, so that only the blocks, not the records,
// are held until the end: a block never depends on what follows its reach.

#include "core/hlp/topicblockcutter.h"
#include "core/hlp/topicrecord.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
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
    TopicFileWriter(bool compressed, std::size_t maxBlocks);
    // All topics at once, for build().
    explicit TopicFileWriter(std::vector<TopicEntry> topics, std::size_t maxBlocks = kMaxBlocks);
    ~TopicFileWriter();
    TopicFileWriter(const TopicFileWriter&) = delete;
    TopicFileWriter& operator=(const TopicFileWriter&) = delete;

    // The next topic. With `browseKnown` false its browse links are given
    // later by setBrowse(), and no block is cut past its header until then.
    void add(TopicEntry topic, bool browseKnown = true);
    // The browse links of a topic added with them unknown.
    void setBrowse(std::size_t topic, int previous, int next);
    // The |TOPIC bytes once every topic is added, in pieces of whole blocks
    // (one string would need its bytes twice over while it grows); none,
    // with no offsets, when the topics need more than the limit's blocks
    // (blockCount() says how many they need).
    std::vector<std::string> finish();

    // The topics given to the constructor, all at once, in one string.
    std::string build(bool compressed);

    // Blocks per piece of finish().
    static constexpr std::size_t kBlocksPerPiece = 256;

    std::size_t blockCount() const { return m_blockCount; }
    bool withinLimit() const { return m_blockCount <= m_maxBlocks; }
    // After finish(): each topic's TOPICOFFSET.
    const std::vector<std::uint32_t>& topicOffsets() const { return m_topicOffsets; }
    // After finish(): the TOPICOFFSET of each anchor the records hold, by
    // its context string, in record order.
    const std::vector<std::pair<std::string, std::uint32_t>>& anchorOffsets() const {
        return m_anchorOffsets;
    }

    static std::uint32_t topicPos(std::size_t block, std::size_t offset) {
        return static_cast<std::uint32_t>(12 + block * 16384 + offset);
    }

private:
    // A record serialised but not yet placed in a block.
    struct Unplaced {
        std::size_t streamPos = 0;
        std::uint32_t topicLength = 0;
        bool header = false;
        int topic = -1; // owning topic; -1 for the terminator
        std::vector<std::pair<std::string, std::uint32_t>> anchors;
    };
    // A field whose value is only known once the blocks are cut: a
    // record's TOPICPOS or a topic's TOPICOFFSET.
    struct LateField {
        std::size_t at = 0; // stream offset
        bool topicOffset = false;
        std::size_t index = 0; // of the record, or of the topic
        // Where each of its bytes went in the output, as the blocks are cut.
        std::array<std::uint32_t, 4> out{};
        std::uint8_t placed = 0;
    };
    // A topic's browse links, not known yet when its header was written.
    struct BrowseSlot {
        std::size_t at = 0; // stream offset of the two fields
        std::size_t topic = 0;
    };

    // What a topic's header record holds besides its strings.
    struct HeaderFields {
        std::size_t total = 0; // bytes of the topic's records, its header's too
        bool browseKnown = true;
        int browsePrevious = -1, browseNext = -1;
        std::size_t nonScroll = 0, scroll = 0, nextTopic = 0; // records, or none
    };

    void start(bool compressed);
    void serialiseTerminator();
    // Appends the record's header and data to the stream.
    void record(const TopicRecord& r, std::size_t index, int topic,
                const HeaderFields* topicFields);
    void positionField(std::size_t record);
    void topicOffsetField(int topic);
    // Whether the stream covers the next block's reach (any rest of it once
    // complete), and no open browse slot lies within it.
    bool canCut() const;
    // Cuts every block that can be cut now, on the caller's thread.
    void cutBlocks();
    // Compressed blocks are coded on a thread of their own while the caller
    // reads and encodes the topics that follow: it cuts every block that
    // can be cut until the stream is complete.
    void codeBlocks();
    // Cuts the next block; with `lock` (held), codes it outside the lock.
    void cutNext(std::unique_lock<std::mutex>* lock);
    void trim();
    void takeBlock(TopicBlockCutter::Block& block);
    // Fills in the late fields whose bytes are cut and whose values are
    // known, front to back, and forgets them.
    void fillLateFields();

    std::vector<TopicEntry> m_given; // for build()
    bool m_compressed = false;
    std::size_t m_maxBlocks;
    std::size_t m_blockCount = 0;

    // The stream from m_base on; what lies before it is cut already.
    std::string m_pending;
    std::size_t m_base = 0;
    std::size_t m_cutAt = 0;           // where the next block starts
    std::size_t m_holdAt = SIZE_MAX;   // the first browse slot still open
    std::vector<std::size_t> m_starts; // record starts, from the last before m_cutAt
    std::vector<std::size_t> m_pins;   // pinned stream bytes, from m_cutAt on
    std::deque<Unplaced> m_unplaced;
    // The late fields not filled in yet, in stream order, and the first of
    // them whose bytes are not all cut.
    std::deque<LateField> m_lateFields;
    std::size_t m_firstOpen = 0;
    std::vector<BrowseSlot> m_browseSlots;
    std::size_t m_records = 0; // records serialised
    std::size_t m_topics = 0;

    // Placement of the records in the blocks cut so far.
    std::vector<std::uint32_t> m_recordPos;
    std::uint32_t m_lastLink = 0xFFFFFFFF;
    std::uint32_t m_lastHeader = 0;

    std::vector<std::string> m_out;
    std::vector<std::uint32_t> m_topicOffsets;
    std::vector<std::pair<std::string, std::uint32_t>> m_anchorOffsets;

    // How far the stream may run ahead of the blocks cut.
    static constexpr std::size_t kMaxAhead = std::size_t{1} << 20;
    bool m_complete = false; // the terminator is in the stream
    bool m_stopping = false; // the writer goes away unfinished
    // Guards the stream and the placement between the caller and the coder.
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::thread m_coder;
};

} // namespace topicraft::hlp
