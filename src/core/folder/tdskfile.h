#pragma once
// The desktop file (extension QDK) beside a folder file: the folder's desktop
// when the desktop changed but the folder was not saved. The bytes are read
// from a ByteSource and written into a ByteSink, so the format is tested on
// memory; the rest of this class finds, writes and removes the file on disk.
//
// File (version 6050, the only one written):
// Offset Size         Field
//    0     2          version
//    2   834          folder header
//  836  1464 x B      topic blocks, as many as written
//
// Topic block:
//    0     2          last block: 1 in the final block, else 0
//    2     2          entries used, at most the block's capacity
//    4   E x C        entries: name (256 bytes, NUL-terminated), then the
//                     topic window record; unused entries zero
//
// Version  header        block  capacity C  entry E (record)
//  6047    746, converted   -       -         -    (header only)
//  6048    746, converted 14404     50       288   (record offsets 0..31)
//  6049    834            14604     50       292   (36-byte record)
//  6050    834             1464      5       292   (36-byte record)
//
// Anything else, a missing file or one that ends inside its header is no
// desktop file and is ignored: the folder file's own image stands. Blocks are
// read until the last one; a block cut short by the end of the file or
// claiming more entries than it holds ends the list there, keeping the
// entries of the blocks before it.

#include "core/base/bytesink.h"
#include "core/base/bytesource.h"
#include "core/folder/desktopimage.h"
#include "core/folder/idesktopfile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace topicraft::folder {

class TDskFile : public IDesktopFile {
public:
    static constexpr std::uint16_t kVersion = 6050;
    static constexpr std::uint16_t kVersion6049 = 6049;
    static constexpr std::uint16_t kVersion6048 = 6048;
    static constexpr std::uint16_t kVersion6047 = 6047;
    static constexpr int kNameSize = 256;
    static constexpr int kEntrySize = kNameSize + TopicWindowRecord::kSize;
    static constexpr int kOldEntrySize = kNameSize + 32;
    static constexpr int kEntriesPerBlock = 5;
    static constexpr int kOldEntriesPerBlock = 50;
    static constexpr int kBlockSize = 4 + kEntriesPerBlock * kEntrySize;
    static constexpr int kFirstBlock = 2 + FolderHeader::kSize;

    // --- the format ----------------------------------------------------------
    static std::optional<DesktopImage> readImage(const ByteSource& source);
    // Version 6050: the header, then the topics five to a block. `withBlocks`
    // false (a folder without topics) writes no block; true writes at least
    // one, empty when no topic is recorded. False when the sink failed.
    static bool writeImage(ByteSink& sink, const FolderHeader& header,
                           std::span<const DesktopTopic> topics, bool withBlocks);
    // The topics a folder's desktop records, in topic-list order: those with
    // desktop flags, and, while topics open at their last position, those
    // with a stored rectangle or a selection.
    static std::vector<DesktopTopic> recordedTopics(const Folder& folder);

    // --- the file beside the folder --------------------------------------------
    static std::filesystem::path nameFor(const std::filesystem::path& folderPath);
    // The name older programs gave the file; renamed to nameFor() when found.
    static std::filesystem::path oldNameFor(const std::filesystem::path& folderPath);

    // Reads the file once for both: readTopics applies what readHeader found.
    void readHeader(Folder& folder, FolderHeader& header) override;
    void readTopics(Folder& folder) override;
    // Replaces the file (warning 174 when it cannot); an untitled folder has none.
    void write(Folder& folder) override;
    void remove(Folder& folder) override;

private:
    // The desktop file of `folderPath`: the QDK file, or an old-named one of
    // a known version, renamed to the QDK name first.
    static std::optional<DesktopImage> load(const std::filesystem::path& folderPath);

    // Read by readHeader for the readTopics that follows in the same read.
    std::optional<DesktopImage> m_pending;
    std::filesystem::path m_pendingFor;
};

} // namespace topicraft::folder
