#pragma once
// The general options record (312 bytes): the program-wide options the
// general desktop options dialog, the printing options dialog, the frame's
// menu toggles and the text import and export dialogs edit.
//
// Offset Size Field
//    0    50  text editor font (LOGFONT)
//   50     2  text editor font point size, as chosen in the font dialog
//   52     2  text editor tab size, 2..16
//   54     2  restore desktop on startup (flag)
//   56     2  no confirm for reorder-topics (flag)
//   58     2  no confirm for move to another folder file (flag)
//   60     1  option byte: bit 1 no path in folder window titles,
//             bit 2 no confirm for saving changed topics; other bits kept
//   61     1  reserved
//   62     2  tool bar hidden (flag)
//   64     2  status bar hidden (flag)
//   66     2  always keep on top (flag)
//   68     2  use long date format (flag)
//   70    56  printing options (PrintOptions)
//  126    25  text import options (TextImportOptions)
//  151    33  text export options (TextExportOptions)
//  184   128  reserved
//
// Flags are 16-bit words, non-zero meaning on. Bytes that no field names are
// kept in `raw` and written back as they were read.

#include "core/settings/logfont.h"
#include "core/settings/printoptions.h"
#include "core/settings/textexportoptions.h"
#include "core/settings/textimportoptions.h"

#include <array>
#include <cstdint>

namespace topicraft::settings {

struct GeneralOptions {
    static constexpr int kSize = 312;
    static constexpr int kMinTabSize = 2;
    static constexpr int kMaxTabSize = 16;
    static constexpr std::uint8_t kNoPathInTitlesBit = 1 << 1;
    static constexpr std::uint8_t kNoConfirmSaveTopicsBit = 1 << 2;

    LogFont editorFont;
    std::uint16_t editorFontPointSize = 10;
    std::uint16_t editorTabSize = 8;
    bool restoreDesktop = false;
    bool noConfirmReorder = false;
    bool noConfirmMove = false;
    bool noPathInTitles = false;
    bool noConfirmSaveTopics = false;
    bool toolBarHidden = false;
    bool statusBarHidden = false;
    bool alwaysOnTop = false;
    bool longDateFormat = false;
    PrintOptions printing;
    TextImportOptions textImport;
    TextExportOptions textExport;

    // The record as last read (zero for the built-in defaults); the named
    // fields above are written over it.
    std::array<unsigned char, kSize> raw{};

    GeneralOptions(); // the built-in defaults

    // A tab size outside 2..16 is read as the default.
    static GeneralOptions fromBytes(const unsigned char* p);
    void toBytes(unsigned char* p) const;

    // Equal when they would be stored as the same bytes.
    bool operator==(const GeneralOptions& other) const;
};

} // namespace topicraft::settings
