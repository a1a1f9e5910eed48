#pragma once
// The help generation options of a folder: the 198-byte record kept in the
// folder header and saved with the folder. Read from the header and written
// back through the field helpers, so that an unchanged record stays
// byte-identical (reserved flag bits included).

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace topicraft::folder {
class Folder;
}

namespace topicraft::helpgen {

struct HelpGenOptions {
    static constexpr std::size_t kSize = 198;
    static constexpr std::size_t kTitleSize = 51;
    static constexpr std::size_t kCopyrightSize = 51;
    static constexpr std::size_t kTagListSize = 80;
    enum Offset : std::size_t {
        Title = 0,
        Copyright = 51,
        FontStandard = 102,
        FontFolder = 104,
        Compress = 106,
        RemoveBrowse = 108,
        OptimizeCdRom = 110,
        TagList = 112,
        JustRtf = 192,
        JustCompile = 194,
        Flags = 196,
    };
    enum FlagBit : unsigned {
        GenerateIncBit = 1u << 0,
        NoWaitBit = 1u << 1,
        SmartBuildBit = 1u << 2,
        KeepHpjBit = 1u << 3,
    };

    std::string title;
    std::string copyright;
    // The two radios of the font choice. The build follows the first: the
    // folder's font is used when "MS Sans Serif/tab 0.5"" is not selected.
    bool fontStandard = true;
    bool fontFolder = false;
    bool compress = false;
    bool removeBrowse = false;
    bool optimizeCdRom = false;
    std::string tagList; // stored form: "BETA;PRINT;"
    bool justRtf = false;
    bool justCompile = false;
    bool generateInc = false;
    bool noWait = false;
    bool smartBuild = false;
    bool keepHpj = false;

    bool useFolderFont() const { return !fontStandard; }

    // Title and copyright as the dialog takes what is typed: blanks, tabs
    // and line ends gone from both ends, and no more characters than the
    // record (and the compiler) hold.
    void settleTexts();
    static std::string settledText(std::string_view typed, std::size_t fieldSize);
    // A build with no title of its own goes by the name of `file` (the
    // folder file, or the help file of an untitled folder) without its
    // extension; "Help" when that name has no ANSI form.
    void titleFromFileName(const std::filesystem::path& file);

    static HelpGenOptions fromBytes(std::span<const unsigned char, kSize> record);
    // Changes only the fields whose value differs from what the record holds.
    void toBytes(std::span<unsigned char, kSize> record) const;

    bool operator==(const HelpGenOptions&) const = default;
};

// The options as the folder's header keeps them.
HelpGenOptions storedHelpGenOptions(const folder::Folder& folder);
// Writes the options into the folder's header; when a byte changes, the
// folder counts as modified, so that saving it keeps them.
void storeHelpGenOptions(folder::Folder& folder, const HelpGenOptions& options);

} // namespace topicraft::helpgen
