#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/ansi.h"
#include "core/folder/textimport.h"
#include "core/settings/textimportoptions.h"

#include <memory>

namespace topicraft::cli {

namespace {

struct ImportArguments {
    std::string folder;
    std::string textFile;
    std::string delimiter; // UTF-8, as typed
    bool join = false;
    bool appendDuplicates = false;
};

// The options dialog takes at most 20 characters of delimiter line.
constexpr std::size_t kMaxDelimiter = settings::TextImportOptions::kDelimiterSize - 1;

int import(const ImportArguments& a) {
    settings::TextImportOptions options;
    std::string bad;
    if (!ansi::fromUtf8(a.delimiter, options.delimiterLine, &bad)) {
        std::fprintf(stderr, "%s: the delimiter line holds '%s', which a text file can not hold\n",
                     kProgramName, bad.c_str());
        return kUsage;
    }
    if (options.delimiterLine.size() > kMaxDelimiter) {
        std::fprintf(stderr, "%s: the delimiter line holds at most %zu characters\n", kProgramName,
                     kMaxDelimiter);
        return kUsage;
    }
    options.joinLines = a.join;
    options.appendDuplicates = a.appendDuplicates;
    OpenFolder o;
    if (!o.openOrCreate(a.folder))
        return kFailed;
    // A failed import leaves the folder file as it was: nothing is saved.
    if (!folder::importTopicsFromText(o.folder(), a.textFile, options))
        return kFailed;
    return o.saveChanges() ? kOk : kFailed;
}

} // namespace

void addImportCommand(CliApp& app) {
    auto args = std::make_shared<ImportArguments>();
    CLI::App* command = app.addCommand(
        "import",
        "Imports topics from a delimited text file (a delimiter line, the topic's name on the "
        "next line, then its text) and saves the folder; a folder that does not exist is made.",
        [args] { return import(*args); });
    CliApp::addFolderArgument(command, args->folder);
    command->add_option("TEXTFILE", args->textFile, "the text file (ANSI bytes, taken as they are)")
        ->required()
        ->type_name("");
    command
        ->add_option("--delimiter", args->delimiter,
                     "the line before each topic name (a line beginning with it, ignoring case)")
        ->required()
        ->type_name("D");
    command->add_flag("--join", args->join, "join lines to form paragraphs");
    command->add_flag("--append-duplicates", args->appendDuplicates,
                      "append a topic whose name exists to that topic instead of numbering it");
}

} // namespace topicraft::cli
