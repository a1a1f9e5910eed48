#pragma once
// The per-folder options as the folder options dialog edits them: read from
// the folder header, checked and stored back on OK, then applied to the
// folder and its open editors. No widgets: the dialog shows these values and
// hands them back.

#include "core/folder/folderheader.h"
#include "core/settings/logfont.h"

#include <cstdint>
#include <string>

namespace topicraft::folder {

class Folder;

class FolderOptions {
public:
    static constexpr int kMinTabSize = 2;
    static constexpr int kMaxTabSize = 16;
    // The title edit takes at most this many characters.
    static constexpr int kTitleLength = FolderHeader::kWindowTitleSize - 1;

    enum class OpenMode { Cascaded, LastPosition, OnTop };
    enum class Prefix { None, Date, DateTime };

    std::string title; // UTF-8, as the edit shows it
    bool titleEditable = true;
    std::string tabSize; // as typed
    settings::LogFont font;
    std::uint16_t fontPointSize = 0;
    OpenMode openMode = OpenMode::Cascaded;
    Prefix prefix = Prefix::None;
    bool longDate = false;
    bool restoreDesktop = false;
    bool noEditorOnAdd = false;
    bool noBackup = false;

    // The options of `header`; an untitled folder's title shows as
    // "Untitled" and cannot be edited.
    static FolderOptions fromHeader(const FolderHeader& header, bool untitled);

    // OK: checks the values and writes them into `header` (a copy of the
    // folder's, whose other fields stay). False after the message, with
    // `header` unchanged: the dialog stays open. `settingsFile` names the INI
    // file for the note shown when the restore option is turned on while
    // `noRestoreFolder` is set.
    // `failed`, when given, receives the field that was refused.
    enum class Field { None, Title, TabSize };
    bool store(FolderHeader& header, bool noRestoreFolder, const std::string& settingsFile,
               Field* failed = nullptr) const;

    // What the folder does with a header stored on OK: takes it (a change
    // counts as a desktop change), hands the leading options to the
    // application as new-folder defaults, and applies a changed font, tab
    // size, title and open mode to its window and open editors.
    static void apply(Folder& folder, const FolderHeader& chosen);
};

} // namespace topicraft::folder
