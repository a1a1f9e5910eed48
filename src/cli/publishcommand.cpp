/*
 * Registers the publish command and carries it out: the parsed arguments lead to an open folder,
 * the folder to a configured help build, and that build to the site writer. The parser fills a
 * shared argument block, which publish() reads when the command runs. Each step that is checked
 * ends the run with kFailed, and the two closing messages appear only after the site writer has
 * succeeded.
 */
#include "cli/cliapp.h"
#include "cli/clibuildsetup.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/messageservice.h"
#include "core/helpgen/smart/smartcache.h"
#include "core/publish/publishbuild.h"
#include "core/settings/programsettings.h"

#include <memory>
#include <optional>

namespace topicraft::cli {

namespace {

struct PublishArguments {
    std::string path;
    std::string output;
    // Unset when --tags was not typed, which keeps the folder's stored tag list in force.
    std::optional<std::string> tags;
    bool noCache = false;
};

int publish(const PublishArguments& a) {
    std::optional<std::string> tags;
    // The assignment inside the condition keeps the converted list for later; a refused list ends
    // the command before the folder is opened.
    if (a.tags && !(tags = storedTagList(*a.tags)))
        return kFailed;
    OpenFolder o;
    if (!o.open(a.path))
        return kFailed;
    // Refers into o, so o has to stay in scope for as long as the build runs.
    folder::Folder& folder = o.folder();
    const settings::ProgramSettings settings;
    helpgen::HelpBuild build(folder, helpgen::BuildMode::Help, buildPaths(folder, settings));
    // Replaces the whole options object, so the tag override and the title have to come after it.
    build.options = helpgen::storedHelpGenOptions(folder);
    if (tags)
        build.options.tagList = *tags;
    build.options.settleTexts();
    titleFromFolderName(build.options, folder);
    CliTopicOpener opener(folder);
    const helpgen::WindowsFontCatalogue fonts;
    prepareBuild(build, settings, opener, fonts);

    publish::PublishOptions options;
    options.outputDir = a.output.empty() ? publish::defaultOutputDir(folder.path())
                                         : std::filesystem::path(a.output);
    if (!a.noCache)
        options.cacheRoot = helpgen::SmartCache::defaultRoot();
    publish::PublishBuild site(build, options);
    if (!site.run())
        return kFailed;
    messages().information(MessageService::programName(), msg::PublishCounts,
                           static_cast<int>(site.written()), static_cast<int>(site.unchanged()));
    messages().information(MessageService::programName(), msg::PublishDone,
                           options.outputDir.string());
    return kOk;
}

} // namespace

void addPublishCommand(CliApp& app) {
    // The callback holds a copy of this pointer, so the fields bound to the options below outlive
    // this function and are filled by the time publish() reads them.
    auto args = std::make_shared<PublishArguments>();
    CLI::App* command = app.addCommand(
        "publish",
        "Publishes a folder as a static HTML site that any browser reads: one page per help "
        "topic with the help title and copyright, the contents file as a tree, browse "
        "sequences as previous/next links, the K keywords as an index page and a full-text "
        "search. Only pages whose text changed are rewritten (the record is kept in the "
        "smart build cache). Exit status 0 when the site was written.",
        [args] { return publish(*args); });
    CliApp::addFolderArgument(command, args->path);
    command
        ->add_option("-o,--output", args->output,
                     "the output directory (default: <folder name>.html beside the folder)")
        ->type_name("DIR");
    command
        ->add_option("--tags", args->tags, "the build's tags, separated by ';' (e.g. BETA;PRINT)")
        ->type_name("T;U");
    command->add_flag("--no-cache", args->noCache,
                      "write every file; neither read nor keep the record of the last publishing");
}

} // namespace topicraft::cli
