/*
 * Exports chosen topics as an RTF document by running a help build in RtfExport mode. The typed
 * tags are checked first, then the folder is opened, the topics are chosen and the build is
 * prepared. The exporter starts from the folder's stored options, and command-line choices are
 * laid over them in the exporter alone. The command never calls saveChanges, so these choices do
 * not reach the folder file.
 */
#include "cli/chosentopics.h"
#include "cli/cliapp.h"
#include "cli/clibuildsetup.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/ansi.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/build/rtfexport.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/settings/programsettings.h"

#include <memory>
#include <optional>

namespace topicraft::cli {

namespace {

struct ExportRtfArguments {
    std::string path;
    std::vector<std::string> topics; // UTF-8
    std::string output;
    std::optional<std::string> tags;
    bool folderFont = false;
};

int exportRtf(const ExportRtfArguments& a) {
    std::optional<std::string> tags;
    // Two cases leave tags empty: --tags was not typed, which is fine, or storedTagList refused
    // the text and has already given its message. Testing a.tags first keeps them apart.
    if (a.tags && !(tags = storedTagList(*a.tags)))
        return kFailed;
    OpenFolder o;
    if (!o.open(a.path))
        return kFailed;
    folder::Folder& folder = o.folder();
    // As a folder window's selection: in list order, whatever order named in.
    std::vector<folder::QzAssociation*> chosen;
    if (!chooseTopics(folder, a.topics, a.path, chosen))
        return kFailed;
    std::vector<std::string> topics;
    // The exporter takes names and not topic pointers; copying them in the order of chosen keeps
    // the list order.
    for (const folder::QzAssociation* t : chosen)
        topics.push_back(t->name());

    const settings::ProgramSettings settings;
    helpgen::HelpBuild build(folder, helpgen::BuildMode::RtfExport, buildPaths(folder, settings));
    CliTopicOpener opener(folder);
    const helpgen::WindowsFontCatalogue fonts;
    prepareBuild(build, settings, opener, fonts);
    // buildPaths has already filled in a default name, so an absent --output leaves that one
    // standing. The replacement has to come before run, which receives the build with its paths.
    if (!a.output.empty())
        build.paths.rtf = a.output;
    // The export dialog's choices, for this export only.
    helpgen::RtfExport exporter(helpgen::storedHelpGenOptions(folder));
    // A tag list from the command line replaces the folder's whole list and is not added to it.
    if (tags)
        exporter.options().tagList = *tags;
    // The two font flags are changed as a pair, so that standard and folder font are not both on
    // after --folder-font.
    if (a.folderFont) {
        exporter.options().fontStandard = false;
        exporter.options().fontFolder = true;
    }
    // The build state is given the folder's own scratch directory, so o has to stay open until run
    // has returned.
    helpgen::SmartBuildState smart(folder.scratchDirectory());
    return exporter.run(build, smart, std::move(topics)) ? kOk : kFailed;
}

} // namespace

void addExportRtfCommand(CliApp& app) {
    auto args = std::make_shared<ExportRtfArguments>();
    CLI::App* command = app.addCommand(
        "export-rtf",
        "Writes topics as an ordinary RTF document without help footnotes, for a word "
        "processor. Special topics are left out.",
        [args] { return exportRtf(*args); });
    CliApp::addFolderArgument(command, args->path);
    command->add_option("TOPIC", args->topics,
                        "the topics, written in list order (default: every ordinary topic)");
    command->add_option("-o,--output", args->output,
                        "the RTF file (default: the folder's name with extension RTF beside it)");
    command
        ->add_option("--tags", args->tags,
                     "the export's tags, separated by ';' (default: the folder's build tags)")
        ->type_name("T;U");
    command->add_flag("--folder-font", args->folderFont,
                      "the folder's font and tab size instead of MS Sans Serif/tab 0.5\"");
}

} // namespace topicraft::cli
