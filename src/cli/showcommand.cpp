/*
 * Prints one topic's stored text. The typed name is turned from UTF-8 into ANSI, trimmed and
 * looked up in the folder's index; the text is read whole, converted on request and handed to
 * writeOutput().
 */
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "cli/standardoutput.h"
#include "core/base/ansi.h"
#include "core/folder/tmemofile.h"

#include <memory>

namespace topicraft::cli {

namespace {

struct ShowArguments {
    std::string path;
    std::string name; // UTF-8, as typed
    bool utf8 = false;
};

int show(const ShowArguments& a) {
    std::string name, bad;
    // Topic names are ANSI bytes, so a character outside that code page cannot match any; this is
    // a usage error, found before the folder is opened.
    if (!ansi::fromUtf8(a.name, name, &bad)) {
        std::fprintf(stderr, "%s: the topic name holds '%s', which no topic name can hold\n",
                     kProgramName, bad.c_str());
        return kUsage;
    }
    OpenFolder o;
    if (!o.open(a.path))
        return kFailed;
    const folder::QzAssociation* topic = o.folder().index().find(ansi::trimBlanks(name));
    if (!topic)
        return fail("no topic '" + a.name + "' in " + a.path);
    auto reader = o.folder().openContent(*topic);
    std::string text;
    // Nothing is printed until the whole text has been read, so a read error leaves no partial
    // output.
    if (!reader || !reader->readAll(text) || reader->readError())
        return kFailed;
    if (a.utf8)
        text = ansi::toUtf8(text);
    return writeOutput(text) ? kOk : kFailed;
}

} // namespace

void addShowCommand(CliApp& app) {
    auto args = std::make_shared<ShowArguments>();
    CLI::App* command =
        app.addCommand("show", "Prints a topic's text as stored (ANSI, CR LF line ends).",
                       [args] { return show(*args); });
    CliApp::addFolderArgument(command, args->path);
    command->add_option("NAME", args->name, "the topic's name (UTF-8; case does not matter)")
        ->required()
        ->type_name("");
    command->add_flag("--utf8", args->utf8, "convert the text to UTF-8");
}

} // namespace topicraft::cli
