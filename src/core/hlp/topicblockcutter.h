#pragma once
// Cuts the topic stream into 4 KB topic blocks, front to back in one pass:
// raw blocks hold the next 4084 stream bytes, coded ones what their code
// fits into exactly 4084 bytes. A record's header never straddles two
// blocks; a block that would split one ends before it, in zeros.
//
// Bytes that hold positions are pinned: the code carries them as literals,
// so the caller fills them in once every block's extent is known, without
// recoding anything.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::hlp {

class TopicBlockCutter {
public:
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::size_t kBlockHeader = 12;
    static constexpr std::size_t kPayload = kBlockSize - kBlockHeader;
    static constexpr std::size_t kRecordHeader = 21;
    // What one block may decode to.
    static constexpr std::size_t kMaxDecoded = 16384;

    struct Block {
        std::size_t start = 0;   // its first stream byte
        std::size_t content = 0; // stream bytes it holds; zeros follow
        std::string payload;     // kPayload bytes, raw or coded
        // The payload offset of each pinned stream byte it holds, in order.
        std::vector<std::size_t> pinnedAt;
    };

    // `stream` holds the stream bytes from offset `base` on; `recordStarts`
    // and `pinned` are ascending stream offsets (the records and pins that
    // lie before `base` may be left out, except the last record starting
    // before it). All three must outlive the cutter.
    TopicBlockCutter(std::string_view stream, std::span<const std::size_t> recordStarts,
                     std::span<const std::size_t> pinned, std::size_t base = 0);

    // What one block from `start` can code, at most kPayload or kMaxDecoded
    // stream bytes ahead (the reach), which `stream` must hold unless
    // `complete` says nothing follows it. The next block starts where its
    // content ends.
    static std::size_t reach(bool compressed) { return compressed ? kMaxDecoded : kPayload; }
    Block next(std::size_t start, bool compressed, bool complete) const;

private:
    // The block from `start` holding at most the stream bytes before `end`;
    // zeros after them when `end` is not a full block further on.
    Block rawBlock(std::size_t start, std::size_t end) const;
    Block codedBlock(std::size_t start, std::size_t end) const;
    // The pinned offsets in [start, end), relative to start.
    std::vector<std::size_t> pinsIn(std::size_t start, std::size_t end) const;
    // The start of the record whose header `end` would split, or `end`.
    std::size_t headerSplitBy(std::size_t end) const;

    std::string_view m_stream;
    std::size_t m_base = 0;
    std::span<const std::size_t> m_recordStarts;
    std::span<const std::size_t> m_pinned;
};

} // namespace topicraft::hlp
