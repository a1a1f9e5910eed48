/*
 * Packs sorted entries into fixed-size pages and writes them out behind a header. build() first
 * turns down entries too big for a page, then buildLeaves() fills the leaves and buildIndexLevel()
 * is repeated over its own result until a single item, the root, is left. Both append to one
 * shared page vector, and a page's position in it is its page number, so pages must not be
 * reordered or removed once a parent refers to them.
 */
#include "core/hlp/btreewriter.h"

#include "core/hlp/bytewriter.h"

namespace topicraft::hlp {

namespace {
// A leaf header holds four 16-bit fields (free bytes, entry count, previous, next); an index page
// has no next, hence 6 bytes below.
constexpr std::size_t kLeafHeader = 8;
constexpr std::size_t kIndexHeader = 6;
constexpr int kMaxPages = 0x7FFF;
} // namespace

std::vector<BTreeWriter::LevelItem> BTreeWriter::buildLeaves(std::vector<Page>& pages) {
    std::vector<LevelItem> level;
    m_leaves.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const BTreeEntry& e = m_entries[i];
        // A page may be filled exactly: with 2048-byte pages a leaf body can reach 2040 bytes. An
        // entry is never split across pages.
        bool fits = !pages.empty() &&
                    kLeafHeader + pages.back().body.size() + e.leaf.size() <= m_params.pageSize;
        if (!fits) {
            Page p;
            p.previous = pages.empty() ? -1 : static_cast<int>(pages.size()) - 1;
            if (!pages.empty())
                pages.back().next = static_cast<int>(pages.size());
            pages.push_back(std::move(p));
            level.push_back({e.key, static_cast<int>(pages.size()) - 1});
            m_leaves.push_back(
                {static_cast<std::uint16_t>(pages.size() - 1), static_cast<std::uint32_t>(i)});
        }
        pages.back().body += e.leaf;
        ++pages.back().entries;
    }
    if (pages.empty()) {
        // An empty tree is still one (empty) leaf, which the viewer accepts.
        pages.push_back(Page{});
        // Gives build() an item to take the root page from even when there are no entries.
        level.push_back({std::string(), 0});
        m_leaves.push_back({0, 0});
    }
    return level;
}

std::vector<BTreeWriter::LevelItem>
BTreeWriter::buildIndexLevel(std::vector<Page>& pages, const std::vector<LevelItem>& children) {
    // Group the children greedily: the first of a group is PreviousPage, each
    // further one costs its key and a page number.
    std::vector<std::size_t> starts;
    std::size_t used = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The key plus its 16-bit page number.
        std::size_t entrySize = children[i].firstKey.size() + 2;
        if (starts.empty() || kIndexHeader + used + entrySize > m_params.pageSize) {
            starts.push_back(i);
            // The opening child costs nothing here: its page number goes into the page header and
            // its key moves up to the next level.
            used = 0;
        } else {
            used += entrySize;
        }
    }
    // A last group of one child would make a page without entries; take one
    // child over from the group before (which, being full, has plenty).
    if (starts.size() >= 2 && starts.back() == children.size() - 1)
        --starts.back();

    std::vector<LevelItem> level;
    for (std::size_t g = 0; g < starts.size(); ++g) {
        std::size_t begin = starts[g];
        std::size_t end = g + 1 < starts.size() ? starts[g + 1] : children.size();
        Page p;
        p.leaf = false;
        p.previous = children[begin].page;
        ByteWriter w;
        for (std::size_t i = begin + 1; i < end; ++i) {
            w.bytes(children[i].firstKey);
            w.u16(static_cast<std::uint16_t>(children[i].page));
            ++p.entries;
        }
        p.body = w.take();
        level.push_back({children[begin].firstKey, static_cast<int>(pages.size())});
        pages.push_back(std::move(p));
    }
    return level;
}

std::optional<std::string> BTreeWriter::build() {
    std::vector<Page> pages;
    // Checked up front because the packing code assumes that an entry fits on an empty page. It
    // also guarantees room for a second child in each index group, so every level comes out
    // shorter than the one below and the loop in build() ends.
    for (const BTreeEntry& e : m_entries)
        if (kLeafHeader + e.leaf.size() > m_params.pageSize ||
            kIndexHeader + e.key.size() + 2 > m_params.pageSize)
            return std::nullopt;

    std::vector<LevelItem> level = buildLeaves(pages);
    // Taken before the loop, which appends index pages to the same vector.
    const int leafCount = static_cast<int>(pages.size());
    int levels = 1;
    while (level.size() > 1) {
        level = buildIndexLevel(pages, level);
        ++levels;
        // Page numbers are written as signed 16-bit values with -1 for no page, so 32767 pages is
        // the limit.
        if (pages.size() > static_cast<std::size_t>(kMaxPages))
            return std::nullopt;
    }

    // The fields up to the page loop must add up to kHeaderSize: 6 + 16 + 12 + 4 = 38 bytes.
    ByteWriter w;
    w.u16(0x293B);
    w.u16(m_params.flags);
    w.u16(m_params.pageSize);
    w.fixedString(m_params.structure, 16);
    w.i16(0);
    w.i16(static_cast<std::int16_t>(leafCount - 1));
    w.i16(static_cast<std::int16_t>(level.front().page));
    w.i16(-1);
    w.i16(static_cast<std::int16_t>(pages.size()));
    w.i16(static_cast<std::int16_t>(levels));
    w.i32(static_cast<std::int32_t>(m_entries.size()));
    for (const Page& p : pages) {
        std::size_t header = p.leaf ? kLeafHeader : kIndexHeader;
        // Cannot wrap, since grouping kept header and body within the page. A leaf body of 2000
        // bytes in a 2048-byte page leaves 40, and as many zeros follow the body.
        w.u16(static_cast<std::uint16_t>(m_params.pageSize - header - p.body.size()));
        w.i16(static_cast<std::int16_t>(p.entries));
        w.i16(static_cast<std::int16_t>(p.previous));
        if (p.leaf)
            w.i16(static_cast<std::int16_t>(p.next));
        w.bytes(p.body);
        w.zeros(m_params.pageSize - header - p.body.size());
    }
    return w.take();
}

} // namespace topicraft::hlp
