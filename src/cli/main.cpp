// topicraft-cli: the folder store driven from the command line, for scripts
// and CI. Exit status 0 success, 1 failure (its message is on stderr), 2 usage.
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/standardoutput.h"
#include "core/base/messageservice.h"
#include "core/base/termination.h"

#include <new>

using namespace topicraft;

int main(int argc, char** argv) {
    installTerminationHandlers();
    cli::prepareStandardStreams();
    try {
        // Made first, while there is memory: message 5 relies on it.
        messages();
        cli::CliApp app;
        cli::addAnalyzeCommand(app);
        cli::addInfoCommand(app);
        cli::addListCommand(app);
        cli::addShowCommand(app);
        cli::addUpgradeCommand(app);
        cli::addImportCommand(app);
        cli::addImportFilesCommand(app);
        cli::addExportCommand(app);
        cli::addRtfCommand(app);
        cli::addBuildCommand(app);
        cli::addExportRtfCommand(app);
        cli::addPublishCommand(app);
        cli::addPrintCommand(app);
        return app.run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Memory ran out before the command line could be read.
        messages().memoryShortage();
        return cli::kFailed;
    }
}
