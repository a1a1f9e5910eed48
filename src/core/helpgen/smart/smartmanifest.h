#pragma once
// The index of one folder's entry in the smart build cache: which folder
// file it was made from, the digest of everything the attribute analysis
// read, the files of the entry that hold the analysis and the topic RTF,
// and per topic the digest of its text and where its RTF lies. The last 16
// bytes are the digest of all before them, so a damaged or cut-off index is
// refused as a whole. Numbers are 64-bit little-endian, texts a 32-bit count
// and the bytes.

#include "core/helpgen/smart/contentdigest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {

// The folder file as the system saw it: a save replaces the file, so any of
// these changes with every save.
struct FolderIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
    std::uint16_t saveCounter = 0;
    bool operator==(const FolderIdentity&) const = default;
};

struct SmartManifest {
    struct Topic {
        std::string name;
        Digest text;
        // Where the topic's RTF lies in the data file, when it has one there.
        bool hasRtf = false;
        std::uint64_t offset = 0, length = 0;
        Digest rtf;
        bool operator==(const Topic&) const = default;
    };

    std::string folderPath; // canonical; the entry's name is its digest
    FolderIdentity identity;
    Digest analysis;           // of every input of the attribute analysis
    std::string analysisFile;  // SMARTINF.SYM as written then; empty: none
    Digest analysisFileDigest; // of that file's bytes
    std::string dataFile;      // the topic RTF; empty: none
    // The help RTF file the build left, and the digest of the whole folder
    // (analysis and every text) it was written from.
    bool hasRtfRecord = false;
    std::uint64_t rtfSize = 0;
    std::int64_t rtfModifiedNs = 0;
    Digest folderState;
    std::vector<Topic> topics; // in list order

    bool operator==(const SmartManifest&) const = default;
};

std::string encodeSmartManifest(const SmartManifest& manifest);
// The same in two steps, for a writer that knows the topics before the rest:
// encodeSmartManifest(m, encodeSmartManifestTopics(m.topics)) equals
// encodeSmartManifest(m), whose topics are not looked at then.
std::string encodeSmartManifestTopics(const std::vector<SmartManifest::Topic>& topics);
std::string encodeSmartManifest(const SmartManifest& manifest, std::string_view encodedTopics);
// Nothing when the bytes are not a complete, intact index of this format.
std::optional<SmartManifest> decodeSmartManifest(std::string_view bytes);

} // namespace topicraft::helpgen
