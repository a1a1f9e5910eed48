/*
 * Writes the index of a cache entry as one byte string and reads it back, refusing what is not
 * whole. The encoder puts a magic text and a format number first, then the folder, analysis and
 * RTF fields, then the topics with their count, and last a digest over all of that. The decoder
 * checks the magic and the digest before it parses any field, then reads in the writer's order. A
 * field added on one side must go in the same place on the other.
 */
#include "core/helpgen/smart/smartmanifest.h"

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kMagic = "TOPICRAFT SMART CACHE\x1a";
// Compared for equality on reading: an index with another number is dropped, not converted.
constexpr std::uint64_t kFormat = 1;

class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}
    void number(std::uint64_t n) {
        char b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<char>(n >> (8 * i));
        m_out.append(b, sizeof b);
    }
    void text(std::string_view s) {
        char b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>(s.size() >> (8 * i));
        m_out.append(b, sizeof b);
        m_out += s;
    }
    void digest(const Digest& d) {
        number(d.low);
        number(d.high);
    }

private:
    std::string& m_out;
};

class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}
    bool number(std::uint64_t& n) {
        if (m_in.size() - m_pos < 8)
            return false;
        n = 0;
        // Without the cast to unsigned char, a byte of 0x80 or more could be negative, and its
        // sign bits would fill the higher bytes of `n`.
        for (int i = 0; i < 8; ++i)
            n |= std::uint64_t{static_cast<unsigned char>(m_in[m_pos + i])} << (8 * i);
        m_pos += 8;
        return true;
    }
    // Signed values travel as their unsigned bit pattern, so a time before 1970 comes back
    // unchanged.
    bool number(std::int64_t& n) {
        std::uint64_t u = 0;
        if (!number(u))
            return false;
        n = static_cast<std::int64_t>(u);
        return true;
    }
    bool text(std::string& s) {
        if (m_in.size() - m_pos < 4)
            return false;
        std::size_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= std::size_t{static_cast<unsigned char>(m_in[m_pos + i])} << (8 * i);
        m_pos += 4;
        // Checked before the string is assigned, so a count larger than the rest of the bytes
        // allocates nothing.
        if (m_in.size() - m_pos < n)
            return false;
        s.assign(m_in.substr(m_pos, n));
        m_pos += n;
        return true;
    }
    bool digest(Digest& d) { return number(d.low) && number(d.high); }
    bool flag(bool& on) {
        std::uint64_t n = 0;
        if (!number(n) || n > 1)
            return false;
        on = n == 1;
        return true;
    }
    bool atEnd() const { return m_pos == m_in.size(); }
    std::size_t left() const { return m_in.size() - m_pos; }

private:
    std::string_view m_in;
    std::size_t m_pos = 0;
};

// The smallest a topic record can be: a name's count, two digests and three
// numbers; bounds the count read before any allocation.
constexpr std::size_t kMinTopicBytes = 4 + 16 + 8 + 8 + 8 + 16;

} // namespace

std::string encodeSmartManifestTopics(const std::vector<SmartManifest::Topic>& topics) {
    std::string out;
    // 8 bytes for the count; with 60 bytes and the name per topic this is the exact size. Names of
    // 5 and 7 characters give 8 + 65 + 67 = 140.
    std::size_t size = 8;
    for (const SmartManifest::Topic& t : topics)
        size += kMinTopicBytes + t.name.size();
    out.reserve(size);
    Writer w(out);
    w.number(topics.size());
    for (const SmartManifest::Topic& t : topics) {
        w.text(t.name);
        w.digest(t.text);
        w.number(t.hasRtf ? 1 : 0);
        w.number(t.offset);
        w.number(t.length);
        w.digest(t.rtf);
    }
    return out;
}

std::string encodeSmartManifest(const SmartManifest& m, std::string_view encodedTopics) {
    std::string out(kMagic);
    // The fixed-size fields, the three text counts and the closing digest take 148 bytes, so the
    // 256 cover them and the string need not grow again.
    out.reserve(kMagic.size() + 256 + m.folderPath.size() + m.analysisFile.size() +
                m.dataFile.size() + encodedTopics.size());
    Writer w(out);
    w.number(kFormat);
    w.text(m.folderPath);
    w.number(m.identity.device);
    w.number(m.identity.inode);
    w.number(m.identity.size);
    w.number(static_cast<std::uint64_t>(m.identity.modifiedNs));
    w.number(m.identity.saveCounter);
    w.digest(m.analysis);
    w.text(m.analysisFile);
    w.digest(m.analysisFileDigest);
    w.text(m.dataFile);
    w.number(m.hasRtfRecord ? 1 : 0);
    w.number(m.rtfSize);
    w.number(static_cast<std::uint64_t>(m.rtfModifiedNs));
    w.digest(m.folderState);
    // Appended raw and not through text(): the block already starts with its own topic count.
    out += encodedTopics;
    // The digest is computed as an argument, before digest() appends to `out`, so it covers
    // everything but itself.
    w.digest(Digest::of(out));
    return out;
}

std::string encodeSmartManifest(const SmartManifest& m) {
    return encodeSmartManifest(m, encodeSmartManifestTopics(m.topics));
}

std::optional<SmartManifest> decodeSmartManifest(std::string_view bytes) {
    // The size check also keeps the subtraction below from wrapping, as 16 bytes must be left for
    // the digest.
    if (bytes.size() < kMagic.size() + 16 || bytes.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 16);
    Reader tail(bytes.substr(body.size()));
    Digest stored;
    if (!tail.digest(stored) || stored != Digest::of(body))
        return std::nullopt;

    Reader r(body.substr(kMagic.size()));
    SmartManifest m;
    std::uint64_t format = 0, counter = 0, count = 0;
    // The save counter is stored in 64 bits and must fit 16 before it is narrowed below. The topic
    // count is held to what the remaining bytes allow: with 600 left, at most 10, so the resize
    // stays in proportion to the input.
    if (!r.number(format) || format != kFormat || !r.text(m.folderPath) ||
        !r.number(m.identity.device) || !r.number(m.identity.inode) || !r.number(m.identity.size) ||
        !r.number(m.identity.modifiedNs) || !r.number(counter) || counter > 0xFFFF ||
        !r.digest(m.analysis) || !r.text(m.analysisFile) || !r.digest(m.analysisFileDigest) ||
        !r.text(m.dataFile) || !r.flag(m.hasRtfRecord) || !r.number(m.rtfSize) ||
        !r.number(m.rtfModifiedNs) || !r.digest(m.folderState) || !r.number(count) ||
        count > r.left() / kMinTopicBytes)
        return std::nullopt;
    m.identity.saveCounter = static_cast<std::uint16_t>(counter);
    m.topics.resize(static_cast<std::size_t>(count));
    for (SmartManifest::Topic& t : m.topics) {
        if (!r.text(t.name) || !r.digest(t.text) || !r.flag(t.hasRtf) || !r.number(t.offset) ||
            !r.number(t.length) || !r.digest(t.rtf))
            return std::nullopt;
    }
    // Bytes left over mean that the layout is not the one read here, even though the digest
    // matched.
    if (!r.atEnd())
        return std::nullopt;
    return m;
}

} // namespace topicraft::helpgen
