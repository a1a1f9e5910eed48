#pragma once
// What the last publishing of a folder left in its output directory: the
// directory, and per file its name, the digest of the bytes written and the
// identity the file had then (inode, size, modification time). A page whose
// new bytes have the recorded digest, and whose file still has the recorded
// identity, is left as it stands; any other is written anew. Kept in the
// folder's entry of the smart build cache; numbers are 64-bit little-endian,
// texts a 32-bit count and the bytes, and the last 16 bytes are the digest
// of all before them, so a damaged record is refused whole.

#include "core/helpgen/smart/contentdigest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::publish {

struct PublishManifest {
    struct File {
        std::string name; // in the output directory
        helpgen::Digest bytes;
        std::uint64_t inode = 0, size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const File&) const = default;
    };
    // The output directory by identity ("device:inode" of the directory
    // opened), so that no spelling of its name and no link can make another
    // directory's record count for it.
    std::string outputIdentity;
    std::vector<File> files;
    bool operator==(const PublishManifest&) const = default;
};

std::string encodePublishManifest(const PublishManifest& manifest);
// Nothing when the bytes are not a complete, intact record of this format.
std::optional<PublishManifest> decodePublishManifest(std::string_view bytes);

} // namespace topicraft::publish
