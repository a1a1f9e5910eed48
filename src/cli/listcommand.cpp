/*
 * Prints a folder's topic names by walking its list model from the first row to the last, so the
 * output has the order of the list. The names are gathered first and written in one call.
 */
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "cli/standardoutput.h"
#include "core/base/ansi.h"

#include <memory>

namespace topicraft::cli {

namespace {

int list(const std::string& path) {
    OpenFolder o;
    if (!o.open(path))
        return kFailed;
    const folder::TopicListModel& topics = o.folder().list();
    std::string out;
    for (int row = 0; row < topics.count(); ++row) {
        out += ansi::toUtf8(topics.at(row)->text());
        out += '\n';
    }
    // An empty folder gives empty output and still counts as success.
    return writeOutput(out) ? kOk : kFailed;
}

} // namespace

void addListCommand(CliApp& app) {
    auto path = std::make_shared<std::string>();
    CLI::App* command =
        app.addCommand("list", "Prints the topic names in list order, one a line (UTF-8).",
                       [path] { return list(*path); });
    CliApp::addFolderArgument(command, *path);
}

} // namespace topicraft::cli
