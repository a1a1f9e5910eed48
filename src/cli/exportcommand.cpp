/*
 * Turns the arguments of the export command into text export options, picks the topics and writes
 * them to one text file. Everything that can be judged from the command line alone is checked
 * before the folder is opened, so a mistyped option costs no folder read. Delimiter mistakes end
 * with the usage status, while later failures end with kFailed. addExportCommand only registers
 * the options; exportTopics runs later, when the parsed command calls it.
 */
#include "cli/chosentopics.h"
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/ansi.h"
#include "core/folder/textexport.h"
#include "core/settings/textexportoptions.h"

#include <memory>
#include <vector>

namespace topicraft::cli {

namespace {

struct ExportArguments {
    std::string folder;
    std::string textFile;
    std::vector<std::string> topics; // UTF-8, as typed
    std::string delimiter;
    std::string breakColumn;
    bool noNames = false;
    bool blankLines = false;
    bool dashes = false;
};

constexpr std::size_t kMaxDelimiter = settings::TextExportOptions::kDelimiterSize - 1;

int exportTopics(const ExportArguments& a) {
    settings::TextExportOptions options;
    std::string bad;
    // A character without an ANSI form and a text that is too long end in the same message. The
    // length is taken after conversion, so it counts ANSI bytes and not the UTF-8 bytes typed.
    if (!ansi::fromUtf8(a.delimiter, options.delimiterLine, &bad) ||
        options.delimiterLine.size() > kMaxDelimiter) {
        std::fprintf(stderr, "%s: the delimiter line holds at most %zu ANSI characters\n",
                     kProgramName, kMaxDelimiter);
        return kUsage;
    }
    // Without --break the text is empty and lines stay whole. With --break 72 breaking is on and
    // "72" is handed over as typed, for checkBreakColumn to judge.
    options.breakLines = !a.breakColumn.empty();
    options.breakColumn = a.breakColumn;
    options.noTopicName = a.noNames;
    options.blankLinesAroundName = a.blankLines;
    options.dashesAfterName = a.dashes;
    if (!folder::checkBreakColumn(options))
        return kFailed;
    OpenFolder o;
    if (!o.open(a.folder))
        return kFailed;
    std::vector<folder::QzAssociation*> topics;
    if (!chooseTopics(o.folder(), a.topics, a.folder, topics))
        return kFailed;
    // Choosing can succeed and still yield nothing, for example by default in a folder that holds
    // special topics alone; this stops before the text file is touched.
    if (topics.empty())
        return fail("no topics to export in " + a.folder);
    return folder::exportTopicsToFile(o.folder(), topics, a.textFile, options) ? kOk : kFailed;
}

} // namespace

void addExportCommand(CliApp& app) {
    // The options write into this struct during parsing, after this function has returned. The run
    // function holds a copy of the shared pointer, which keeps the struct alive until then.
    auto args = std::make_shared<ExportArguments>();
    CLI::App* command = app.addCommand(
        "export",
        "Exports topics to a text file (ANSI, CR LF line ends), each after its name; the old "
        "file is kept as .BAK and replaced only with --yes.",
        [args] { return exportTopics(*args); });
    CliApp::addFolderArgument(command, args->folder);
    command->add_option("TEXTFILE", args->textFile, "the text file to write")
        ->required()
        ->type_name("");
    command
        ->add_option("TOPIC", args->topics,
                     "the topics to export (UTF-8; default: all but the special topics)")
        ->type_name("");
    // The options that shape the lines around a name exclude this one, so the parser refuses such
    // a pair. --break concerns the text itself and goes with either.
    CLI::Option* noNames =
        command->add_flag("--no-names", args->noNames, "write only the texts, back to back");
    command->add_option("--delimiter", args->delimiter, "a line written before each topic name")
        ->type_name("D")
        ->excludes(noNames);
    command->add_option("--break", args->breakColumn, "break longer lines at this column")
        ->type_name("N");
    command->add_flag("--blank-lines", args->blankLines, "a blank line before and after each name")
        ->excludes(noNames);
    command->add_flag("--dashes", args->dashes, "a line of dashes after each name")
        ->excludes(noNames);
}

} // namespace topicraft::cli
