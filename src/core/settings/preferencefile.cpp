/*
 * Turns the binary preference record into a Preferences object and back, and loads or saves it as
 * a file. Reading chooses a block size from the version word, copies the fixed records, then walks
 * the two lists with one running position, since the second starts where the first ends. Writing
 * selects the entries that fit before it lays anything out, because the counts and the buffer size
 * depend on that choice. Both directions take their places in the block from one table of offsets.
 */
#include "core/settings/preferencefile.h"

#include "core/base/bytefields.h"
#include "core/base/fileio.h"
#include "core/base/rect16.h"

#include <algorithm>

namespace topicraft::settings {

namespace {

// Counted from the start of the block, which follows the two-byte version: DesktopCount, 920 here,
// is at 922 in the file.
enum BlockOffset : int {
    General = 0,
    FolderHeaderPrefix = 312,
    SearchRecord = 400,
    DesktopCount = 920,
    RecentCount = 922,
    ActiveEntry = 924,
    FrameRect = 926,
    FrameMaximized = 934,
    Reserved = 936,
};
// These sums (936 + 14 = 950, 312 + 88 = 400, 400 + 520 = 920) stop the build when a record
// changes size without its neighbours' offsets.
static_assert(Reserved + sizeof(Preferences::reserved) == PreferenceFile::kBlockSize);
static_assert(FolderHeaderPrefix + Preferences::kFolderHeaderPrefixSize == SearchRecord);
static_assert(SearchRecord + Preferences::kSearchRecordSize == DesktopCount);

const unsigned char* bytesOf(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The caller has checked the length: the header prefix ends at 400, well inside even the 830-byte
// block.
void readKnownRecords(const unsigned char* block, Preferences& p) {
    p.general = GeneralOptions::fromBytes(block + General);
    std::copy_n(block + FolderHeaderPrefix, p.newFolderHeader.size(), p.newFolderHeader.begin());
}

} // namespace

Preferences PreferenceFile::read(std::string_view bytes, int* version) {
    Preferences p;
    // Set before the first check, so that each early return with the defaults reports 0.
    if (version)
        *version = 0;
    if (bytes.size() < 2)
        return p;
    const unsigned char* data = bytesOf(bytes);
    const std::uint16_t v = getWord(data);
    std::size_t blockSize = 0;
    switch (v) {
    case kVersion:
    case kVersionShortRecent:
        blockSize = kBlockSize;
        break;
    case kVersion5048:
        blockSize = kBlockSize5048;
        break;
    case kVersion5047:
        blockSize = kBlockSize5047;
        break;
    default:
        return p;
    }
    if (bytes.size() < 2 + blockSize)
        return p;
    const unsigned char* block = data + 2;
    readKnownRecords(block, p);
    if (version)
        *version = v;
    if (v < kVersionShortRecent)
        return p;

    std::copy_n(block + SearchRecord, p.searchRecord.size(), p.searchRecord.begin());
    p.frameRect = getRect(block + FrameRect);
    p.frameMaximized = getFlag(block + FrameMaximized);
    std::copy_n(block + Reserved, p.reserved.size(), p.reserved.begin());

    std::size_t pos = kHeaderSize;
    const std::size_t desktopCount = getWord(block + DesktopCount);
    // The length check above guarantees at least kHeaderSize bytes here, so the subtraction cannot
    // wrap. With 1164 bytes, 212 remain and two entries of 106 fit, even if the count says 5.
    const std::size_t desktopFits = (bytes.size() - pos) / DesktopEntry::kSize;
    const std::size_t desktopRead = std::min(desktopCount, desktopFits);
    p.desktop.reserve(desktopRead);
    for (std::size_t i = 0; i < desktopRead; ++i, pos += DesktopEntry::kSize)
        p.desktop.push_back(DesktopEntry::fromBytes(data + pos));
    const std::uint16_t active = getWord(block + ActiveEntry);
    // An index beyond the entries read, such as 3 when only two were complete, becomes none.
    p.activeDesktopEntry = active < p.desktop.size() ? active : Preferences::kNoActiveEntry;
    if (desktopRead < desktopCount)
        return p;

    const bool withSecondPath = v == kVersion;
    const std::size_t entrySize = withSecondPath ? RecentFile::kSize : RecentFile::kShortSize;
    const std::size_t recentCount =
        std::min<std::size_t>(getWord(block + RecentCount), Preferences::kMaxRecentFiles);
    // `pos` has advanced only over entries that fit, so it is not past the end and this difference
    // cannot wrap either.
    const std::size_t recentRead = std::min(recentCount, (bytes.size() - pos) / entrySize);
    for (std::size_t i = 0; i < recentRead; ++i, pos += entrySize)
        p.recentFiles.push_back(RecentFile::fromBytes(data + pos, withSecondPath));
    return p;
}

std::string PreferenceFile::write(const Preferences& p) {
    // Pointers into `p`, not copies; the lists are gathered here and stored further down.
    std::vector<const DesktopEntry*> desktop;
    std::uint16_t active = Preferences::kNoActiveEntry;
    // The count is stored as a word. Stopping at 0xFFFF entries also keeps the highest index at
    // 0xFFFE, distinct from kNoActiveEntry.
    for (std::size_t i = 0; i < p.desktop.size() && desktop.size() < 0xFFFF; ++i) {
        if (!p.desktop[i].fits())
            continue;
        // Skipped entries shift the later ones down: if entry 0 does not fit and entry 1 was
        // active, 0 is stored. If the active entry itself is skipped, none is.
        if (i == p.activeDesktopEntry)
            active = static_cast<std::uint16_t>(desktop.size());
        desktop.push_back(&p.desktop[i]);
    }
    std::vector<const RecentFile*> recent;
    for (const RecentFile& f : p.recentFiles)
        if (f.fits() && recent.size() < Preferences::kMaxRecentFiles)
            recent.push_back(&f);

    // The size must match the two loops below exactly, as they write without a bounds check: one
    // desktop entry and two recent files take 952 + 106 + 762 = 1820 bytes.
    std::string out(kHeaderSize + desktop.size() * DesktopEntry::kSize +
                        recent.size() * RecentFile::kSize,
                    '\0');
    auto* data = reinterpret_cast<unsigned char*>(out.data());
    putWord(data, kVersion);
    unsigned char* block = data + 2;
    p.general.toBytes(block + General);
    std::copy(p.newFolderHeader.begin(), p.newFolderHeader.end(), block + FolderHeaderPrefix);
    std::copy(p.searchRecord.begin(), p.searchRecord.end(), block + SearchRecord);
    putWord(block + DesktopCount, static_cast<std::uint16_t>(desktop.size()));
    putWord(block + RecentCount, static_cast<std::uint16_t>(recent.size()));
    putWord(block + ActiveEntry, active);
    putRect(block + FrameRect, p.frameRect);
    putFlag(block + FrameMaximized, p.frameMaximized);
    std::copy(p.reserved.begin(), p.reserved.end(), block + Reserved);

    unsigned char* pos = data + kHeaderSize;
    for (const DesktopEntry* e : desktop) {
        e->toBytes(pos);
        pos += DesktopEntry::kSize;
    }
    for (const RecentFile* f : recent) {
        f->toBytes(pos);
        pos += RecentFile::kSize;
    }
    return out;
}

Preferences PreferenceFile::load(const std::filesystem::path& path, int* version) {
    std::string bytes;
    // A missing file needs no branch of its own: empty bytes are too short for a version, and read
    // answers with the defaults.
    fileio::readWholeFile(path, bytes);
    return read(bytes, version);
}

bool PreferenceFile::save(const std::filesystem::path& path, const Preferences& preferences) {
    return fileio::replaceFile(path, write(preferences));
}

} // namespace topicraft::settings
