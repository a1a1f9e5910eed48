/*
 * Sorts lists of index entries and serialises them into the byte images of the look-up files.
 * Context hashes, titles and keywords go into a B+ tree through BTreeWriter, as a leaf record plus
 * a key that repeats the record's first field, while the context map is a plain counted array. The
 * keyword files are built together, because each tree record holds a byte position in the data
 * file and the map is drawn from the finished tree's leaves. A tree that cannot be built yields
 * nothing.
 */
#include "core/hlp/indexfiles.h"

#include "core/base/ansi.h"
#include "core/hlp/btreewriter.h"
#include "core/hlp/bytewriter.h"

#include <algorithm>

namespace topicraft::hlp {

std::optional<std::string> contextFile(std::vector<ContextEntry> entries) {
    // The order is that of signed numbers, so a hash with its top bit set is negative and comes
    // before 0.
    std::sort(entries.begin(), entries.end(),
              [](const ContextEntry& a, const ContextEntry& b) { return a.hash < b.hash; });
    BTreeWriter tree({2048, 0x0002, "L4"});
    for (const ContextEntry& e : entries) {
        ByteWriter leaf, key;
        leaf.i32(e.hash);
        leaf.u32(e.offset);
        key.i32(e.hash);
        tree.add({leaf.take(), key.take()});
    }
    return tree.build();
}

std::optional<std::string> titleFile(std::vector<TitleEntry> entries) {
    // A stable sort keeps titles that share an offset in the order they were given.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TitleEntry& a, const TitleEntry& b) { return a.offset < b.offset; });
    BTreeWriter tree({2048, 0x0002, "Lz"});
    for (const TitleEntry& e : entries) {
        ByteWriter leaf, key;
        leaf.u32(e.offset);
        leaf.stringz(e.title.substr(0, 255));
        key.u32(e.offset);
        tree.add({leaf.take(), key.take()});
    }
    return tree.build();
}

std::optional<KeywordFiles> keywordFiles(const std::vector<KeywordEntry>& entries) {
    // Spellings that differ in case are one keyword, shown as first spelt
    // and sorted without case: the entries in that order, each keyword's
    // together and in entry order. Indices rather than a map of copies: a
    // large help file has hundreds of thousands of entries.
    auto cut = [&](std::uint32_t i) { return std::string_view(entries[i].keyword).substr(0, 255); };
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    // The indices start out ascending and the sort is stable, so the first spelling heads its
    // group: "Window" at entry 0 and "window" at entry 5 stay in that order, and "Window" is what
    // the tree stores.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return ansi::compareNoCase(cut(a), cut(b)) < 0;
    });
    BTreeWriter tree({2048, 0x0002, "F24"});
    ByteWriter data;
    std::vector<std::uint32_t> offsets;
    for (std::size_t first = 0; first < order.size();) {
        const std::string_view kw = cut(order[first]);
        std::size_t end = first;
        offsets.clear();
        // The comparison uses the cut keywords, so two that agree in their first 255 bytes become
        // one.
        for (; end < order.size() && ansi::compareNoCase(cut(order[end]), kw) == 0; ++end)
            offsets.push_back(entries[order[end]].offset);
        first = end;
        // Sorting brings equal offsets together for unique(), so a topic that names a keyword
        // twice is listed once.
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        // The count is written in 16 bits. Cutting after duplicates are gone keeps the 65535
        // lowest distinct offsets.
        offsets.resize(std::min<std::size_t>(offsets.size(), 0xFFFF));
        ByteWriter leaf, key;
        leaf.stringz(kw);
        leaf.u16(static_cast<std::uint16_t>(offsets.size()));
        // The start of this keyword's offsets in the data, taken before they are appended below.
        // If the first keyword has 3 topics, they fill bytes 0 to 11 and the second keyword's
        // record says 12.
        leaf.u32(static_cast<std::uint32_t>(data.size()));
        key.stringz(kw);
        tree.add({leaf.take(), key.take()});
        for (std::uint32_t o : offsets)
            data.u32(o);
    }
    std::optional<std::string> btree = tree.build();
    if (!btree)
        return std::nullopt;
    // One entry for each leaf page, giving its first entry's number and its page number; the
    // leaves are read only once build() has succeeded.
    ByteWriter map;
    map.u16(static_cast<std::uint16_t>(tree.leaves().size()));
    for (const BTreeLeaf& leaf : tree.leaves()) {
        map.u32(leaf.firstEntry);
        map.u16(leaf.page);
    }
    return KeywordFiles{std::move(*btree), data.take(), map.take()};
}

std::string contextMapFile(std::vector<MapEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MapEntry& a, const MapEntry& b) { return a.id < b.id; });
    // Entries beyond what the 16-bit count can hold are dropped from the sorted end, so the
    // highest numbers go first.
    entries.resize(std::min<std::size_t>(entries.size(), 0xFFFF));
    ByteWriter w;
    w.u16(static_cast<std::uint16_t>(entries.size()));
    for (const MapEntry& e : entries) {
        w.i32(e.id);
        w.u32(e.offset);
    }
    return w.take();
}

} // namespace topicraft::hlp
