/*
 * Opens a folder, gathers its header and index facts in one string and prints them. The process
 * then ends through exitNow instead of returning, which spares the teardown of a large folder.
 * That is allowed because the command changes nothing and has no output left to produce.
 */
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "cli/standardoutput.h"
#include "core/base/ansi.h"

#include <memory>

namespace topicraft::cli {

namespace {

const char* yesNo(bool b) {
    return b ? "yes" : "no";
}

int info(const std::string& path) {
    OpenFolder o;
    if (!o.open(path))
        return kFailed;
    const folder::Folder& f = o.folder();
    const folder::FolderHeader& h = f.header();
    std::string out;
    // Appends one line to out, so line("topics", "12") adds "topics: 12" and a line end.
    auto line = [&](const char* key, const std::string& value) {
        out += key;
        out += ": ";
        out += value;
        out += '\n';
    };
    line("version", std::to_string(f.formatVersion()));
    line("save-counter", std::to_string(f.saveCounter()));
    line("topics", std::to_string(f.index().count()));
    line("modified", yesNo(f.modified()));
    line("user-order", yesNo(h.userOrder()));
    line("title", ansi::toUtf8(h.title()));
    line("print-title", ansi::toUtf8(h.printTitle()));
    line("restore-desktop", std::to_string(h.restoreDesktop()));
    line("list-font-size", std::to_string(h.listFontSize()));
    if (!writeOutput(out))
        return kFailed;
    // exitNow does not return, which is why no return statement follows; code placed after it
    // would not run.
    o.exitNow(kOk);
}

} // namespace

void addInfoCommand(CliApp& app) {
    auto path = std::make_shared<std::string>();
    CLI::App* command = app.addCommand("info", "Prints the folder's facts as key: value lines.",
                                       [path] { return info(*path); });
    CliApp::addFolderArgument(command, *path);
}

} // namespace topicraft::cli
