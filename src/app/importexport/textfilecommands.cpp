/*
 * Maps four menu commands to the folder's text import and export and keeps the changed options for
 * the next time. run works on copies of the host's options, which the folder commands and their
 * dialogs may change, and afterwards stores a copy that differs from the host's. The dialogs are
 * passed in as callbacks, so the folder code can open them without knowing their classes.
 */
#include "app/importexport/textfilecommands.h"

#include "app/editors/idocumenthost.h"
#include "app/importexport/exportoptionsdialog.h"
#include "app/importexport/importoptionsdialog.h"
#include "core/folder/folder.h"
#include "core/folder/textcommands.h"
#include "core/settings/preferences.h"
#include "resources/commandids.h"

namespace topicraft::app {

// These ids must match the cases in run; an id listed here without a case there would do nothing
// and return false.
bool TextFileCommands::handles(int id) {
    return id == cmd::ImportDelimitedText || id == cmd::ImportWholeTextFiles ||
           id == cmd::ExportToTextFile || id == cmd::SaveSelectedAsText;
}

bool TextFileCommands::run(int id, folder::Folder& folder, IDocumentHost& host, QWidget* parent) {
    const settings::GeneralOptions& general = host.preferences().general;
    settings::TextImportOptions import = general.textImport;
    settings::TextExportOptions exporting = general.textExport;
    bool done = false;
    switch (id) {
    case cmd::ImportDelimitedText:
        done = folder::importTextCommand(folder, host.prompts(), import,
                                         [parent](settings::TextImportOptions& options) {
                                             return ImportOptionsDialog::ask(options, parent);
                                         });
        break;
    case cmd::ImportWholeTextFiles:
        done = folder::importWholeFilesCommand(folder, host.prompts(), import);
        break;
    case cmd::ExportToTextFile:
    case cmd::SaveSelectedAsText: {
        const folder::ExportOptionsDialog dialog = [parent](settings::TextExportOptions& options) {
            return ExportOptionsDialog::ask(options, parent);
        };
        // Both commands share one export; a null dialog pointer makes Save As Text run on the
        // stored options without asking.
        done = folder::exportTextCommand(folder, host.prompts(), exporting,
                                         id == cmd::ExportToTextFile ? &dialog : nullptr);
        break;
    }
    default:
        // An unknown id leaves before the options are compared or stored.
        return false;
    }
    // A confirmed options dialog (or the join-lines answer) is the next
    // import's or export's start, whether or not the operation succeeded.
    if (!(import == general.textImport))
        host.setTextImportOptions(import);
    // Comparing first spares the host a store when nothing was changed.
    if (!(exporting == general.textExport))
        host.setTextExportOptions(exporting);
    return done;
}

} // namespace topicraft::app
