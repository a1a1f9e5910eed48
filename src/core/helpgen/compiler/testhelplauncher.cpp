/*
 * Opens a help file in the program that the associations name for it. command() derives the help
 * file's path from a folder file and checks that it exists, then hands over to open(), which
 * CompilerStep also calls directly after a successful compile. Each failure shows its message and
 * gives false; true says only that the viewer was started, not that it could show the file.
 */
#include "core/helpgen/compiler/testhelplauncher.h"

#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/platform/iassociations.h"
#include "core/platform/iprocessrunner.h"

namespace topicraft::helpgen {

bool TestHelpLauncher::open(const std::filesystem::path& helpFile,
                            const platform::IAssociations& associations,
                            platform::IProcessRunner& runner) {
    const platform::AssociationResult found = associations.commandFor(helpFile);
    if (!found.found()) {
        messages().error(msg::HelpViewerMissing, fullName(helpFile));
        return false;
    }
    // Nobody waits for a viewer; the runner collects it when it ends.
    platform::ProcessRequest request = found.request(helpFile.parent_path());
    request.detached = true;
    const platform::StartResult started = runner.start(request);
    if (!started.ok()) {
        messages().error(msg::HelpViewerStartError, found.program(), fullName(helpFile),
                         started.code);
        return false;
    }
    return true;
}

bool TestHelpLauncher::command(const std::filesystem::path& folderFile, bool untitled,
                               const std::filesystem::path& programDirectory,
                               const platform::IAssociations& associations,
                               platform::IProcessRunner& runner) {
    const std::filesystem::path hlp =
        BuildPaths::forFolder(folderFile, untitled, programDirectory).hlp;
    std::error_code ec;
    // Checked here so that a folder without a built help file gets its own message, before any
    // viewer is looked up or started.
    if (!std::filesystem::is_regular_file(hlp, ec)) {
        messages().error(msg::HelpFileNotFound, fullName(hlp));
        return false;
    }
    return open(hlp, associations, runner);
}

} // namespace topicraft::helpgen
