#pragma once
// The preference file: the program's binary settings record, read at start
// and written when the frame closes. Little-endian throughout; texts are
// NUL-terminated in fixed fields.
//
// File (version 5050, the one written):
// Offset Size      Field
//    0     2       version
//    2   950       global options block (below)
//  952   106 x D   remembered desktop entries (DesktopEntry)
//   …    381 x R   recently used files (RecentFile; 121 bytes each in 5049)
//
// Global options block (offsets inside the block):
//    0   312  general options record (GeneralOptions)
//  312    88  default first 88 bytes of a new folder's header
//  400   520  search record
//  920     2  D, the number of desktop entries
//  922     2  R, the number of recently used files, at most 25
//  924     2  index of the desktop entry that was active; 0xFFFF: none
//  926     8  frame rectangle (Rect16; not recorded: the default size)
//  934     2  frame maximized (flag)
//  936    14  reserved (kept as read)
//
// Versions 5049 and 5050 are read as above. Versions 5047 and 5048 have a
// shorter block (830 and 832 bytes) whose layout past the general options
// record and the new-folder header is not known; those two records are kept
// and everything else — search record, frame placement, desktop, recently
// used files — starts from the defaults. Any other version, a missing file or
// a file shorter than its block gives the built-in defaults.
//
// Damaged lists give the entries that are wholly present: counts that reach
// past the end of the file stop at the last complete entry, and a desktop list
// cut short leaves the recently used files unread (their place is unknown).

#include "core/settings/preferences.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::settings {

class PreferenceFile {
public:
    static constexpr std::uint16_t kVersion = 5050;
    static constexpr std::uint16_t kVersionShortRecent = 5049;
    static constexpr std::uint16_t kVersion5048 = 5048;
    static constexpr std::uint16_t kVersion5047 = 5047;
    static constexpr int kBlockSize = 950;
    static constexpr int kBlockSize5048 = 832;
    static constexpr int kBlockSize5047 = 830;
    static constexpr int kHeaderSize = 2 + kBlockSize;

    // `version` receives the version read, 0 when the defaults are in force.
    static Preferences read(std::string_view bytes, int* version = nullptr);
    // Version 5050. Entries whose paths do not fit their fields are left out
    // rather than stored cut (a cut path names another file); at most 25
    // recently used files are kept.
    static std::string write(const Preferences& preferences);

    static Preferences load(const std::filesystem::path& path, int* version = nullptr);
    // Replaces the file safely (a failed write leaves the old file).
    static bool save(const std::filesystem::path& path, const Preferences& preferences);
};

} // namespace topicraft::settings
