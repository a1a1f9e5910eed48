#include "helpresultsshots.h"

#include "app/helpresults/compilerresultsviewer.h"
#include "app/helpresults/rtfprintdialog.h"
#include "app/shell/textviewerdialog.h"
#include "app/shell/torganizerframe.h"
#include "core/helpgen/analysis/helpgenoptions.h"
#include "shotsave.h"

namespace topicraft::testing {

namespace {

// A results file as topicraft-hc writes it for the sample folder with a
// pasted paragraph too long, a map entry and an alias for a context string
// nobody defines, and a bitmap the project does not have.
const char* const kResults =
    "Warning: SAMPLHLP.RTF, topic 3 'Formatting': paragraph longer than 16000 characters split\n"
    "Error: SAMPLHLP.RTF, topic 7 'Keyboard Shortcuts': bitmap file 'keys.bmp' not found\n"
    "Warning: SAMPLHLP.HPJ line 31: alias 'IDH_TERMS' names context string 'IDH_GLOSSARY', "
    "which no topic defines\n"
    "Warning: SAMPLHLP.HPJ line 16: mapped context string 'IDH_GLOSSARY' has no topic\n"
    "  1 error(s); no help file written\n";

} // namespace

bool takeHelpResultsShots(app::TOrganizerFrame& frame, const QString& dir) {
    bool ok = true;
    app::TextViewerDialog viewer(&frame, "Help Compilation Results: from file SAMPLHLP.HPO",
                                 QString::fromUtf8(kResults));
    viewer.setResults({app::resultsLineMark, {}});
    viewer.resize(viewer.width() * 2, viewer.height());
    viewer.show();
    ok &= saveShot(&viewer, dir, "textviewer-results.png");
    viewer.hide();

    helpgen::HelpGenOptions record;
    record.tagList = "BETA;";
    app::RtfPrintDialog rtf(app::RtfPrintDialog::Mode::Export, record, {}, &frame);
    rtf.show();
    ok &= saveShot(&rtf, dir, "rtfprint.png");
    rtf.hide();
    return ok;
}

} // namespace topicraft::testing
