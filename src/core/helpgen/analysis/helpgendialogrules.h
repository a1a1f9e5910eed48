#pragma once
// The rules of the Help Generation Options dialog that need no window: how
// the two shortcut boxes and the include-file box hold each other in check,
// and what OK takes from the typed texts. The dialog shows the states and
// puts the focus where a refusal points.

#include "core/helpgen/analysis/helpgenoptions.h"

#include <string_view>

namespace topicraft::helpgen {

// Just create RTF, Just run the help compiler and Also generate the include
// file, as the boxes stand after the rules.
struct ShortcutBoxes {
    bool justRtf = false;
    bool justCompile = false;
    bool justRtfEnabled = true;
    bool justCompileEnabled = true;
    bool incEnabled = true;
};

// Just create RTF on clears and disables Just run; Just run on clears and
// disables Just create RTF and the include box. Applied after every click
// and once when the dialog opens.
ShortcutBoxes settleShortcutBoxes(bool justRtf, bool justCompile);

// The typed texts of the dialog (ANSI).
struct TypedHelpGenTexts {
    std::string_view title;
    std::string_view copyright;
    std::string_view tags;
};

enum class RefusedField { None, Title, Tags };

// Takes title, copyright and tags into `options` as OK does: both texts
// trimmed, the title required, the tags checked and stored in their kept
// form. A refusal has shown its message and leaves `options` as it was.
RefusedField acceptTypedTexts(const TypedHelpGenTexts& typed, HelpGenOptions& options);

} // namespace topicraft::helpgen
