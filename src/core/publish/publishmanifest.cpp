/*
 * Encodes the record of a publishing into bytes and reads it back. Both directions go through the
 * same fields in the same order, so a change to one needs the same change in the other and a new
 * magic line. Decoding checks the magic and the closing digest first, then reads the fields
 * through Reader, and gives either a complete record or nothing.
 */
#include "core/publish/publishmanifest.h"

#include <cstring>

namespace topicraft::publish {

namespace {

constexpr std::string_view kMagic = "TOPICRAFT PUBLISH 1\n";

// Lowest byte first, whatever the machine's own order: 258 is written as 02 01 and six zero bytes.
void putNumber(std::string& out, std::uint64_t n) {
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// The length is cut to 32 bits, so a text must be shorter than 4 GiB.
void putText(std::string& out, std::string_view s) {
    const auto n = static_cast<std::uint32_t>(s.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    out += s;
}

// Takes fields off the front of a view and copies texts out. A false from text() may come after
// its count was consumed, so the reader is of no use after a failure.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool number(std::uint64_t& n) {
        if (m_bytes.size() < 8)
            return false;
        n = 0;
        // The cast to unsigned char keeps a byte from 0x80 up from being sign-extended over the
        // higher bits.
        for (int i = 0; i < 8; ++i)
            n |= std::uint64_t{static_cast<unsigned char>(m_bytes[static_cast<std::size_t>(i)])}
                 << (8 * i);
        m_bytes.remove_prefix(8);
        return true;
    }
    bool text(std::string& s) {
        if (m_bytes.size() < 4)
            return false;
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= std::uint32_t{static_cast<unsigned char>(m_bytes[static_cast<std::size_t>(i)])}
                 << (8 * i);
        m_bytes.remove_prefix(4);
        if (m_bytes.size() < n)
            return false;
        s.assign(m_bytes.substr(0, n));
        m_bytes.remove_prefix(n);
        return true;
    }
    bool done() const { return m_bytes.empty(); }
    std::size_t left() const { return m_bytes.size(); }

private:
    std::string_view m_bytes;
};

void putDigest(std::string& out, const helpgen::Digest& d) {
    putNumber(out, d.low);
    putNumber(out, d.high);
}

} // namespace

std::string encodePublishManifest(const PublishManifest& m) {
    std::string out(kMagic);
    putText(out, m.outputIdentity);
    putNumber(out, m.files.size());
    for (const PublishManifest::File& f : m.files) {
        putText(out, f.name);
        putDigest(out, f.bytes);
        putNumber(out, f.inode);
        putNumber(out, f.size);
        // Stored as its bit pattern and cast back when read, so a time before the epoch survives
        // as well.
        putNumber(out, static_cast<std::uint64_t>(f.modifiedNs));
    }
    // The digest is computed before putDigest() appends to out, so it covers everything but
    // itself.
    putDigest(out, helpgen::Digest::of(out));
    return out;
}

std::optional<PublishManifest> decodePublishManifest(std::string_view bytes) {
    // At least 20 bytes of magic and 16 of digest must be there, which keeps the subtraction below
    // from wrapping around.
    if (bytes.size() < kMagic.size() + 16 || bytes.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 16);
    std::string trailer;
    putDigest(trailer, helpgen::Digest::of(body));
    if (bytes.substr(body.size()) != trailer)
        return std::nullopt;
    Reader r(body.substr(kMagic.size()));
    PublishManifest m;
    std::uint64_t count = 0;
    if (!r.text(m.outputIdentity) || !r.number(count))
        return std::nullopt;
    // Each file takes at least 44 bytes: a count that claims more than the
    // record holds is damage, not a reason to reserve memory.
    if (count > r.left() / 44)
        return std::nullopt;
    // The 44 is a name's 4-byte length, 16 bytes of digest and three 8-byte numbers. With 100
    // bytes left, a count of 2 passes and 3 is refused before this allocation.
    m.files.resize(static_cast<std::size_t>(count));
    for (PublishManifest::File& f : m.files) {
        std::uint64_t mtime = 0;
        if (!r.text(f.name) || !r.number(f.bytes.low) || !r.number(f.bytes.high) ||
            !r.number(f.inode) || !r.number(f.size) || !r.number(mtime))
            return std::nullopt;
        f.modifiedNs = static_cast<std::int64_t>(mtime);
    }
    // Bytes left over mean that the count and the content disagree, so the record is refused.
    if (!r.done())
        return std::nullopt;
    return m;
}

} // namespace topicraft::publish
