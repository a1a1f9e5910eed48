/*
 * Imports whole text files as topics, one topic a file, and saves the folder once at the end. All
 * files go to the core in a single call, so a failure reported for that call leaves none of them
 * saved.
 */
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/folder/textimport.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace topicraft::cli {

namespace {

struct ImportFilesArguments {
    std::string folder;
    std::vector<std::string> files;
    bool join = false;
};

int importFiles(const ImportFilesArguments& a) {
    OpenFolder o;
    if (!o.openOrCreate(a.folder))
        return kFailed;
    // The paths keep the order of the command line, which is the order of import.
    const std::vector<std::filesystem::path> files(a.files.begin(), a.files.end());
    // A failed import leaves the folder file as it was: nothing is saved.
    if (!folder::importWholeFiles(o.folder(), files, a.join))
        return kFailed;
    // An existing folder is saved with IfModified, so a run that skipped every file asks for no
    // needless rewrite; a new folder is always saved under its name.
    return o.saveChanges() ? kOk : kFailed;
}

} // namespace

void addImportFilesCommand(CliApp& app) {
    auto args = std::make_shared<ImportFilesArguments>();
    CLI::App* command = app.addCommand(
        "import-files",
        "Makes each text file a topic named \"Copy of\" its full path and saves the folder; a "
        "folder that does not exist is made. A file whose topic exists is skipped with --yes.",
        [args] { return importFiles(*args); });
    CliApp::addFolderArgument(command, args->folder);
    command->add_option("FILE", args->files, "the text files, in the order of import")
        ->required()
        ->type_name("");
    command->add_flag("--join", args->join, "join lines to form paragraphs");
}

} // namespace topicraft::cli
