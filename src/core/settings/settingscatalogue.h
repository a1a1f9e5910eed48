#pragma once
// Every section and key the program reads or writes in its INI files, with
// the defaults it falls back on. Call sites name these constants; no key is
// spelled anywhere else.

#include <cstddef>
#include <string_view>

namespace topicraft::settings {

// A yes/no flag of section RareUsageFlags in the program INI file.
struct FlagSetting {
    std::string_view key;
    bool defaultOn;
};

// A text setting: read upper-cased and cut to `maxLength` characters.
struct StringSetting {
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
    std::size_t maxLength;
};

// Program INI file.
inline constexpr std::string_view kSectionRareUsageFlags = "RareUsageFlags";
inline constexpr std::string_view kSectionInit = "INIT";
// Deleted at every start: older releases kept their preferences here.
inline constexpr std::string_view kSectionPreferences = "Preferences";

inline constexpr FlagSetting kCheckBWCC{"CheckBWCC", false};
inline constexpr FlagSetting kDontGrabQXNExtension{"DontGrabQXNExtension", false};
inline constexpr FlagSetting kHpjNoOemConvert{"HpjNoOemConvert", false};
inline constexpr FlagSetting kInsertTimeOnly{"InsertTimeOnly", false};
inline constexpr FlagSetting kNoAskJumpRef{"NoAskJumpRef", false};
inline constexpr FlagSetting kNoLimitOpenWins{"NoLimitOpenWins", false};
inline constexpr FlagSetting kNoResolveContextClashes{"NoResolveContextClashes", false};
inline constexpr FlagSetting kNoRestoreFolder{"NoRestoreFolder", false};
inline constexpr FlagSetting kNoSwitchEditRightClick{"NoSwitchEditRightClick", false};
inline constexpr FlagSetting kPrintJumpsVerbatim{"PrintJumpsVerbatim", true};
inline constexpr FlagSetting kRunHpjCompile{"RunHpjCompile", false};
// Y once the note on topic names of special meaning (message 171) has been
// shown: it is shown once per user, in the desktop program or the command
// line, whichever meets such a name first.
inline constexpr FlagSetting kSpecialTopicNamesShown{"SpecialTopicNamesShown", false};
inline constexpr FlagSetting kTestHelpFromShell{"TestHelpFromShell", false};
inline constexpr FlagSetting kTryFix2{"TryFix2", false};
inline constexpr FlagSetting kUseWorkTempDir{"useWorkTempDir", false};

inline constexpr FlagSetting kAllFlags[] = {
    kCheckBWCC,
    kDontGrabQXNExtension,
    kHpjNoOemConvert,
    kInsertTimeOnly,
    kNoAskJumpRef,
    kNoLimitOpenWins,
    kNoResolveContextClashes,
    kNoRestoreFolder,
    kNoSwitchEditRightClick,
    kPrintJumpsVerbatim,
    kRunHpjCompile,
    kSpecialTopicNamesShown,
    kTestHelpFromShell,
    kTryFix2,
    kUseWorkTempDir,
};

// The value that stands for "not set" in the INIT texts.
inline constexpr std::string_view kNone = "NONE";
// The length of text the program's buffer for an INI string holds.
inline constexpr std::size_t kStringLength = 39;

inline constexpr StringSetting kHcwCmdLineSwitches{kSectionInit, "HcwCmdLineSwitches", kNone, 49};
inline constexpr StringSetting kLastTxtExtension{kSectionInit, "LastTxtExtension", "*.TXT",
                                                 kStringLength};
inline constexpr StringSetting kVersionName{kSectionInit, "VersionName", kNone, kStringLength};
// A file name: read with ProgramSettings::readPath, as written and as long as
// a path may be.
inline constexpr StringSetting kZestMenuFile{kSectionInit, "ZestMenuFile", kNone, 4095};

// PLMDEBUG.INI
inline constexpr std::string_view kSectionDebug = "DEBUG";
inline constexpr std::string_view kForceShortNames = "ForceShortNames";

// ZESTSSCE.INI, the spelling checker's own file.
inline constexpr std::string_view kSectionLocations = "LOCATIONS";
inline constexpr std::string_view kLastUsedProg = "LastUsedProg";

// WIN.INI
inline constexpr std::string_view kSectionExtensions = "Extensions";
inline constexpr std::string_view kHpjExtension = "HPJ";
inline constexpr std::string_view kDefaultHpjAssociation = "HC31.EXE ^.HPJ";

// Help project file.
inline constexpr std::string_view kSectionOptions = "OPTIONS";
inline constexpr std::string_view kErrorLog = "ERRORLOG";

} // namespace topicraft::settings
