#include "core/hlp/indexfiles.h"

#include "core/base/ansi.h"
#include "core/hlp/btreewriter.h"
#include "core/hlp/bytewriter.h"

#include <algorithm>
#include <map>

namespace topicraft::hlp {

std::optional<std::string> contextFile(std::vector<ContextEntry> entries) {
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

namespace {
struct NoCaseThenBytes {
    bool operator()(const std::string& a, const std::string& b) const {
        int c = ansi::compareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    }
};
} // namespace

std::optional<KeywordFiles> keywordFiles(const std::vector<KeywordEntry>& entries) {
    // Keyed by the lower-case form, so spellings that differ in case merge.
    std::map<std::string, std::pair<std::string, std::vector<std::uint32_t>>> byKey;
    for (const KeywordEntry& e : entries) {
        std::string kw = e.keyword.substr(0, 255);
        auto& slot = byKey[ansi::lower(kw)];
        if (slot.first.empty())
            slot.first = kw;
        if (std::find(slot.second.begin(), slot.second.end(), e.offset) == slot.second.end())
            slot.second.push_back(e.offset);
    }
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> sorted;
    for (auto& [lower, value] : byKey)
        sorted.push_back(std::move(value));
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return NoCaseThenBytes{}(a.first, b.first); });

    BTreeWriter tree({2048, 0x0002, "F24"});
    ByteWriter data;
    for (auto& [kw, offsets] : sorted) {
        std::sort(offsets.begin(), offsets.end());
        offsets.resize(std::min<std::size_t>(offsets.size(), 0xFFFF));
        ByteWriter leaf, key;
        leaf.stringz(kw);
        leaf.u16(static_cast<std::uint16_t>(offsets.size()));
        leaf.u32(static_cast<std::uint32_t>(data.size()));
        key.stringz(kw);
        tree.add({leaf.take(), key.take()});
        for (std::uint32_t o : offsets)
            data.u32(o);
    }
    std::optional<std::string> btree = tree.build();
    if (!btree)
        return std::nullopt;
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
