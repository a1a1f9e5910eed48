#pragma once
// One recovery copy: the text of a document that had changes nobody saved
// when the program was ended from outside (or when it last autosaved), with
// what it belongs to. Little-endian throughout; the last 8 bytes are a
// digest of all before them, so a file cut short or damaged is refused as a
// whole instead of offering half a text.
//
// Offset Size  Field
//    0     8   magic "QXRECOVR"
//    8     2   version (1)
//   10     1   kind: 1 topic of a folder, 2 text file
//   11     1   reserved, 0
//   12     8   saved at, seconds since the epoch (signed)
//   20     4   O, length of the owner tag (the writing process)
//   24     4   D, length of the document path (UTF-8; empty: an untitled text
//              file, or a topic of a folder never saved under a name)
//   28     4   N, length of the topic name (ANSI; topics only)
//   32     4   T, length of the text (ANSI bytes)
//   36     O+D+N+T  the four fields in that order
//    …     8   XXH3 64-bit digest of every byte before it

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::folder {

struct RecoveryEntry {
    enum class Kind : std::uint8_t { Topic = 1, TextFile = 2 };
    // Why bytes were refused.
    enum class Defect { None, Short, Magic, Version, Kind, Length, Field, Digest };

    static constexpr std::string_view kMagic = "QXRECOVR";
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 36;
    static constexpr std::size_t kDigestSize = 8;
    static constexpr std::size_t kMaxOwner = 64;
    static constexpr std::size_t kMaxDocument = 4096;
    static constexpr std::size_t kMaxTopic = 255;
    // Far above what an editor holds (a topic's 40767 bytes, a text file's
    // 32766): a larger length is damage, not a text.
    static constexpr std::size_t kMaxText = std::size_t{1} << 20;
    static constexpr std::size_t kMaxSize =
        kHeaderSize + kMaxOwner + kMaxDocument + kMaxTopic + kMaxText + kDigestSize;

    Kind kind = Kind::TextFile;
    std::string document;
    std::string topic;
    std::string text;
    std::string owner;
    std::int64_t savedAt = 0;

    bool operator==(const RecoveryEntry&) const = default;

    // False when the fields break the rules a reader checks (a topic entry
    // without a name, a text file entry with a topic name, a NUL in a path
    // or a name, a field over its limit): such an entry is never written.
    bool valid() const;
    std::string toBytes() const;
    // `body` with its digest appended: the bytes of a whole entry file.
    static std::string sealed(std::string body);
    static std::optional<RecoveryEntry> fromBytes(std::string_view bytes, Defect* defect = nullptr);
};

} // namespace topicraft::folder
