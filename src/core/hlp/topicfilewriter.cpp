/*
 * Serialises topics into one growing byte stream, cuts it into blocks and fills in positions
 * afterwards. add() appends a header record and the topic's records; links go in as zeros, noted
 * as late fields with pinned bytes. Once canCut() allows, cutNext() makes the next block and
 * takeBlock() turns the records starting in it into positions, which fillLateFields() writes into
 * the output. Raw blocks are cut on the caller's thread, compressed ones on m_coder, with m_lock
 * guarding the shared state. finish() comes last: it appends the terminator, drains the rest and
 * hands over the pieces.
 */
#include "core/hlp/topicfilewriter.h"

#include "core/hlp/bytewriter.h"

#include <algorithm>

namespace topicraft::hlp {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kTopicHeaderSize = 28;
// An index no record can have; positionField() writes it as the four 0xFF bytes of kNone.
constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);
constexpr std::size_t kPieceBytes = TopicFileWriter::kBlocksPerPiece * TopicFileWriter::kBlockSize;

// Must equal the bytes record() appends. For a topic header, linkData1 is 28 zero bytes that
// record() replaces with fields of the same length: title "Intro" with the macro "A()" gives 21 +
// 28 + 9 = 58.
std::size_t recordSize(const TopicRecord& r) {
    return TopicBlockCutter::kRecordHeader + r.linkData1.size() + r.linkData2.size();
}

// The record that starts a topic: its title, then each entry macro; the
// last string carries no NUL.
TopicRecord headerRecord(const TopicEntry& t) {
    TopicRecord header;
    header.type = TopicRecord::kTopicHeader;
    header.linkData1.assign(kTopicHeaderSize, '\0');
    header.linkData2 = t.title;
    for (const std::string& m : t.macros) {
        header.linkData2.push_back('\0');
        header.linkData2 += m;
    }
    return header;
}

