#pragma once
// Each command adds its subcommand, arguments and run function to the app.

namespace topicraft::cli {

class CliApp;

// The print command's text in the program's help, which shows it also
// where printing is handed over to another program.
inline constexpr const char* kPrintDescription =
    "Prints topics to a PDF file as the desktop program prints them: every topic with a "
    "table of contents, the named topics, or the list of topic names, with the printing "
    "options of the preference file.";
// The program that prints, beside topicraft-cli.
inline constexpr const char* kPrintProgramName = "topicraft-cli-print";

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
