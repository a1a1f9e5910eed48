/*
 * Decodes help file bytes for the tests, from little-endian integers up to directories, topic
 * records and compressed blocks. The tree readers check the tree header first and then go down
 * from the root by its level count; internalFiles uses such a walk to find the files by name.
 * walkTopic unpacks the blocks before it follows the chain of records across them. No state is
 * kept between calls, and reads past the end of the bytes throw.
 */
#include "hlpreading.h"

#include <stdexcept>

namespace topicraft::hlp::testing {

// Pairs up hex digits and skips other characters, so "37 00 0E" gives three bytes. An odd digit at
// the end is dropped.
std::string fromHex(std::string_view hex) {
    std::string out;
    int nibbles = 0, value = 0;
    for (char c : hex) {
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0)
            continue;
        value = value * 16 + v;
        if (++nibbles == 2) {
            out.push_back(static_cast<char>(value));
            nibbles = value = 0;
        }
    }
    return out;
}

std::uint16_t u16At(std::string_view s, std::size_t at) {
    if (at + 2 > s.size())
        throw std::out_of_range("u16");
    // Without the casts a byte from 0x80 up would be sign-extended and spoil the other half.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}

std::uint32_t u32At(std::string_view s, std::size_t at) {
    // Widening before the shift keeps a high word of 0x8000 or more out of the sign bit of int.
    return u16At(s, at) | (static_cast<std::uint32_t>(u16At(s, at + 2)) << 16);
}

namespace {

struct Tree {
    std::string_view bytes;
    std::uint16_t pageSize;
    std::int16_t root;
    std::int16_t levels;
    // Pages follow the 38-byte header back to back: with pages of 1024 bytes, page 2 starts at 38
    // + 2048 = 2086. The result is a view, so the caller's bytes must outlive the Tree.
    std::string_view page(int n) const { return bytes.substr(38 + n * pageSize, pageSize); }
};

Tree openTree(std::string_view t) {
    if (u16At(t, 0) != 0x293B)
        throw std::runtime_error("btree magic");
    return {t, u16At(t, 4), static_cast<std::int16_t>(u16At(t, 26)),
            static_cast<std::int16_t>(u16At(t, 32))};
}

template <typename F> std::vector<std::string> walkLeaves(std::string_view t, F entrySize) {
    Tree tree = openTree(t);
    int page = tree.root;
    // An index page keeps its leftmost child at offset 4, so levels - 1 steps lead to the first
    // leaf.
    for (int l = 1; l < tree.levels; ++l)
        page = static_cast<std::int16_t>(u16At(tree.page(page), 4));
    std::vector<std::string> out;
    // Leaves are chained through the word at offset 6. Read as a signed 16-bit number, 0xFFFF
    // becomes the -1 that ends the chain.
    while (page != -1) {
        std::string_view p = tree.page(page);
        int n = static_cast<std::int16_t>(u16At(p, 2));
        std::size_t at = 8;
        for (int i = 0; i < n; ++i) {
            std::size_t len = entrySize(p.substr(at));
            out.emplace_back(p.substr(at, len));
            at += len;
        }
        page = static_cast<std::int16_t>(u16At(p, 6));
    }
    return out;
}

} // namespace

std::vector<std::string> leafEntriesZ(std::string_view tree, std::size_t tail) {
    // The entry size covers the name, its terminator and the tail: with a tail of 4, "|bm0" takes
    // 4 + 1 + 4 = 9 bytes.
    return walkLeaves(tree, [tail](std::string_view e) { return e.find('\0') + 1 + tail; });
}

std::vector<std::string> leafEntriesFixed(std::string_view tree, int n) {
    return walkLeaves(tree, [n](std::string_view) { return static_cast<std::size_t>(n); });
}

std::map<std::string, std::string> internalFiles(std::string_view hlp) {
    std::map<std::string, std::string> files;
    // A wrong magic or total length gives an empty map, whereas a bad internal file header throws
    // below.
    if (u32At(hlp, 0) != 0x00035F3F || u32At(hlp, 12) != hlp.size())
        return files;
    auto fileAt = [&](std::uint32_t at) {
        std::uint32_t reserved = u32At(hlp, at), used = u32At(hlp, at + 4);
        if (reserved != used + 9 || at + reserved > hlp.size())
            throw std::runtime_error("file header");
        return hlp.substr(at + 9, used);
    };
    // The directory is stored as an internal file too, so it passes the same header check as the
    // files it lists.
    std::string_view dir = fileAt(u32At(hlp, 4));
    for (const std::string& e : leafEntriesZ(dir, 4)) {
        std::string name = e.substr(0, e.find('\0'));
        files[name] = std::string(fileAt(u32At(e, name.size() + 1)));
    }
    return files;
}

std::optional<std::uint32_t> lookupLong(std::string_view t, std::int32_t key) {
    Tree tree = openTree(t);
    int page = tree.root;
    for (int l = 1; l < tree.levels; ++l) {
        std::string_view p = tree.page(page);
        int n = static_cast<std::int16_t>(u16At(p, 2));
        int child = static_cast<std::int16_t>(u16At(p, 4));
        // Follows the child of the last key that is not above the one sought, or the leftmost
        // child if there is none. With keys 10 and 20 in the page, 5 goes leftmost, 15 to the
        // child of 10, and 20 to its own child.
        for (int i = 0; i < n; ++i) {
            auto k = static_cast<std::int32_t>(u32At(p, 6 + i * 6));
            if (k > key)
                break;
            child = u16At(p, 6 + i * 6 + 4);
        }
        page = child;
    }
    std::string_view p = tree.page(page);
    int n = static_cast<std::int16_t>(u16At(p, 2));
    for (int i = 0; i < n; ++i) {
        auto k = static_cast<std::int32_t>(u32At(p, 8 + i * 8));
        if (k == key)
            return u32At(p, 8 + i * 8 + 4);
        if (k > key)
            break;
    }
    return std::nullopt;
}

std::string lz77Decode(std::string_view code) {
    std::string out;
    std::size_t i = 0;
    while (i < code.size()) {
        unsigned flags = static_cast<unsigned char>(code[i++]);
        // Flag bits are used from the lowest up, clear for a literal and set for a reference. The
        // code may end before all eight are used.
        for (int bit = 0; bit < 8 && i < code.size(); ++bit, flags >>= 1) {
            if (!(flags & 1)) {
                out.push_back(code[i++]);
                continue;
            }
            if (i + 2 > code.size())
                throw std::runtime_error("cut reference");
            unsigned word = u16At(code, i);
            i += 2;
            // The word 0x2004 means distance 5 and length 5. Distances run from 1 to 4096, lengths
            // from 3 to 18.
            std::size_t distance = (word & 0xFFF) + 1, length = (word >> 12) + 3;
            if (distance > out.size())
                throw std::runtime_error("reference before start");
            // Copying byte by byte lets a reference run into its own output: distance 1 repeats
            // the last byte length times.
            for (std::size_t k = 0; k < length; ++k)
                out.push_back(out[out.size() - distance]);
        }
    }
    return out;
}

std::vector<WalkedRecord> walkTopic(std::string_view topic, bool compressed) {
    std::vector<std::string> blocks;
    for (std::size_t b = 0; b * 4096 < topic.size(); ++b) {
        std::string_view payload = topic.substr(b * 4096 + 12, 4084);
        blocks.push_back(compressed ? lz77Decode(payload) : std::string(payload));
        if (blocks.back().size() > 16384)
            throw std::runtime_error("block decodes past 16 K");
    }
    // A record that spills continues at the start of the next block.
    auto bytesAt = [&](std::uint32_t pos, std::size_t n) {
        // Positions start at 12 and give each block a slot of 16384 bytes, however few it decodes
        // to, so 16396 is the first byte of block 1.
        std::size_t block = (pos - 12) / 16384, off = (pos - 12) % 16384;
        std::string out;
        while (out.size() < n) {
            if (block >= blocks.size() || off > blocks[block].size())
                throw std::runtime_error("record past the end");
            std::size_t take = std::min(blocks[block].size() - off, n - out.size());
            out.append(blocks[block], off, take);
            ++block;
            off = 0;
        }
        return out;
    };
    std::vector<WalkedRecord> records;
    std::uint32_t pos = 12;
    // The cap on the count ends a chain that leads back into itself.
    while (pos != 0xFFFFFFFF && records.size() < 100000) {
        std::string head = bytesAt(pos, 21);
        std::uint32_t blockSize = u32At(head, 0), dataLen1 = u32At(head, 16);
        std::string body = bytesAt(pos, blockSize);
        // dataLen1 includes the 21 bytes of the record head. The first data part is therefore
        // dataLen1 - 21 bytes long, and the second takes the rest of the record.
        WalkedRecord r{pos,
                       static_cast<std::uint8_t>(head[20]),
                       body.substr(21, dataLen1 - 21),
                       body.substr(dataLen1),
                       u32At(head, 12),
                       u32At(head, 8)};
        if (u32At(head, 4) != r.linkData2.size())
            throw std::runtime_error("DataLen2");
        records.push_back(r);
        pos = r.next;
    }
    return records;
}

} // namespace topicraft::hlp::testing