// Least significant byte first. `at` indexes the string itself, so a stream offset needs m_base
// taken off first.
void putU32(std::string& s, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// Drops the first `n` entries once they are at least as many as the rest,
// so that each entry is moved a bounded number of times.
template <typename T> void dropFront(std::vector<T>& v, std::size_t n) {
    // With 8 entries, n = 3 leaves the vector alone and n = 4 erases. Callers find their place by
    // binary search, so leftovers at the front do not disturb them.
    if (n > 0 && n >= v.size() - n)
        v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace

TopicFileWriter::TopicFileWriter(bool compressed, std::size_t maxBlocks)
    : m_maxBlocks(std::min(maxBlocks, kMaxBlocks)) {
    start(compressed);
}

TopicFileWriter::TopicFileWriter(std::vector<TopicEntry> topics, std::size_t maxBlocks)
    : m_given(std::move(topics)), m_maxBlocks(std::min(maxBlocks, kMaxBlocks)) {}

TopicFileWriter::~TopicFileWriter() {
    {
        // Set under the lock, so the coder cannot test its wait condition, miss the flag and then
        // sleep through the notification.
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_coder.joinable())
        m_coder.join();
}

// Resets the layout state but keeps m_given and m_maxBlocks. It takes no lock, so no coder may be
// running.
void TopicFileWriter::start(bool compressed) {
    m_complete = false;
    m_compressed = compressed;
    m_blockCount = 0;
    m_pending.clear();
    m_base = m_cutAt = 0;
    m_holdAt = SIZE_MAX;
    m_starts.clear();
    m_pins.clear();
    m_unplaced.clear();
    m_lateFields.clear();
    m_firstOpen = 0;
    m_browseSlots.clear();
    m_records = m_topics = 0;
    m_recordPos.clear();
    m_lastLink = kNone;
    m_lastHeader = 0;
    m_out.clear();
    m_topicOffsets.clear();
    m_anchorOffsets.clear();
}

std::string TopicFileWriter::build(bool compressed) {
    start(compressed);
    std::vector<TopicEntry> topics = std::move(m_given);
    // finish() adds whatever m_given still holds, and a moved-from vector is not guaranteed to be
    // empty.
    m_given.clear();
    for (TopicEntry& t : topics)
        add(std::move(t));
    std::string out;
    for (const std::string& piece : finish())
        out += piece;
    return out;
}

// A missing link is final at once, so its bytes stay unpinned. Any other link waits as a late
// field, even one to an earlier record, which keeps fields and pins in step: four pins to a field.
void TopicFileWriter::positionField(std::size_t record) {
    const std::size_t at = m_base + m_pending.size();
    if (record == kNoRecord) {
        m_pending.append(4, static_cast<char>(0xFF));
        return;
    }
    m_lateFields.push_back({at, false, record, {}, 0});
    for (std::size_t i = 0; i < 4; ++i)
        m_pins.push_back(at + i);
    m_pending.append(4, '\0');
}

void TopicFileWriter::topicOffsetField(int topic) {
    if (topic < 0) {
        m_pending.append(4, static_cast<char>(0xFF));
        return;
    }
    const std::size_t at = m_base + m_pending.size();
    m_lateFields.push_back({at, true, static_cast<std::size_t>(topic), {}, 0});
    for (std::size_t i = 0; i < 4; ++i)
        m_pins.push_back(at + i);
    m_pending.append(4, '\0');
}

void TopicFileWriter::record(const TopicRecord& r, std::size_t index, int topic,
                             const HeaderFields* topicFields) {
    const std::size_t at = m_base + m_pending.size();
    // Each writer is emptied into m_pending before a position field follows, because the field
    // takes its stream offset from the current length of m_pending.
    ByteWriter w;
    w.i32(static_cast<std::int32_t>(recordSize(r)));
    w.i32(static_cast<std::int32_t>(r.linkData2.size()));
    m_pending += w.take();
    positionField(index == 0 ? kNoRecord : index - 1);
    // Only the terminator has no record after it.
    positionField(topic < 0 && r.type == TopicRecord::kTopicHeader ? kNoRecord : index + 1);
    ByteWriter head;
    head.i32(static_cast<std::int32_t>(TopicBlockCutter::kRecordHeader + r.linkData1.size()));
    head.u8(r.type);
    m_pending += head.take();
    if (r.type != TopicRecord::kTopicHeader) {
        m_pending += r.linkData1;
    } else if (topicFields) {
        // Seven fields of four bytes each make up the 28 bytes that recordSize() counted for
        // linkData1.
        const HeaderFields& f = *topicFields;
        ByteWriter total;
        total.i32(static_cast<std::int32_t>(f.total));
        m_pending += total.take();
        if (!f.browseKnown) {
            // Open until setBrowse(): no block may reach these bytes.
            m_browseSlots.push_back({m_base + m_pending.size(), static_cast<std::size_t>(topic)});
            // The earliest slot sets the hold. setBrowse() does not lift it; finish() does.
            m_holdAt = std::min(m_holdAt, m_base + m_pending.size());
            m_pending.append(8, '\0');
        } else {
            topicOffsetField(f.browsePrevious);
            topicOffsetField(f.browseNext);
        }
        ByteWriter number;
        number.i32(topic);
        m_pending += number.take();
        positionField(f.nonScroll);
        positionField(f.scroll);
        positionField(f.nextTopic);
    } else {
        // The terminator's number is one past the last topic's index: after three topics it is 3.
        ByteWriter w2;
        w2.i32(0);
        w2.u32(kNone);
        w2.u32(kNone);
        w2.i32(static_cast<std::int32_t>(m_topics));
        w2.u32(kNone);
        w2.u32(kNone);
        w2.u32(kNone);
        m_pending += w2.take();
    }
    m_pending += r.linkData2;
    m_starts.push_back(at);
    Unplaced u;
    u.streamPos = at;
    u.topicLength = r.topicLength;
    u.header = r.type == TopicRecord::kTopicHeader;
    u.topic = topic;
    u.anchors = r.anchors;
    m_unplaced.push_back(std::move(u));
    ++m_records;
}

void TopicFileWriter::add(TopicEntry topic, bool browseKnown) {
    const TopicRecord header = headerRecord(topic);
    if (m_compressed && !m_coder.joinable())
        m_coder = std::thread([this] { codeBlocks(); });
    // Taken before any stream state is read, since the coder may be moving m_cutAt and trimming
    // m_pending.
    std::unique_lock lock(m_lock);
    // The coder keeps up, or the stream ahead of it would grow without end.
    m_changed.wait(lock,
                   [&] { return m_base + m_pending.size() - m_cutAt < kMaxAhead || !canCut(); });
    // The header takes index `first` and the records follow it. With first = 10 and three records,
    // the first of them non-scrolling, nonScroll is 11, scroll 12 and the next topic 14; after the
    // last topic that index is the terminator's.
    const std::size_t first = m_records;
    std::size_t total = recordSize(header);
    std::size_t nonScroll = kNoRecord, scroll = kNoRecord;
    for (std::size_t k = 0; k < topic.records.size(); ++k) {
        const TopicRecord& q = topic.records[k];
        total += recordSize(q);
        if (q.nonScroll && nonScroll == kNoRecord)
            nonScroll = first + 1 + k;
        if (!q.nonScroll && scroll == kNoRecord)
            scroll = first + 1 + k;
    }
    const HeaderFields fields{total,
                              browseKnown,
                              topic.browsePrevious,
                              topic.browseNext,
                              nonScroll,
                              scroll,
                              first + 1 + topic.records.size()};
    const int index = static_cast<int>(m_topics);
    record(header, first, index, &fields);
    for (std::size_t k = 0; k < topic.records.size(); ++k)
        record(topic.records[k], first + 1 + k, index, nullptr);
    ++m_topics;
    if (m_compressed) {
        // The coder is woken only once there is a block for it: a topic is
        // a fraction of a block's reach, and a wake-up per topic costs both
        // threads more than the coding of a block does.
        const bool ready = canCut();
        // Unlocked before notifying, so the woken coder does not run straight into a held lock.
        lock.unlock();
        if (ready)
            m_changed.notify_all();
    } else {
        cutBlocks();
    }
}

void TopicFileWriter::setBrowse(std::size_t topic, int previous, int next) {
    const std::lock_guard lock(m_lock);
    // A topic without an open slot is ignored, and so is a second call for the same topic, since
    // the first erases its slot.
    auto slot = std::find_if(m_browseSlots.begin(), m_browseSlots.end(),
                             [&](const BrowseSlot& s) { return s.topic == topic; });
    if (slot == m_browseSlots.end())
        return;
    const std::size_t at = slot->at;
    m_browseSlots.erase(slot);
    std::size_t k = 0;
    for (int link : {previous, next}) {
        const std::size_t field = at + 4 * k++;
        if (link < 0) {
            putU32(m_pending, field - m_base, kNone);
            continue;
        }
        // Appended out of stream order and not pinned yet. That holds because no block reaches
        // past m_holdAt before finish() sorts the fields and rebuilds the pins.
        m_lateFields.push_back({field, true, static_cast<std::size_t>(link), {}, 0});
    }
}

void TopicFileWriter::serialiseTerminator() {
    TopicRecord terminator;
    terminator.type = TopicRecord::kTopicHeader;
    terminator.linkData1.assign(kTopicHeaderSize, '\0');
    record(terminator, m_records, -1, nullptr);
}

std::vector<std::string> TopicFileWriter::finish() {
    if (!m_given.empty()) {
        std::vector<TopicEntry> topics = std::move(m_given);
        m_given.clear();
        for (TopicEntry& t : topics)
            add(std::move(t));
    }
    {
        const std::lock_guard lock(m_lock);
        // The browse fields given late go in stream order among the others;
        // they all lie past every block cut so far.
        std::stable_sort(m_lateFields.begin() + static_cast<std::ptrdiff_t>(m_firstOpen),
                         m_lateFields.end(),
                         [](const LateField& a, const LateField& b) { return a.at < b.at; });
        m_pins.clear();
        // A field may lie across a block boundary: with one at 4082 and the cut at 4084, two bytes
        // are placed already and only 4084 and 4085 are pinned again.
        for (std::size_t f = m_firstOpen; f < m_lateFields.size(); ++f)
            for (std::size_t i = 0; i < 4; ++i)
                if (m_lateFields[f].at + i >= m_cutAt)
                    m_pins.push_back(m_lateFields[f].at + i);
        // A slot that setBrowse() never answered keeps its zero bytes.
        m_holdAt = SIZE_MAX;
        serialiseTerminator();
        m_complete = true;
    }
    m_changed.notify_all();
    if (m_coder.joinable())
        m_coder.join();
    // Cuts what is left of a raw stream, and the terminator's block when no topic was added and so
    // no coder started. After a coder has run it finds nothing to cut.
    cutBlocks();
    // An empty result tells the caller that the limit was passed; m_blockCount keeps the full
    // count.
    if (!withinLimit()) {
        m_topicOffsets.clear();
        m_out.clear();
        return {};
    }
    fillLateFields();
    return std::move(m_out);
}

bool TopicFileWriter::canCut() const {
    const std::size_t end = m_base + m_pending.size();
    if (m_complete)
        return m_cutAt < end || m_blockCount == 0;
    // Until the stream is complete a block needs its whole reach, as later bytes could still
    // change its content. A raw block from 8168 waits for the stream to get to 12252.
    const std::size_t reach = TopicBlockCutter::reach(m_compressed);
    return m_cutAt + reach <= end && m_cutAt + reach <= m_holdAt;
}

void TopicFileWriter::cutBlocks() {
    while (canCut())
        cutNext(nullptr);
    trim();
}

void TopicFileWriter::codeBlocks() {
    std::unique_lock lock(m_lock);
    for (;;) {
        // Completion wakes the coder even with nothing to cut, so that it can return and finish()
        // can join it.
        m_changed.wait(lock, [&] { return m_stopping || m_complete || canCut(); });
        if (m_stopping || !canCut())
            return; // given up, or every block is cut
        cutNext(&lock);
        trim();
        m_changed.notify_all();
    }
}

void TopicFileWriter::cutNext(std::unique_lock<std::mutex>* lock) {
    // Stays valid while the lock is released: only takeBlock() moves m_cutAt, and the thread
    // cutting here is the one that calls it.
    const std::size_t start = m_cutAt;
    TopicBlockCutter::Block b;
    if (!lock) {
        b = TopicBlockCutter(m_pending, m_starts, m_pins, m_base)
                .next(start, m_compressed, m_complete);
    } else {
        // The block is coded outside the lock, from a copy of what it can
        // read: its reach, and past it the longest header it may split.
        const std::size_t end = m_base + m_pending.size();
        const std::size_t windowEnd = std::min(end, start + TopicBlockCutter::reach(m_compressed) +
                                                        TopicBlockCutter::kRecordHeader);
        // m_complete alone would not do, since the window may stop short of the stream's end.
        const bool complete = m_complete && windowEnd == end;
        const std::string window = m_pending.substr(start - m_base, windowEnd - start);
        // Steps back to the last record starting at or before the block, which headerSplitBy() may
        // need.
        auto firstStart = std::upper_bound(m_starts.begin(), m_starts.end(), start);
        if (firstStart != m_starts.begin())
            --firstStart;
        const std::vector<std::size_t> starts(
            firstStart, std::lower_bound(firstStart, m_starts.end(), windowEnd));
        const auto firstPin = std::lower_bound(m_pins.begin(), m_pins.end(), start);
        const std::vector<std::size_t> pins(firstPin,
                                            std::lower_bound(firstPin, m_pins.end(), windowEnd));
        lock->unlock();
        b = TopicBlockCutter(window, starts, pins, start).next(start, m_compressed, complete);
        lock->lock();
    }
    takeBlock(b);
}

void TopicFileWriter::trim() {
    // What lies before the next block is not read again, but for the last
    // record start before it, which a header split may still look at.
    if (m_cutAt - m_base >= std::max<std::size_t>(m_pending.size() / 2, 65536)) {
        // m_base moves together with the erase, so that a stream offset less m_base still indexes
        // m_pending. After 17 raw blocks, 69428 bytes go at once if they are at least half of it.
        m_pending.erase(0, m_cutAt - m_base);
        m_base = m_cutAt;
    }
    const auto startsAfter = std::upper_bound(m_starts.begin(), m_starts.end(), m_cutAt);
    dropFront(m_starts, static_cast<std::size_t>(
                            std::max<std::ptrdiff_t>(0, startsAfter - m_starts.begin() - 1)));
    dropFront(m_pins,
              static_cast<std::size_t>(std::lower_bound(m_pins.begin(), m_pins.end(), m_cutAt) -
                                       m_pins.begin()));
}

void TopicFileWriter::takeBlock(TopicBlockCutter::Block& b) {
    // Numbers the block before the limit is tested, so blocks past the limit are counted too.
    const std::size_t index = m_blockCount++;
    const std::size_t end = b.start + b.content;
    // The header: the last record before the block, the first that starts
    // in it, the last topic header before it.
    const bool startsHere = !m_unplaced.empty() && m_unplaced.front().streamPos < end;
    ByteWriter header;
    header.u32(index == 0 ? kNone : m_lastLink);
    header.u32(startsHere ? topicPos(index, m_unplaced.front().streamPos - b.start) : kNone);
    header.u32(index == 0 ? 0 : m_lastHeader);
    // A record that spills keeps the block it starts in.
    std::uint32_t count = 0;
    while (!m_unplaced.empty() && m_unplaced.front().streamPos < end) {
        Unplaced& r = m_unplaced.front();
        const std::uint32_t pos = topicPos(index, r.streamPos - b.start);
        // Counts characters, not bytes, from the block's start: in block 1, a record after one
        // with topicLength 40 gets 32768 + 40 = 32808.
        const std::uint32_t offset = static_cast<std::uint32_t>(index * 32768) + count;
        for (auto& [context, at] : r.anchors)
            m_anchorOffsets.emplace_back(std::move(context), offset + at);
        if (!r.header)
            count += r.topicLength;
        else if (r.topic >= 0)
            m_topicOffsets.push_back(offset);
        m_recordPos.push_back(pos);
        m_lastLink = pos;
        if (r.header)
            m_lastHeader = pos;
        m_unplaced.pop_front();
    }
    // Moves on even past the limit, or the cutting loops would never end.
    m_cutAt = end;
    if (!withinLimit())
        return; // counted only: the file will not be written
    // The pinned bytes are the late fields' bytes, in stream order.
    const std::size_t outAt = index * kBlockSize + TopicBlockCutter::kBlockHeader;
    // A pin at payload offset 100 of block 2 lands at 8192 + 12 + 100 = 8304. `placed` carries
    // over to the next block when a field is split.
    for (std::size_t at : b.pinnedAt) {
        LateField& f = m_lateFields[m_firstOpen];
        f.out[f.placed++] = static_cast<std::uint32_t>(outAt + at);
        if (f.placed == 4)
            ++m_firstOpen;
    }
    // Blocks are 4096 bytes, so a piece fills to exactly kPieceBytes before the next opens;
    // fillLateFields() relies on this to find a byte by division.
    if (m_out.empty() || m_out.back().size() >= kPieceBytes) {
        m_out.emplace_back();
        m_out.back().reserve(kPieceBytes);
    }
    m_out.back() += header.str();
    m_out.back() += b.payload;
    fillLateFields();
}

void TopicFileWriter::fillLateFields() {
    while (!m_lateFields.empty()) {
        const LateField& f = m_lateFields.front();
        const bool known =
            f.topicOffset ? f.index < m_topicOffsets.size() : f.index < m_recordPos.size();
        // One unready field holds up those behind it, so a browse link must name a topic that gets
        // added.
        if (f.placed < 4 || !known)
            break;
        const std::uint32_t value = f.topicOffset ? m_topicOffsets[f.index] : m_recordPos[f.index];
        for (std::size_t i = 0; i < 4; ++i)
            m_out[f.out[i] / kPieceBytes][f.out[i] % kPieceBytes] =
                static_cast<char>(value >> (8 * i));
        m_lateFields.pop_front();
        // The field just dropped lay before m_firstOpen, which is an index and shifts with the
        // front.
        --m_firstOpen;
    }
}

} // namespace topicraft::hlp
