#pragma once
// Each command adds its subcommand, arguments and run function to the app.

namespace topicraft::cli {

class CliApp;

void addAnalyzeCommand(CliApp& app);
void addBuildCommand(CliApp& app);
void addExportCommand(CliApp& app);
void addExportRtfCommand(CliApp& app);
void addImportCommand(CliApp& app);
void addImportFilesCommand(CliApp& app);
void addInfoCommand(CliApp& app);
void addListCommand(CliApp& app);
void addPrintCommand(CliApp& app);
void addPublishCommand(CliApp& app);
void addRtfCommand(CliApp& app);
void addShowCommand(CliApp& app);
void addUpgradeCommand(CliApp& app);

} // namespace topicraft::cli
