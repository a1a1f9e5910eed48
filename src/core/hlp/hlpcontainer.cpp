/*
 * Collects named internal files and lays them out as one help file: a 16-byte header, each file
 * behind its own small header in the order added, and last a directory tree of names and offsets.
 * addFile() stores content, layOut() computes the offsets and returns views in output order, and
 * build() joins those views into one string.
 */
#include "core/hlp/hlpcontainer.h"

#include "core/hlp/btreewriter.h"
#include "core/hlp/bytewriter.h"

#include <algorithm>

namespace topicraft::hlp {

namespace {
constexpr std::uint32_t kMagic = 0x00035F3F;
constexpr std::size_t kFileHeader = 16;
} // namespace

// The first field counts the nine bytes of this header (4 + 4 + 1) too, the second the content
// alone: 100 bytes of content give 109 and 100.
std::string internalFileHeader(std::size_t size, bool btree) {
    ByteWriter w;
    w.u32(static_cast<std::uint32_t>(size + 9));
    w.u32(static_cast<std::uint32_t>(size));
    w.u8(btree ? 4 : 0);
    return w.take();
}

std::string internalFile(const std::string& content, bool btree) {
    return internalFileHeader(content.size(), btree) + content;
}

std::size_t HlpContainer::File::size() const {
    std::size_t n = 0;
    for (const std::string& p : pieces)
        n += p.size();
    return n;
}

void HlpContainer::addFile(std::string name, std::string content, bool btree) {
    std::vector<std::string> pieces;
    pieces.push_back(std::move(content));
    addFile(std::move(name), std::move(pieces), btree);
}

// Names are not compared with those already present; a caller in doubt asks hasFile() first.
void HlpContainer::addFile(std::string name, std::vector<std::string> pieces, bool btree) {
    m_files.push_back({std::move(name), std::move(pieces), btree});
}

bool HlpContainer::hasFile(const std::string& name) const {
    return std::any_of(m_files.begin(), m_files.end(),
                       [&](const File& f) { return f.name == name; });
}

std::optional<std::vector<std::string_view>> HlpContainer::layOut() {
    struct Placed {
        std::string name;
        std::uint32_t offset;
    };
    std::vector<Placed> placed;
    std::vector<std::string> headers;
    // Offsets count from the start of the help file. A first file with 100 bytes of content takes
    // 16 to 124 with its header, so the next starts at 125.
    std::size_t at = kFileHeader;
    for (const File& f : m_files) {
        placed.push_back({f.name, static_cast<std::uint32_t>(at)});
        const std::size_t size = f.size();
        headers.push_back(internalFileHeader(size, f.btree));
        at += headers.back().size() + size;
    }
    // The viewer compares directory names byte by byte, like strcmp.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.name < b.name; });
    BTreeWriter tree({1024, 0x0402, "z4"});
    for (const Placed& p : placed) {
        ByteWriter leaf;
        leaf.stringz(p.name);
        leaf.u32(p.offset);
        ByteWriter key;
        key.stringz(p.name);
        tree.add({leaf.take(), key.take()});
    }
    std::optional<std::string> directory = tree.build();
    if (!directory)
        return std::nullopt;

    const auto directoryStart = static_cast<std::uint32_t>(at);
    std::string dirFile = internalFile(*directory, true);
    ByteWriter out;
    out.u32(kMagic);
    out.u32(directoryStart);
    out.i32(-1);
    out.u32(static_cast<std::uint32_t>(directoryStart + dirFile.size()));
    m_made.clear();
    // The views below point into these strings, and a vector that grows would move them. The room
    // covers the file header, one header for each file and the directory.
    m_made.reserve(headers.size() + 2);
    m_made.push_back(out.take());
    std::vector<std::string_view> pieces{m_made.back()};
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        m_made.push_back(std::move(headers[i]));
        pieces.push_back(m_made.back());
        // These views lead into m_files itself, so the content is not copied, and a later
        // addFile() can make them invalid.
        for (const std::string& p : m_files[i].pieces)
            pieces.push_back(p);
    }
    m_made.push_back(std::move(dirFile));
    pieces.push_back(m_made.back());
    return pieces;
}

std::optional<std::string> HlpContainer::build() {
    std::optional<std::vector<std::string_view>> pieces = layOut();
    if (!pieces)
        return std::nullopt;
    std::size_t size = 0;
    for (std::string_view p : *pieces)
        size += p.size();
    std::string out;
    out.reserve(size);
    for (std::string_view p : *pieces)
        out += p;
    return out;
}

} // namespace topicraft::hlp
