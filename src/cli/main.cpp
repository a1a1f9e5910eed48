// topicraft-cli: the folder store driven from the command line, for scripts
// and CI. Exit status 0 success, 1 failure (its message is on stderr), 2 usage.
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/standardoutput.h"
#include "core/base/termination.h"

int main(int argc, char** argv) {
    topicraft::installTerminationHandlers();
    topicraft::cli::prepareStandardStreams();
    topicraft::cli::CliApp app;
    topicraft::cli::addInfoCommand(app);
    topicraft::cli::addListCommand(app);
    topicraft::cli::addShowCommand(app);
    topicraft::cli::addUpgradeCommand(app);
    return app.run(argc, argv);
}
