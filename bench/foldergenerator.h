#pragma once
// Folders of a chosen shape for the benchmarks, streamed to disk topic by
// topic: a folder of 400 MB is never held in memory. The layout pieces
// (header, record, words) come from the hand-built folder bytes, and the
// stream is checked against that construction on a small shape, so the
// benchmarks read what the format lays out, not what our writer believes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "folderbytes.h"

namespace topicraft::bench {

struct FolderShape {
    int topics;
    // Bytes of every topic's text, its final CR LF included.
    std::size_t textSize;

    // "10k x 4KB": the topic count and the text size in thousands of bytes.
    std::string label() const;
    // "10kx4KB": the label as a benchmark name part.
    std::string key() const;
};

class FolderGenerator {
public:
    explicit FolderGenerator(FolderShape shape, std::uint32_t seed = 1);

    const FolderShape& shape() const { return m_shape; }

    // The topic stored at position `i` of the file: names "Topic 000123" in
    // shuffled order, texts of ASCII lines ending in CR LF.
    testing::TopicBytes topic(int i) const;

    // Writes the whole folder to `path` and syncs it, so that the timings
    // later meet clean cached pages and no writeback of this file.
    bool write(const std::filesystem::path& path, std::string& error) const;

    std::uint64_t fileSize() const;

private:
    FolderShape m_shape;
    std::vector<int> m_numbers;        // topic number at each file position
    std::string m_pool;                // lines the texts are cut from
    std::vector<std::size_t> m_starts; // line starts in the pool that leave room for a text
};

// Generates `shape` in memory through folderBytes() and through the stream,
// and compares them; false with the first differing offset in `error`.
bool streamMatchesFolderBytes(FolderShape shape, const std::filesystem::path& scratchFile, std::string& error);

} // namespace topicraft::bench
