#pragma once
// The four text commands of a folder window from the first dialog on: the
// file dialogs (through the prompts), the options dialogs (given by the
// desktop program; absent where none is shown), the questions, and the
// program's options and the folder's import filter and last export file
// kept for the next time. Each returns whether it did its work; a failure
// has shown its message, a Cancel shows none.

#include "core/platform/iprompts.h"
#include "core/settings/textexportoptions.h"
#include "core/settings/textimportoptions.h"

#include <filesystem>
#include <functional>

namespace topicraft::folder {

class Folder;

// An options dialog on a copy of the options; false on Cancel.
using ImportOptionsDialog = std::function<bool(settings::TextImportOptions&)>;
using ExportOptionsDialog = std::function<bool(settings::TextExportOptions&)>;

// Import Topics from Text File: the file, the options dialog (its OK makes
// them the program's), the delimited import.
bool importTextCommand(Folder& folder, platform::IPrompts& prompts,
                       settings::TextImportOptions& options, const ImportOptionsDialog& dialog);
// Import Whole Text Files as Topics: the files, question 131 (its answer
// becomes the join-lines option), the import.
bool importWholeFilesCommand(Folder& folder, platform::IPrompts& prompts,
                             settings::TextImportOptions& options);
// Export Selected Topics to Text File: the selected topics in list order to
// the file chosen, after the options dialog when one is given (its OK makes
// them the program's).
bool exportTextCommand(Folder& folder, platform::IPrompts& prompts,
                       settings::TextExportOptions& options, const ExportOptionsDialog* dialog);

// What the dialogs start with: where the file dialogs of import open and
// with which pattern, and the file export proposes.
platform::OpenFileRequest importFileRequest(const Folder& folder, bool wholeFiles);
std::filesystem::path initialExportFile(const Folder& folder);

} // namespace topicraft::folder
