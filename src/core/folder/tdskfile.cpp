/*
 * Turns a folder's desktop into bytes and back, and keeps those bytes in a file beside the folder
 * file. When reading, load finds the file and readImage parses it, with the version word choosing
 * the layout. When writing, recordedTopics picks the topics and writeImage lays them out in the
 * newest version only. Loading a folder takes two calls that share one parsed image: readHeader
 * must come first and stores the image with its folder path, then readTopics uses it up.
 */
#include "core/folder/tdskfile.h"

#include "core/base/bytefields.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/folder/filebytesource.h"
#include "core/folder/folder.h"

#include <algorithm>
#include <cstring>

namespace topicraft::folder {

namespace fs = std::filesystem;

namespace {

// Two 2-byte words, then the entries from byte 4. The asserts tie the sizes to the file format,
// for example 4 + 5 * (256 + 36) = 1464, so a changed constant stops the build.
enum BlockOffset : int { LastBlock = 0, UsedEntries = 2, Entries = 4 };
static_assert(TDskFile::kBlockSize == 1464);
static_assert(Entries + TDskFile::kOldEntriesPerBlock * TDskFile::kOldEntrySize == 14404);
static_assert(Entries + TDskFile::kOldEntriesPerBlock * TDskFile::kEntrySize == 14604);
static_assert(TDskFile::kFirstBlock == 836);
// The part of a record that the desktop file sets in a topic: rectangle and
// selection; the flags and the icon position follow them in the record.
constexpr int kPlacementStart = TopicWindowRecord::WindowRect;
// Exclusive end: the selection end is a 2-byte field, so the last byte copied is 15.
constexpr int kPlacementEnd = TopicWindowRecord::SelectionEnd + 2;
static_assert(kPlacementEnd == 16);

// The sizes in which the versions differ. The header size leaves out the 2-byte version word in
// front of it.
struct Layout {
    int headerSize;
    int entriesPerBlock; // 0: the version holds no topics
    int recordSize;
    int blockSize() const { return Entries + entriesPerBlock * (TDskFile::kNameSize + recordSize); }
};

std::optional<Layout> layoutOf(std::uint16_t version) {
    switch (version) {
    case TDskFile::kVersion:
        return Layout{FolderHeader::kSize, TDskFile::kEntriesPerBlock, TopicWindowRecord::kSize};
    case TDskFile::kVersion6049:
        return Layout{FolderHeader::kSize, TDskFile::kOldEntriesPerBlock, TopicWindowRecord::kSize};
    case TDskFile::kVersion6048:
        return Layout{FolderHeader::kOldSize, TDskFile::kOldEntriesPerBlock, 32};
    case TDskFile::kVersion6047:
        return Layout{FolderHeader::kOldSize, 0, 0};
    default:
        return std::nullopt;
    }
}

// Exactly `n` bytes at `offset`, or false.
bool readExact(const ByteSource& source, std::int64_t offset, unsigned char* out, std::size_t n) {
    // A source may deliver fewer bytes than asked for, so one short read is not yet the end; only
    // a count of 0 or less is.
    while (n > 0) {
        const std::int64_t got = source.readAt(offset, out, n);
        if (got <= 0)
            return false;
        offset += got;
        out += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

// No image comes back for an unknown version or a file that ends inside its header. Once the
// header is in, damage further on only shortens the topic list.
std::optional<DesktopImage> TDskFile::readImage(const ByteSource& source) {
    unsigned char versionBytes[2];
    if (!readExact(source, 0, versionBytes, 2))
        return std::nullopt;
    DesktopImage image;
    image.version = getWord(versionBytes);
    const std::optional<Layout> layout = layoutOf(image.version);
    if (!layout)
        return std::nullopt;
    std::vector<unsigned char> header(static_cast<std::size_t>(layout->headerSize));
    if (!readExact(source, 2, header.data(), header.size()))
        return std::nullopt;
    if (layout->headerSize == FolderHeader::kSize)
        std::copy(header.begin(), header.end(), image.header.bytes().begin());
    else
        image.header = FolderHeader::fromOldHeader(header.data());
    image.withTopics = layout->entriesPerBlock > 0;
    // The 32-byte records of version 6048 stop before the icon position, so readTopics must know
    // not to take it from them.
    image.withIconPosition = layout->recordSize == TopicWindowRecord::kSize;
    if (!image.withTopics)
        return image;

    const int entrySize = kNameSize + layout->recordSize;
    std::vector<unsigned char> block(static_cast<std::size_t>(layout->blockSize()));
    // The first block follows the version word and header; in version 6050 the blocks start at
    // 836, 2300, 3764 and so on.
    std::int64_t at = 2 + layout->headerSize;
    for (;;) {
        if (!readExact(source, at, block.data(), block.size()))
            break;
        at += layout->blockSize();
        const int used = getWord(block.data() + UsedEntries);
        // The count comes from the file, so it is checked before the loop below uses it to index
        // the block.
        if (used > layout->entriesPerBlock)
            break;
        for (int i = 0; i < used; ++i) {
            const unsigned char* entry = block.data() + Entries + i * entrySize;
            DesktopTopic topic;
            topic.name = fittedText(entry, kNameSize);
            std::memcpy(topic.record.bytes().data(), entry + kNameSize,
                        static_cast<std::size_t>(layout->recordSize));
            image.topics.push_back(std::move(topic));
        }
        if (getWord(block.data() + LastBlock) != 0)
            break;
    }
    return image;
}

bool TDskFile::writeImage(ByteSink& sink, const FolderHeader& header,
                          std::span<const DesktopTopic> topics, bool withBlocks) {
    unsigned char word[2];
    putWord(word, kVersion);
    sink.write(word, 2);
    sink.write(header.bytes().data(), header.bytes().size());
    if (!withBlocks)
        return sink.ok();
    std::size_t next = 0;
    // The body runs at least once, so an empty list still gives one block, marked last with 0
    // entries. Seven topics give a block with 5 entries and last = 0, then one with 2 entries and
    // last = 1.
    do {
        // Cleared for each block, so unused entries are written as zeros and not as leftovers of
        // the block before.
        unsigned char block[kBlockSize] = {};
        const std::size_t used = std::min<std::size_t>(kEntriesPerBlock, topics.size() - next);
        putWord(block + LastBlock, next + used == topics.size() ? 1 : 0);
        putWord(block + UsedEntries, static_cast<std::uint16_t>(used));
        for (std::size_t i = 0; i < used; ++i) {
            const DesktopTopic& topic = topics[next + i];
            unsigned char* entry = block + Entries + i * kEntrySize;
            putText(entry, kNameSize, topic.name);
            std::memcpy(entry + kNameSize, topic.record.bytes().data(), TopicWindowRecord::kSize);
        }
        sink.write(block, sizeof block);
        next += used;
    } while (next < topics.size());
    return sink.ok();
}

// A stored rectangle or selection counts only while the folder opens topics at their last
// position; desktop flags count either way.
std::vector<DesktopTopic> TDskFile::recordedTopics(const Folder& folder) {
    const bool lastPosition = folder.header().word(FolderHeader::OpenAtLastPosition) != 0;
    std::vector<DesktopTopic> out;
    for (const QzAssociation* e : folder.index().listTopics()) {
        const TopicWindowRecord& r = e->value().record();
        if (r.desktopFlags() != 0 ||
            (lastPosition &&
             (r.rect().recorded() || r.selectionStart() != 0 || r.selectionEnd() != 0)))
            out.push_back({e->key().text(), r});
    }
    return out;
}

// replace_extension changes the path it is called on, hence the copy.
fs::path TDskFile::nameFor(const fs::path& folderPath) {
    return fs::path(folderPath).replace_extension("QDK");
}

fs::path TDskFile::oldNameFor(const fs::path& folderPath) {
    return fs::path(folderPath).replace_extension("DSK");
}

// A file under the new name decides alone: if it opens but holds no valid image, the old name is
// not tried.
std::optional<DesktopImage> TDskFile::load(const fs::path& folderPath) {
    const fs::path name = nameFor(folderPath);
    FileByteSource source;
    if (source.open(name))
        return readImage(source);
    const fs::path old = oldNameFor(folderPath);
    // A new-named file that exists but could not be opened also keeps the old one from being used
    // in its place.
    if (fileio::nameExists(name) || !source.open(old))
        return std::nullopt;
    std::optional<DesktopImage> image = readImage(source);
    // A link never replaces a file that appeared under the new name meanwhile;
    // where links are not to be had, the old file is used where it stands.
    if (image && fileio::linkFile(old, name))
        fileio::removeFile(old);
    return image;
}

// Replaces the header just read from the folder file with the desktop file's, and keeps the image
// for readTopics.
void TDskFile::readHeader(Folder& folder, FolderHeader& header) {
    m_pending.reset();
    if (folder.untitled())
        return;
    m_pending = load(folder.path());
    m_pendingFor = folder.path();
    if (m_pending) {
        // The user order belongs to the folder file, so its value is carried over the replaced
        // header.
        const bool userOrder = header.userOrder();
        header = m_pending->header;
        header.setUserOrder(userOrder);
    }
}

void TDskFile::readTopics(Folder& folder) {
    // Only after the header came from the same file: a folder file that ends
    // inside its header takes no desktop at all.
    std::optional<DesktopImage> image;
    if (m_pendingFor == folder.path())
        image = std::move(m_pending);
    // Moving out of an optional leaves it engaged, so it is reset here; a second call then finds
    // nothing to apply.
    m_pending.reset();
    m_pendingFor.clear();
    // A header-only image returns before the reset below, so the topics keep the desktops they
    // have.
    if (!image || !image->withTopics)
        return;
    TopicIndex& index = folder.index();
    // The file lists only topics that have something recorded, so all others must first lose their
    // old state.
    index.resetAllDesktops();
    for (const DesktopTopic& t : image->topics) {
        // A recorded name that the folder does not contain is skipped.
        QzAssociation* e = index.find(t.name);
        if (!e)
            continue;
        unsigned char* to = e->value().record().bytes().data();
        const unsigned char* from = t.record.bytes().data();
        // The record is copied in parts, so bytes outside the placement, flags and icon position
        // keep the folder's own values.
        std::copy(from + kPlacementStart, from + kPlacementEnd, to + kPlacementStart);
        std::copy(from + TopicWindowRecord::DesktopFlags, from + TopicWindowRecord::IconX,
                  to + TopicWindowRecord::DesktopFlags);
        if (image->withIconPosition)
            e->value().record().setIconPosition(t.record.iconX(), t.record.iconY());
        else
            e->value().record().setIconPosition(-1, -1);
    }
}

void TDskFile::write(Folder& folder) {
    if (folder.untitled())
        return;
    // The header goes into the file as it stands, so the window's rectangle has to be in it first.
    folder.updateWindowRectInHeader();
    const std::vector<DesktopTopic> topics = recordedTopics(folder);
    std::string bytes;
    MemoryByteSink sink(bytes);
    writeImage(sink, folder.header(), topics, folder.index().count() > 0);
    const fs::path name = nameFor(folder.path());
    // On failure the desktop stays marked as changed, since nothing current is on disk.
    if (!fileio::replaceGeneratedFile(name, bytes)) {
        messages().warning(msg::CantWriteDesktop, displayName(name));
        return;
    }
    folder.setDesktopChanged(false);
}

void TDskFile::remove(Folder& folder) {
    if (!folder.untitled())
        fileio::removeFile(nameFor(folder.path()));
    folder.setDesktopChanged(false);
}

} // namespace topicraft::folder
