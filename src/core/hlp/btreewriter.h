#pragma once
// A B+ tree file as the viewer walks it: a header, leaf pages filled in key
// order and linked both ways, and index levels built over them until one
// root page remains. The caller supplies the entries already sorted in the
// order the reader compares with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::hlp {

struct BTreeParams {
    std::uint16_t pageSize = 2048;
    std::uint16_t flags = 0x0002;
    std::string structure;
};

struct BTreeEntry {
    std::string leaf; // the whole leaf entry: key and data
    std::string key;  // the key alone, as an index page stores it
};

struct BTreeLeaf {
    std::uint16_t page = 0;
    std::uint32_t firstEntry = 0; // index of its first entry over all leaves
};

class BTreeWriter {
public:
    explicit BTreeWriter(BTreeParams params) : m_params(std::move(params)) {}

    void add(BTreeEntry entry) { m_entries.push_back(std::move(entry)); }
    std::size_t entryCount() const { return m_entries.size(); }

    // The file's content (header and pages); nothing when an entry cannot
    // fit on a page or the tree would need more pages than a u16 counts.
    std::optional<std::string> build();
    // Filled by build(): the leaf pages in order.
    const std::vector<BTreeLeaf>& leaves() const { return m_leaves; }

    static constexpr std::size_t kHeaderSize = 38;

private:
    struct Page {
        std::string body; // entries after the page header
        int entries = 0;
        int previous = -1; // leaf: previous leaf; index: first child
        int next = -1;
        bool leaf = true;
    };
    struct LevelItem {
        std::string firstKey;
        int page;
    };

    std::vector<LevelItem> buildLeaves(std::vector<Page>& pages);
    std::vector<LevelItem> buildIndexLevel(std::vector<Page>& pages,
                                           const std::vector<LevelItem>& children);

    BTreeParams m_params;
    std::vector<BTreeEntry> m_entries;
    std::vector<BTreeLeaf> m_leaves;
};

} // namespace topicraft::hlp
