/*
 * Builds a folder's help file from its stored options with the command line's choices on top.
 * build() opens the folder, settles the options, loads the smart cache when it applies, runs the
 * driver, stores the cache and then waits for the help compiler if one is still running. The smart
 * state is shared by the cache and the driver, so loading comes before the run and storing after
 * it. The exit status comes from the driver first and from the compiler's outcome last.
 */
#include "cli/cliapp.h"
#include "cli/clibuildsetup.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/build/helpbuilddriver.h"
#include "core/helpgen/compiler/defaultassociations.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/helpgen/smart/smartcache.h"
#include "core/platform/posix/posixprocessrunner.h"
#include "core/platform/posix/winiassociations.h"
#include "core/settings/programsettings.h"

#include <memory>
#include <optional>

namespace topicraft::cli {

namespace {

// The optional texts tell an option that was not typed from one typed as empty. A flag that is
// false means only that it was not typed, not that the stored option is to be turned off.
struct BuildArguments {
    std::string path;
    std::optional<std::string> tags, title, copyright;
    bool justRtf = false, justCompile = false, smart = false, inc = false, noBrowse = false,
         compress = false, cdrom = false, folderFont = false, noWait = false, test = false,
         noCache = false;
};

// A typed text in the folder's character set; nothing after the message.
std::optional<std::string> ansiText(const std::string& typed) {
    std::string out, bad;
    // On failure `bad` goes into the message, so the user sees which text has no ANSI form.
    if (ansi::fromUtf8(typed, out, &bad))
        return out;
    fail("'" + bad + "' has no Windows ANSI form");
    return std::nullopt;
}

// The folder's stored options with the command line's flags on top.
bool optionsFor(const BuildArguments& a, const folder::Folder& folder, helpgen::HelpGenOptions& o) {
    // This replaces `o` as a whole, so it has to come before the command line's values are
    // applied.
    o = helpgen::storedHelpGenOptions(folder);
    if (a.tags) {
        const std::optional<std::string> tags = storedTagList(*a.tags);
        if (!tags)
            return false;
        o.tagList = *tags;
    }
    if (a.title) {
        const std::optional<std::string> t = ansiText(*a.title);
        if (!t)
            return false;
        o.title = *t;
    }
    if (a.copyright) {
        const std::optional<std::string> c = ansiText(*a.copyright);
        if (!c)
            return false;
        o.copyright = *c;
    }
    o.settleTexts();
    // A typed title, even an empty one, keeps the folder's name from being used in its place.
    if (!a.title)
        titleFromFolderName(o, folder);
    if (o.title.empty()) {
        messages().error(msg::TitleRequired);
        return false;
    }
    // Turning one on turns the other off, as in the dialog.
    if (a.justRtf || a.justCompile) {
        // Both are assigned together: with justRtf stored and --just-compile typed, the result is
        // justRtf false and justCompile true. With neither typed, the stored pair stands.
        o.justRtf = a.justRtf;
        o.justCompile = a.justCompile;
    }
    // These can only turn an option on. A stored true stays true when the flag is missing, and no
    // flag turns it off for one build.
    o.smartBuild |= a.smart;
    o.generateInc |= a.inc;
    o.removeBrowse |= a.noBrowse;
    o.compress |= a.compress;
    o.optimizeCdRom |= a.cdrom;
    o.noWait |= a.noWait;
    if (a.folderFont) {
        // The two font options are changed as a pair, so that they are not both on after
        // --folder-font.
        o.fontStandard = false;
        o.fontFolder = true;
    }
    return true;
}

int build(const BuildArguments& a) {
    OpenFolder o;
    if (!o.open(a.path))
        return kFailed;
    folder::Folder& folder = o.folder();
    const settings::ProgramSettings settings;
    // On a fresh machine our own compiler (and Wine's viewer) take the place
    // of the associations nobody has made yet.
    std::error_code ec;
    // When the link cannot be read, ec is set and an empty path is passed below instead of the
    // program's directory.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    platform::PosixProcessRunner runner;
    helpgen::installDefaultAssociations(settings, ec ? std::filesystem::path() : self.parent_path(),
                                        runner);

    // Opening a viewer is no answer a script means by --yes.
    answerQuestionWith(msg::TestHelpQuestion, "--test", a.test);
    helpgen::HelpBuild build(folder, helpgen::BuildMode::Help, buildPaths(folder, settings));
    // The options have to be settled here, because the choice about the cache further down reads
    // them from the build.
    if (!optionsFor(a, folder, build.options))
        return kFailed;
    CliTopicOpener opener(folder);
    const helpgen::WindowsFontCatalogue fonts;
    prepareBuild(build, settings, opener, fonts);

    const platform::WinIniAssociations associations(settings.mainIni().path());
    helpgen::CompilerServices services;
    services.runner = &runner;
    services.associations = &associations;
    services.settings = &settings;
    services.showTextFile = showResultsOnStderr;
    // The state works in the folder's scratch directory, while the cache has a root of its own
    // that lasts from one build to the next.
    helpgen::SmartBuildState smart(folder.scratchDirectory());
    helpgen::SmartCache cache(helpgen::SmartCache::defaultRoot());
    // Tests the settled options, so a stored smart build counts like --smart. --smart alone gives
    // true; --smart with --no-cache gives false, yet the build itself is still a smart one.
    const bool cached = build.options.smartBuild && !build.options.justCompile && !a.noCache;
    if (cached)
        cache.load(build, smart);
    helpgen::HelpBuildDriver driver(build, smart, services);
    const bool built = driver.run();
    // Storing depends on the RTF having been written and not on `built`, so a run that fails after
    // that point still keeps its conversions for the next build.
    if (cached && driver.rtfWritten())
        cache.store(build, smart);
    if (build.options.smartBuild && driver.rtfWritten())
        messages().information(MessageService::programName(), msg::SmartBuildCounts,
                               static_cast<int>(driver.conversions()),
                               static_cast<int>(driver.linked()));
    if (!built)
        return kFailed;
    // The pointer can be null, so both tests below check it before they call waiting().
    helpgen::CompilerStep* compiler = driver.compiler();
    // With only the help sources to write, nothing is left to do once they
    // stand and the cache is stored: the tables of a large folder are not
    // taken apart one by one.
    if (build.options.justRtf && (!compiler || !compiler->waiting()))
        o.exitNow(kOk);
    // `built` is true by now, so with no compiler left to wait for the build counts as a success.
    if (!compiler || !compiler->waiting())
        return kOk;
    // Any outcome other than Created gives the failure status, even though the driver's own part
    // succeeded.
    return compiler->waitForCompiler() == helpgen::CompileOutcome::Created ? kOk : kFailed;
}

} // namespace

void addBuildCommand(CliApp& app) {
    // Shared with the callback, because the parser fills the record by reference long after this
    // function has returned.
    auto args = std::make_shared<BuildArguments>();
    CLI::App* command = app.addCommand(
        "build",
        "Builds the help file of a folder with its stored Help Generation Options, the flags "
        "given overriding them for this build: RTF, project, contents and batch files, then "
        "the help compiler associated with HPJ files in WIN.INI [Extensions] of the "
        "configuration directory. Exit status 0 only when the build and the compilation "
        "succeeded.",
        [args] { return build(*args); });
    CliApp::addFolderArgument(command, args->path);
    command
        ->add_option("--tags", args->tags, "the build's tags, separated by ';' (e.g. BETA;PRINT)")
        ->type_name("T;U");
    // The dialog lets no two of these be on together: usage errors here.
    CLI::Option* justRtf =
        command->add_flag("--just-rtf", args->justRtf, "just create the RTF and other files");
    CLI::Option* justCompile =
        command->add_flag("--just-compile", args->justCompile, "just run the help compiler");
    command->add_flag("--smart", args->smart,
                      "use smart build: reuse the analysis and the RTF of unchanged topics "
                      "kept from earlier builds in the cache ($XDG_CACHE_HOME/topicraft)");
    command->add_flag("--no-cache", args->noCache,
                      "a smart build that neither reads nor writes the cache");
    command->add_flag("--inc", args->inc, "also generate the INC file of context ids")
        ->excludes(justCompile);
    // CLI11 applies an exclusion in both directions, so one call covers the pair. --just-rtf
    // together with --inc stays allowed; --just-compile goes with neither.
    justRtf->excludes(justCompile);
    command->add_flag("--no-browse", args->noBrowse, "remove browse buttons");
    command->add_flag("--compress", args->compress, "compress the help file");
    command->add_flag("--cdrom", args->cdrom, "optimize for CD-ROM");
    command->add_flag("--folder-font", args->folderFont,
                      "the folder's font and tab size instead of MS Sans Serif/tab 0.5\"");
    command->add_flag("--no-wait", args->noWait, "do not wait for the compilation");
    // This flag does not pass through optionsFor(): build() turns it into the answer to
    // TestHelpQuestion, Yes when given and No otherwise.
    command->add_flag("--test", args->test,
                      "open the new help file in the viewer associated with HLP files");
    command->add_option("--title", args->title,
                        "title of the help window (default: the stored one, else the folder's "
                        "name)");
    command->add_option("--copyright", args->copyright, "copyright notice of the about box");
}

} // namespace topicraft::cli
