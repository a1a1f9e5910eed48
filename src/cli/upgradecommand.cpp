#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"

#include <memory>

namespace topicraft::cli {

namespace {

int upgrade(const std::string& path) {
    OpenFolder o;
    if (!o.open(path))
        return kFailed;
    // Versions that convert silently do not mark the folder: the command
    // writes the file in any case.
    return o.folder().save(folder::Folder::SaveMode::Always) ? kOk : kFailed;
}

} // namespace

void addUpgradeCommand(CliApp& app) {
    auto path = std::make_shared<std::string>();
    CLI::App* command = app.addCommand(
        "upgrade",
        "Saves the folder in the current file format (asks before converting an earlier one).",
        [path] { return upgrade(*path); });
    CliApp::addFolderArgument(command, *path);
}

} // namespace topicraft::cli
