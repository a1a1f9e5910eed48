/*
 * Runs the text import and export commands of a folder as a chain of steps, where the first
 * refusal or Cancel ends the command with false. Modified editors are stored before any file
 * dialog opens, so the work starts from the current text. The program's options are passed by
 * reference and edited through a copy where an options dialog is shown, so a cancelled dialog
 * leaves them as they were.
 */
#include "core/folder/textcommands.h"

#include "core/base/ansi.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/textexport.h"
#include "core/folder/textimport.h"

namespace topicraft::folder {

namespace fs = std::filesystem;

namespace {

constexpr int kImportFilterSize = 6;
constexpr int kLastExportFileSize = 80;
constexpr std::string_view kTextPattern = "*.TXT";

platform::FileFilter textFilter() {
    return {std::string(StringTable::text(msg::TextFilesFilter)), std::string(kTextPattern)};
}

} // namespace

// Proposes the pattern stored in the folder header as the first filter. An untitled folder has no
// directory to start in, so the initial path stays unset.
platform::OpenFileRequest importFileRequest(const Folder& folder, bool wholeFiles) {
    platform::OpenFileRequest request;
    request.title = std::string(
        StringTable::text(wholeFiles ? msg::ImportWholeFilesTitle : msg::ImportTextTitle));
    request.defaultExtension = "TXT";
    // The pattern of the last import comes first, then the text files'.
    const std::string filter =
        folder.header().fixedString(FolderHeader::ImportFilter, kImportFilterSize);
    // A stored pattern equal to *.TXT in any case is left out, as it would list the text filter
    // twice.
    if (!filter.empty() && !ansi::equalNoCase(filter, kTextPattern)) {
        const std::string pattern = ansi::toUtf8(filter);
        request.filters.push_back({pattern, pattern});
    }
    request.filters.push_back(textFilter());
    if (!folder.untitled())
        request.initial = folder.path().parent_path();
    return request;
}

// Tries the last export file in the header first, then a fixed name for an untitled folder, then
// the folder's own path with the extension TXT.
fs::path initialExportFile(const Folder& folder) {
    const std::string last =
        folder.header().fixedString(FolderHeader::LastExportFile, kLastExportFileSize);
    if (!last.empty())
        return fs::path(ansi::toUtf8(last));
    if (folder.untitled())
        return fs::path(std::string(StringTable::text(msg::UntitledExportName)));
    return fs::path(folder.path()).replace_extension("TXT");
}

// The options dialog is called without a check, so the caller must pass a callable one.
bool importTextCommand(Folder& folder, platform::IPrompts& prompts,
                       settings::TextImportOptions& options, const ImportOptionsDialog& dialog) {
    if (!folder.storeModifiedEditors())
        return false;
    const std::optional<fs::path> file = prompts.openFileName(importFileRequest(folder, false));
    if (!file)
        return false;
    settings::TextImportOptions chosen = options;
    if (!dialog(chosen))
        return false;
    // Kept before the import runs, so the choices remain for the next time even if the import
    // fails.
    options = chosen;
    return importTopicsFromText(folder, *file, chosen);
}

bool importWholeFilesCommand(Folder& folder, platform::IPrompts& prompts,
                             settings::TextImportOptions& options) {
    if (!folder.storeModifiedEditors())
        return false;
    const std::optional<std::vector<fs::path>> files =
        prompts.openFileNames(importFileRequest(folder, true));
    // An empty list is treated like a Cancel, so the join-lines question is not asked for nothing.
    if (!files || files->empty())
        return false;
    if (!askJoinLines(options))
        return false;
    return importWholeFiles(folder, *files, options.joinLines);
}

bool exportTextCommand(Folder& folder, platform::IPrompts& prompts,
                       settings::TextExportOptions& options, const ExportOptionsDialog* dialog) {
    return guardMemory([&] {
        const TopicListModel& list = folder.list();
        std::vector<QzAssociation*> topics;
        for (int row : list.selectedRows())
            topics.push_back(list.at(row)->entry());
        // The selection is checked first: with no topic selected the command ends without touching
        // the editors.
        if (topics.empty() || !folder.storeModifiedEditors())
            return false;
        platform::SaveFileRequest request;
        request.title = std::string(StringTable::text(msg::ExportTextTitle));
        request.filters = {textFilter()};
        request.defaultExtension = "txt";
        request.initial = initialExportFile(folder);
        // The export asks before replacing a file and refuses a read-only one.
        request.refuseReadOnly = false;
        const std::optional<fs::path> file = prompts.saveFileName(request);
        if (!file)
            return false;
        settings::TextExportOptions chosen = options;
        // Without a dialog the export uses the program's options unchanged.
        if (dialog) {
            if (!(*dialog)(chosen))
                return false;
            options = chosen;
        }
        return exportTopicsToFile(folder, topics, *file, chosen);
    });
}

} // namespace topicraft::folder
