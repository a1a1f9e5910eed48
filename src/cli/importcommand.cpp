/*
 * Imports topics from one delimited text file into a folder and saves it. The delimiter is
 * converted and measured first, so a usage error neither opens nor makes a folder. After that the
 * order is fixed: open or create, settle the answer to the replace question, import, save. Saving
 * is the last step and is reached only when the import succeeded.
 */
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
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
    bool replace = false;
};

// The options dialog takes at most 20 characters of delimiter line.
constexpr std::size_t kMaxDelimiter = settings::TextImportOptions::kDelimiterSize - 1;

int import(const ImportArguments& a) {
    settings::TextImportOptions options;
    std::string bad;
    // Conversion and length have separate messages, since here bad can name the text that has no
    // ANSI form. The length test below needs the converted text, so it comes second.
    if (!ansi::fromUtf8(a.delimiter, options.delimiterLine, &bad)) {
        std::fprintf(stderr, "%s: the delimiter line holds '%s', which a text file can not hold\n",
                     kProgramName, bad.c_str());
        return kUsage;
    }
    // Only a greater length is refused: a delimiter of exactly kMaxDelimiter bytes passes.
    if (options.delimiterLine.size() > kMaxDelimiter) {
        std::fprintf(stderr, "%s: the delimiter line holds at most %zu characters\n", kProgramName,
                     kMaxDelimiter);
        return kUsage;
    }
    options.joinLines = a.join;
    options.appendDuplicates = a.appendDuplicates;
    OpenFolder o;
    // For a name that does not exist yet this only remembers the path and makes an empty folder in
    // a scratch directory; no folder file stands there until saveChanges.
    if (!o.openOrCreate(a.folder))
        return kFailed;
    // The answer is set before the import starts, because a question raised in the middle of it
    // could no longer be answered from here. The same flag also goes to the import itself, so both
    // must come from a.replace.
    answerQuestionWith(msg::ReplaceTopicInFolder, "--replace", a.replace);
    // A failed import leaves the folder file as it was: nothing is saved.
    if (!folder::importTopicsFromText(o.folder(), a.textFile, options, a.replace))
        return kFailed;
    // Saving can fail after a good import, and the exit status has to tell this, so the result is
    // not dropped.
    return o.saveChanges() ? kOk : kFailed;
}

} // namespace

void addImportCommand(CliApp& app) {
    // Shared with the run function below, because the parser fills these fields only after this
    // function has returned.
    auto args = std::make_shared<ImportArguments>();
    CLI::App* command = app.addCommand(
        "import",
        "Imports topics from a delimited text file (a delimiter line, the topic's name on the "
        "next line, then its text) and saves the folder; a folder that does not exist is made. "
        "A topic whose name the folder already has is added as a copy named NAME (Part 002.00) "
        "(then 003, ...), the old topic kept as it is, unless --replace or --append-duplicates "
        "says otherwise. A text longer than 20000 characters goes on in such numbered topics.",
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
    command->add_flag("--replace", args->replace,
                      "replace a topic the folder already has by the imported topic of the same "
                      "name (a name twice in the file is still numbered or appended)");
}

} // namespace topicraft::cli
