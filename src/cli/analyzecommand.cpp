/*
 * Runs the attribute analysis of a help build on one folder and prints the topic table as
 * tab-separated lines. addAnalyzeCommand() lets the parser fill a shared argument record, which
 * the callback hands to analyze(). The lines are gathered in one string and written at the end, so
 * a failed analysis prints no part of the table.
 */
#include "cli/cliapp.h"
#include "cli/clibuildsetup.h"
#include "cli/clitopicopener.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "cli/standardoutput.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/tags.h"
#include "core/settings/programsettings.h"

#include <memory>
#include <optional>

namespace topicraft::cli {

namespace {

struct AnalyzeArguments {
    std::string path;
    std::optional<std::string> tags; // UTF-8, as typed
    bool noBrowse = false;
};

char flag(bool on) {
    return on ? '1' : '0';
}

int analyze(const AnalyzeArguments& a) {
    std::optional<std::string> tags;
    // A tag list that cannot be converted fails before the folder is opened. Without --tags the
    // build keeps the list it was created with.
    if (a.tags && !(tags = storedTagList(*a.tags)))
        return kFailed;
    OpenFolder o;
    if (!o.open(a.path))
        return kFailed;
    const settings::ProgramSettings settings;
    helpgen::HelpBuild build(o.folder(), helpgen::BuildMode::Help,
                             buildPaths(o.folder(), settings));
    if (tags)
        build.options.tagList = *tags;
    if (a.noBrowse)
        build.options.removeBrowse = true;
    build.iniFlags = readBuildIniFlags(settings);
    CliTopicOpener opener(o.folder());
    // The build gets only the address, so the opener has to live until the analysis is done.
    build.setOpener(&opener);
    if (!helpgen::analyzeAttributes(build))
        return kFailed;

    std::string out;
    for (const helpgen::HelpTopicTable::Entry& e : build.topics.entries()) {
        const helpgen::THelpDef& d = e.def;
        // A topic with context number 12 and only forcedPopup set has 12 in its third field and
        // ends in 0, 1, 0.
        out += ansi::toUtf8(e.name) + '\t' + d.contextString + '\t' +
               std::to_string(d.contextNumber) + '\t' + ansi::toUtf8(d.browse) + '\t' +
               flag(d.hasHelpTopic) + '\t' + flag(d.forcedPopup) + '\t' + flag(d.skipMeansHide) +
               '\n';
    }
    return writeOutput(out) ? kOk : kFailed;
}

} // namespace

void addAnalyzeCommand(CliApp& app) {
    // The options write into this record through references, and the callback's copy of the
    // pointer keeps it alive after this function returns.
    auto args = std::make_shared<AnalyzeArguments>();
    CLI::App* command = app.addCommand(
        "analyze",
        "Runs the attribute analysis of a help build and prints the help topic table, one "
        "record a line: topic name, context string, context number, browse string, and the "
        "flags hasHelpTopic, forcedPopup, skipMeansHide as 0/1, separated by tabs (UTF-8).",
        [args] { return analyze(*args); });
    CliApp::addFolderArgument(command, args->path);
    command
        ->add_option("--tags", args->tags, "the build's tags, separated by ';' (e.g. BETA;PRINT)")
        ->type_name("T;U");
    command->add_flag("--no-browse", args->noBrowse,
                      "browse sequences off (remove browse buttons)");
}

} // namespace topicraft::cli
