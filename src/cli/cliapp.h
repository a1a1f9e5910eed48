#pragma once
// The frame of topicraft-cli: the command line (CLI11), the global options,
// the message sink, and the one place that turns a run into an exit status.
// Each command lives in a file of its own and only adds its subcommand here.

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::cli {

constexpr int kOk = 0;
constexpr int kFailed = 1; // the message is on stderr
constexpr int kUsage = 2;

constexpr const char* kProgramName = "topicraft-cli";

class CliApp {
public:
    CliApp();

    // Adds the subcommand `name`; `run` is called once it was chosen and the
    // whole command line parsed, and returns the exit status.
    CLI::App* addCommand(const std::string& name, const std::string& description,
                         std::function<int()> run);
    // The FOLDER argument every command has.
    static void addFolderArgument(CLI::App* command, std::string& path);

    // Parses, runs the chosen command and writes out what is left of its
    // output; the exit status. Out of memory anywhere is message 5 and 1.
    int run(int argc, char** argv);
    // The command line run() was given, the program's name first.
    const std::vector<std::string>& arguments() const { return m_arguments; }

private:
    int parseAndRun(int argc, char** argv, class StderrMessageSink& sink);
    int usageError(const CLI::ParseError& error);

    struct Command {
        CLI::App* app;
        std::function<int()> run;
    };
    CLI::App m_app;
    std::shared_ptr<CLI::Formatter> m_formatter;
    bool m_yes = false;
    bool m_no = false;
    std::vector<Command> m_commands;
    std::vector<std::string> m_arguments;
};

// Question `id` of the running command is answered by its own `option`
// (Yes when given, else No) rather than by --yes / --no.
void answerQuestionWith(int id, std::string_view option, bool given);

// A failure of the program's own (not a message of the core), shown as
// "topicraft-cli: text" through the message service; returns kFailed.
int fail(std::string_view text);

} // namespace topicraft::cli
