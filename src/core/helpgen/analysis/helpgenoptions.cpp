/*
 * Moves the help generation options between their fixed byte record in the folder header and a
 * HelpGenOptions value. Reading decodes the record in place. Storing lays the values over a copy
 * of the current record, compares the two, and writes back and marks the folder modified only if a
 * byte differs.
 */
#include "core/helpgen/analysis/helpgenoptions.h"

#include "core/base/ansi.h"
#include "core/base/bytefields.h"
#include "core/folder/folder.h"

#include <algorithm>

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kTrimmed = " \t\r\n";

std::string_view trimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(kTrimmed);
    if (b == std::string_view::npos)
        return {};
    // For "  a b " the first kept character is at 2 and the last at 4, so 3 characters remain. The
    // second search cannot fail once the first has succeeded.
    return s.substr(b, s.find_last_not_of(kTrimmed) - b + 1);
}

} // namespace

void HelpGenOptions::titleFromFileName(const std::filesystem::path& file) {
    // A title already set is kept.
    if (!title.empty())
        return;
    std::string name;
    if (!ansi::fromUtf8(file.stem().string(), name))
        name = "Help";
    title = settledText(name, kTitleSize);
}

// Trimming comes before the cut, so leading blanks use up no room. A field of 51 bytes yields at
// most 50 characters; fieldSize must be at least 1, or the subtraction wraps around and nothing is
// cut.
std::string HelpGenOptions::settledText(std::string_view typed, std::size_t fieldSize) {
    std::string_view t = trimmed(typed);
    // A cut may leave a blank at the new end.
    return std::string(trimmed(t.substr(0, fieldSize - 1)));
}

void HelpGenOptions::settleTexts() {
    title = settledText(title, kTitleSize);
    copyright = settledText(copyright, kCopyrightSize);
}

HelpGenOptions HelpGenOptions::fromBytes(std::span<const unsigned char, kSize> r) {
    HelpGenOptions o;
    const unsigned char* p = r.data();
    o.title = fittedText(p + Title, kTitleSize);
    o.copyright = fittedText(p + Copyright, kCopyrightSize);
    o.fontStandard = getFlag(p + FontStandard);
    o.fontFolder = getFlag(p + FontFolder);
    o.compress = getFlag(p + Compress);
    o.removeBrowse = getFlag(p + RemoveBrowse);
    o.optimizeCdRom = getFlag(p + OptimizeCdRom);
    o.tagList = fittedText(p + TagList, kTagListSize);
    o.justRtf = getFlag(p + JustRtf);
    o.justCompile = getFlag(p + JustCompile);
    // Four options share this word; its other bits are not decoded here, and toBytes keeps them.
    const unsigned flags = getWord(p + Flags);
    o.generateInc = (flags & GenerateIncBit) != 0;
    o.noWait = (flags & NoWaitBit) != 0;
    o.smartBuild = (flags & SmartBuildBit) != 0;
    o.keepHpj = (flags & KeepHpjBit) != 0;
    return o;
}

// The span must already hold a valid record, because the helpers compare with it and the flag word
// is read from it.
void HelpGenOptions::toBytes(std::span<unsigned char, kSize> r) const {
    unsigned char* p = r.data();
    putTextIfChanged(p + Title, kTitleSize, title);
    putTextIfChanged(p + Copyright, kCopyrightSize, copyright);
    putFlagIfChanged(p + FontStandard, fontStandard);
    putFlagIfChanged(p + FontFolder, fontFolder);
    putFlagIfChanged(p + Compress, compress);
    putFlagIfChanged(p + RemoveBrowse, removeBrowse);
    putFlagIfChanged(p + OptimizeCdRom, optimizeCdRom);
    putTextIfChanged(p + TagList, kTagListSize, tagList);
    putFlagIfChanged(p + JustRtf, justRtf);
    putFlagIfChanged(p + JustCompile, justCompile);
    // Starting from the stored word preserves the unnamed bits: 0x13 with only noWait on becomes
    // 0x12.
    unsigned flags = getWord(p + Flags);
    auto set = [&flags](unsigned bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    set(GenerateIncBit, generateInc);
    set(NoWaitBit, noWait);
    set(SmartBuildBit, smartBuild);
    set(KeepHpjBit, keepHpj);
    putWord(p + Flags, static_cast<std::uint16_t>(flags));
}

namespace {

static_assert(HelpGenOptions::kSize == folder::FolderHeader::kHelpGenOptionsSize);

// A view into the header's bytes, not a copy, valid only while the folder lives.
std::span<const unsigned char, HelpGenOptions::kSize> record(const folder::Folder& folder) {
    return std::span<const unsigned char, HelpGenOptions::kSize>(
        folder.header().bytes().data() + folder::FolderHeader::HelpGenOptionsRecord,
        HelpGenOptions::kSize);
}

} // namespace

HelpGenOptions storedHelpGenOptions(const folder::Folder& folder) {
    return HelpGenOptions::fromBytes(record(folder));
}

void storeHelpGenOptions(folder::Folder& folder, const HelpGenOptions& options) {
    std::array<unsigned char, HelpGenOptions::kSize> bytes;
    // Fills the buffer before toBytes reads it, and carries over bytes no option covers.
    std::ranges::copy(record(folder), bytes.begin());
    options.toBytes(bytes);
    // Leaving here keeps an unchanged folder from being marked modified.
    if (std::ranges::equal(bytes, record(folder)))
        return;
    std::ranges::copy(bytes,
                      folder.header().bytes().begin() + folder::FolderHeader::HelpGenOptionsRecord);
    folder.setModified();
}

} // namespace topicraft::helpgen
