#pragma once
// "Export selected topics as non-help RTF...": the dialog RTFPRINT over the
// folder window's own export record, the export of the selected topics
// into the folder's RTF file, and, when the author wants it, the text on
// the clipboard both as plain text and as RTF.

#include "app/helpresults/helpcommandcontext.h"
#include "core/helpgen/analysis/helpgenoptions.h"

#include <optional>
#include <string>

namespace topicraft::app {

// True when the RTF file was written (whatever the clipboard answer).
// `record` is kept by the folder window while it is open, never saved with
// the folder; it is made from the folder's Help Generation Options at first
// use.
bool exportNonHelpRtf(const HelpCommandContext& context,
                      std::optional<helpgen::HelpGenOptions>& record);

// The clipboard after Yes: `plain` (ANSI, CR LF) as text, `rtf` as the RTF
// flavour under the names Qt offers it by on this platform and on Windows.
void putTextAndRtfOnClipboard(const std::string& plain, const std::string& rtf);

} // namespace topicraft::app
