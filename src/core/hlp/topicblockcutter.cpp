#include "core/hlp/topicblockcutter.h"

#include "core/hlp/lz77.h"

#include <algorithm>

namespace topicraft::hlp {

TopicBlockCutter::TopicBlockCutter(std::string_view stream,
                                   std::span<const std::size_t> recordStarts,
                                   std::span<const std::size_t> pinned, std::size_t base)
    : m_stream(stream), m_base(base), m_recordStarts(recordStarts), m_pinned(pinned) {}

TopicBlockCutter::Block TopicBlockCutter::next(std::size_t start, bool compressed,
                                               bool complete) const {
    // A block's content can only be told by coding it, and it decides
    // where the next one starts; positions stay pinned, so one pass does.
    auto block = [&](std::size_t from, std::size_t end) {
        return compressed ? codedBlock(from, end) : rawBlock(from, end);
    };
    const std::size_t size = m_base + m_stream.size();
    Block b = block(start, std::min(size, start + reach(compressed)));
    // Ending before a split header may end the coded content earlier
    // still, inside another header; each retry ends before the last.
    for (std::size_t end = start + b.content; end < size || !complete;) {
        const std::size_t header = headerSplitBy(end);
        if (header == end)
            break;
        b = block(start, header);
        end = start + b.content;
    }
    return b;
}

TopicBlockCutter::Block TopicBlockCutter::rawBlock(std::size_t start, std::size_t end) const {
    Block b;
    b.start = start;
    b.content = end - start;
    b.payload.assign(m_stream.substr(start - m_base, b.content));
    // The viewer copies a full payload from every block, the last too.
    b.payload.resize(kPayload, '\0');
    b.pinnedAt = pinsIn(start, end);
    return b;
}

TopicBlockCutter::Block TopicBlockCutter::codedBlock(std::size_t start, std::size_t end) const {
    // The viewer decodes the whole payload and reads a record that runs on
    // from the end of what it decoded, so the code must fill the payload.
    // Where the content has to stop early, zeros follow it for the code to
    // go on with; they are coded as cheaply as anything.
    std::string input(m_stream.substr(start - m_base, end - start));
    input.resize(kMaxDecoded, '\0');
    const std::vector<std::size_t> pins = pinsIn(start, end);
    lz77::Chunk c = lz77::compressFull(input, kPayload, pins);
    Block b;
    b.start = start;
    b.content = std::min(c.consumed, end - start);
    b.payload = std::move(c.code);
    b.payload.resize(kPayload, '\0');
    b.pinnedAt = std::move(c.pinnedAt);
    return b;
}

std::vector<std::size_t> TopicBlockCutter::pinsIn(std::size_t start, std::size_t end) const {
    auto from = std::lower_bound(m_pinned.begin(), m_pinned.end(), start);
    auto to = std::lower_bound(from, m_pinned.end(), end);
    std::vector<std::size_t> pins;
    pins.reserve(static_cast<std::size_t>(to - from));
    for (auto it = from; it != to; ++it)
        pins.push_back(*it - start);
    return pins;
}

std::size_t TopicBlockCutter::headerSplitBy(std::size_t end) const {
    auto after = std::upper_bound(m_recordStarts.begin(), m_recordStarts.end(), end);
    if (after == m_recordStarts.begin())
        return end;
    const std::size_t last = *(after - 1);
    return last < end && end < last + kRecordHeader ? last : end;
}

} // namespace topicraft::hlp
