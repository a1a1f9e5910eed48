#pragma once
// A small reader of help files for the tests, written from the format's
// description and independent of the writer: the container and its
// directory, B+ tree walks as the viewer does them, topic records and the
// LZ77 code.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::hlp::testing {

// "37 00 0E" as bytes.
std::string fromHex(std::string_view hex);

std::uint16_t u16At(std::string_view s, std::size_t at);
std::uint32_t u32At(std::string_view s, std::size_t at);

// Internal files by name (content after the 9-byte file header); empty when
// the header or directory is wrong. Also checks ReservedSpace = UsedSpace + 9.
std::map<std::string, std::string> internalFiles(std::string_view hlp);

// Every leaf entry of a B+ tree, in leaf order: entries of a STRINGZ and a
// u32, or of a fixed size.
std::vector<std::string> leafEntriesZ(std::string_view tree, std::size_t tail); // STRINGZ + tail
std::vector<std::string> leafEntriesFixed(std::string_view tree, int n);        // fixed size

// Walks index pages down to a leaf by the viewer's rule for a fixed-size
// 4-byte signed key; returns the leaf entry's data (4 bytes) or nothing.
std::optional<std::uint32_t> lookupLong(std::string_view tree, std::int32_t key);

std::string lz77Decode(std::string_view code);

struct WalkedRecord {
    std::uint32_t pos;
    std::uint8_t type;
    std::string linkData1;
    std::string linkData2;
    std::uint32_t next;
    std::uint32_t previous;
};
// The records of |TOPIC from TOPICPOS 12, following NextBlock; the blocks
// decoded (raw or LZ77) into 16 K slots. Empty on any inconsistency.
std::vector<WalkedRecord> walkTopic(std::string_view topic, bool compressed);

} // namespace topicraft::hlp::testing
