// The print command of topicraft-cli: the process becomes
// topicraft-cli-print, found beside this program, with the same command
// line, so that only printing pays for the Qt libraries it paints with.
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/standardoutput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace topicraft::cli {

namespace {

namespace fs = std::filesystem;

int handOverToPrinter(const std::vector<std::string>& arguments) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fail("printing needs " + std::string(kPrintProgramName) +
                    ", and this program's own place is unknown: " + ec.message());
    const fs::path printer = self.parent_path() / kPrintProgramName;
    std::vector<std::string> line = arguments;
    if (line.empty())
        line.emplace_back(kProgramName);
    line.front() = printer.string();
    std::vector<char*> argv;
    argv.reserve(line.size() + 1);
    for (std::string& a : line)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Nothing of this process's own is written yet; what it wrote would be
    // lost with it.
    if (!finishOutput())
        return kFailed;
    ::execv(printer.c_str(), argv.data());
    const int error = errno;
    return fail("printing needs " + printer.string() +
                ", which could not be started: " + std::strerror(error));
}

} // namespace

void addPrintCommand(CliApp& app) {
    CLI::App* command = app.addCommand("print", kPrintDescription,
                                       [&app] { return handOverToPrinter(app.arguments()); });
    // Everything after the command, its --help included, is the printer's
    // to read.
    command->prefix_command();
    command->allow_extras();
    command->set_help_flag();
    command->fallthrough(false);
}

} // namespace topicraft::cli
