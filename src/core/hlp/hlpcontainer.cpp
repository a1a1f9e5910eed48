#include "core/hlp/hlpcontainer.h"

#include "core/hlp/btreewriter.h"
#include "core/hlp/bytewriter.h"

#include <algorithm>

namespace topicraft::hlp {

namespace {
constexpr std::uint32_t kMagic = 0x00035F3F;
constexpr std::size_t kFileHeader = 16;
} // namespace

std::string internalFile(const std::string& content, bool btree) {
    ByteWriter w;
    w.u32(static_cast<std::uint32_t>(content.size() + 9));
    w.u32(static_cast<std::uint32_t>(content.size()));
    w.u8(btree ? 4 : 0);
    w.bytes(content);
    return w.take();
}

void HlpContainer::addFile(std::string name, std::string content, bool btree) {
    m_files.push_back({std::move(name), std::move(content), btree});
}

bool HlpContainer::hasFile(const std::string& name) const {
    return std::any_of(m_files.begin(), m_files.end(),
                       [&](const File& f) { return f.name == name; });
}

std::optional<std::string> HlpContainer::build() const {
    ByteWriter body;
    struct Placed {
        std::string name;
        std::uint32_t offset;
    };
    std::vector<Placed> placed;
    for (const File& f : m_files) {
        placed.push_back({f.name, static_cast<std::uint32_t>(kFileHeader + body.size())});
        body.bytes(internalFile(f.content, f.btree));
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

    const auto directoryStart = static_cast<std::uint32_t>(kFileHeader + body.size());
    std::string dirFile = internalFile(*directory, true);
    ByteWriter out;
    out.u32(kMagic);
    out.u32(directoryStart);
    out.i32(-1);
    out.u32(static_cast<std::uint32_t>(directoryStart + dirFile.size()));
    out.bytes(body.str());
    out.bytes(dirFile);
    return out.take();
}

} // namespace topicraft::hlp
