#pragma once
// Everything the preference file keeps between runs: the global options, the
// frame's placement, the remembered desktop and the recently used files.

#include "core/base/rect16.h"
#include "core/settings/desktopentry.h"
#include "core/settings/generaloptions.h"
#include "core/settings/recentfile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace topicraft::settings {

struct Preferences {
    // The first bytes of a folder header, kept as the defaults of a new
    // folder, and the fields of it that a fresh preference file fills. The
    // folder's header layout checks them against its own.
    static constexpr int kFolderHeaderPrefixSize = 88;
    enum NewFolderField : int {
        WordWrapDefaultField = 0,
        AutoIndentDefaultField = 2,
        TabSizeField = 56,
        UserOrderField = 60,
    };
    static constexpr int kSearchRecordSize = 520;
    static constexpr int kMaxRecentFiles = 25;
    static constexpr std::uint16_t kNoActiveEntry = 0xFFFF;

    GeneralOptions general;
    // The first 88 bytes of a new folder's header (word wrap and auto indent
    // defaults, topic font, tab size, ...); the folder store reads them.
    std::array<unsigned char, kFolderHeaderPrefixSize> newFolderHeader{};
    // The Find and Replace dialogs' data shared by all windows, kept as the
    // bytes read (its fields: editing::SearchRecord). The desktop program
    // takes it into its shared search at start and gives it back at exit.
    std::array<unsigned char, kSearchRecordSize> searchRecord{};

    Rect16 frameRect; // not recorded: the frame picks a size from the screen
    bool frameMaximized = true;

    // Only while the restore-desktop option is on; in window order.
    std::vector<DesktopEntry> desktop;
    // Index into `desktop` of the document that was active, or kNoActiveEntry.
    std::uint16_t activeDesktopEntry = kNoActiveEntry;
    // At most kMaxRecentFiles, most recent first.
    std::vector<RecentFile> recentFiles;

    // Bytes of the block that no field names, written back as read.
    std::array<unsigned char, 14> reserved{};

    Preferences(); // the built-in defaults

    bool operator==(const Preferences&) const = default;
};

} // namespace topicraft::settings
