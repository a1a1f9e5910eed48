/*
 * Turns a recovery entry into one sealed byte string and back. Writing lays down a fixed header,
 * then the four variable fields, then a digest over both. Reading checks size, magic, version,
 * kind, lengths and digest in that order before it copies a field out, and reports the first check
 * that failed. Both directions share the rules in fieldsValid, but toBytes does not apply them
 * itself, so valid() has to be asked before it.
 */
#include "core/folder/recoveryentry.h"

#include "core/base/littleendian.h"

#include <xxhash.h>

namespace topicraft::folder {

namespace {

// The four lengths take 4 bytes each from offset 20, so the last ends at 36, which is kHeaderSize.
constexpr std::size_t kKindAt = 10;
constexpr std::size_t kSavedAt = 12;
constexpr std::size_t kLengthsAt = 20;

std::uint64_t digestOf(std::string_view bytes) {
    return XXH3_64bits(bytes.data(), bytes.size());
}

// The low half goes first: 0x0102030405060708 is stored as 08 07 06 05 04 03 02 01.
void putQuad(unsigned char* p, std::uint64_t v) {
    putLong(p, static_cast<std::uint32_t>(v));
    putLong(p + 4, static_cast<std::uint32_t>(v >> 32));
}

std::uint64_t getQuad(const unsigned char* p) {
    return getLong(p) | (static_cast<std::uint64_t>(getLong(p + 4)) << 32);
}

bool knownKind(std::uint8_t k) {
    return k == static_cast<std::uint8_t>(RecoveryEntry::Kind::Topic) ||
           k == static_cast<std::uint8_t>(RecoveryEntry::Kind::TextFile);
}

bool fieldsValid(RecoveryEntry::Kind kind, std::string_view owner, std::string_view document,
                 std::string_view topic) {
    // The text is not looked at here, so it may contain NUL bytes.
    if (document.find('\0') != std::string_view::npos || owner.find('\0') != std::string_view::npos)
        return false;
    if (kind == RecoveryEntry::Kind::Topic)
        return !topic.empty() && topic.find('\0') == std::string_view::npos;
    return topic.empty();
}

} // namespace

bool RecoveryEntry::valid() const {
    return owner.size() <= kMaxOwner && document.size() <= kMaxDocument &&
           topic.size() <= kMaxTopic && text.size() <= kMaxText &&
           fieldsValid(kind, owner, document, topic);
}

std::string RecoveryEntry::toBytes() const {
    std::string out(kHeaderSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    out.replace(0, kMagic.size(), kMagic);
    putWord(p + kMagic.size(), kVersion);
    p[kKindAt] = static_cast<unsigned char>(kind);
    putQuad(p + kSavedAt, static_cast<std::uint64_t>(savedAt));
    const std::string_view fields[] = {owner, document, topic, text};
    std::size_t at = kLengthsAt;
    for (std::string_view f : fields) {
        putLong(p + at, static_cast<std::uint32_t>(f.size()));
        at += 4;
    }
    // Appending can move the string's buffer, so p must not be used from here on; the header is
    // complete by now.
    for (std::string_view f : fields)
        out += f;
    return sealed(std::move(out));
}

std::string RecoveryEntry::sealed(std::string body) {
    unsigned char digest[kDigestSize];
    putQuad(digest, digestOf(body));
    body.append(reinterpret_cast<const char*>(digest), kDigestSize);
    return body;
}

std::optional<RecoveryEntry> RecoveryEntry::fromBytes(std::string_view bytes, Defect* defect) {
    auto refuse = [defect](Defect d) -> std::optional<RecoveryEntry> {
        if (defect)
            *defect = d;
        return std::nullopt;
    };
    if (defect)
        *defect = Defect::None;
    // Past this check the fixed header can be read without leaving the bytes, even when every
    // field is empty.
    if (bytes.size() < kHeaderSize + kDigestSize)
        return refuse(Defect::Short);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.substr(0, kMagic.size()) != kMagic)
        return refuse(Defect::Magic);
    if (getWord(p + kMagic.size()) != kVersion)
        return refuse(Defect::Version);
    if (!knownKind(p[kKindAt]) || p[kKindAt + 1] != 0)
        return refuse(Defect::Kind);

    const std::size_t limits[] = {kMaxOwner, kMaxDocument, kMaxTopic, kMaxText};
    std::size_t lengths[4];
    std::size_t total = kHeaderSize + kDigestSize;
    // Lengths of 3, 0, 5 and 10 call for exactly 36 + 8 + 18 = 62 bytes; surplus bytes are refused
    // just as missing ones are.
    for (int i = 0; i < 4; ++i) {
        lengths[i] = getLong(p + kLengthsAt + 4 * i);
        if (lengths[i] > limits[i])
            return refuse(Defect::Length);
        total += lengths[i];
    }
    // Every length is bounded, so the sum cannot wrap.
    if (total != bytes.size())
        return refuse(Defect::Length);
    const std::size_t body = bytes.size() - kDigestSize;
    if (getQuad(p + body) != digestOf(bytes.substr(0, body)))
        return refuse(Defect::Digest);

    RecoveryEntry entry;
    entry.kind = static_cast<Kind>(p[kKindAt]);
    entry.savedAt = static_cast<std::int64_t>(getQuad(p + kSavedAt));
    std::string* fields[] = {&entry.owner, &entry.document, &entry.topic, &entry.text};
    std::size_t at = kHeaderSize;
    for (int i = 0; i < 4; ++i) {
        fields[i]->assign(bytes.substr(at, lengths[i]));
        at += lengths[i];
    }
    // A matching digest shows only that the bytes are unchanged since sealing, not that the fields
    // obey the rules.
    if (!fieldsValid(entry.kind, entry.owner, entry.document, entry.topic))
        return refuse(Defect::Field);
    return entry;
}

} // namespace topicraft::folder
