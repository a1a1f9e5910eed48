/*
 * Registers the rtf command and writes a folder's help RTF through a replacement file. writeRtf()
 * opens the folder, prepares a build, lays the command line over its options and checks the output
 * paths. Only then do the attribute analysis and the macro loading run, followed by the writer,
 * which sends its bytes to the replacement's sink. The command succeeds only once commit() has.
 */
#include "cli/cliapp.h"
#include "cli/clibuildsetup.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/folder/outputguard.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/build/replacementfile.h"
#include "core/helpgen/project/incfile.h"
#include "core/helpgen/rtf/helprtfwriter.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/settings/programsettings.h"

#include <memory>
#include <optional>
#include <vector>

namespace topicraft::cli {

namespace {

struct RtfArguments {
    std::string path;
    std::string output;
    std::optional<std::string> tags;
    bool folderFont = false;
    bool inc = false;
    bool noBrowse = false;
};

int writeRtf(const RtfArguments& a) {
    std::optional<std::string> tags;
    if (a.tags && !(tags = storedTagList(*a.tags)))
        return kFailed;
    OpenFolder o;
    if (!o.open(a.path))
        return kFailed;
    const settings::ProgramSettings settings;
    helpgen::HelpBuild build(o.folder(), helpgen::BuildMode::Help,
                             buildPaths(o.folder(), settings));
    CliTopicOpener opener(o.folder());
    const helpgen::WindowsFontCatalogue fonts;
    prepareBuild(build, settings, opener, fonts);
    // This and the options below follow prepareBuild(), so that the command line has the last
    // word. --output moves the RTF alone; the INC path stays as it is.
    if (!a.output.empty())
        build.paths.rtf = a.output;
    // Without --tags the list becomes empty, whatever tags the build held before.
    build.options.tagList = tags.value_or("");
    build.options.removeBrowse = a.noBrowse;
    // The two font switches are set as opposites: --folder-font gives false and true, its absence
    // true and false.
    build.options.fontStandard = !a.folderFont;
    build.options.fontFolder = a.folderFont;
    build.options.generateInc = a.inc;
    // Collected after --output has taken effect, so that the check below sees the real target. The
    // INC file and the GenIdFile paths count only with --inc.
    std::vector<std::filesystem::path> outputs{build.paths.rtf};
    if (a.inc) {
        outputs.push_back(build.paths.inc);
        for (std::filesystem::path& extra : helpgen::genIdFilePaths(build))
            outputs.push_back(std::move(extra));
    }
    if (!folder::outputsClearOfFolder(o.folder(), outputs))
        return kFailed;
    // The macros are loaded only after the analysis has succeeded, and both come before create(),
    // so a failure here leaves the replacement file unstarted.
    if (!helpgen::analyzeAttributes(build) || !helpgen::loadRtfMacros(build))
        return kFailed;

    const std::filesystem::path& rtf = build.paths.rtf;
    helpgen::ReplacementFile file(rtf);
    if (!file.create()) {
        messages().error(msg::CantWriteFile, "RTF", displayName(rtf));
        return kFailed;
    }
    helpgen::RtfWriteOptions options;
    std::string shown;
    // The name becomes ANSI where it can: a u umlaut, C3 BC in UTF-8, turns into the single byte
    // FC. A name with a Cyrillic letter has no ANSI form and keeps its UTF-8 bytes.
    options.displayName = ansi::fromUtf8(displayName(rtf), shown) ? shown : displayName(rtf);
    options.onContentsTopic = [&build] { return helpgen::writeIncFiles(build); };
    if (!helpgen::writeHelpRtf(build, file.sink(), options))
        return kFailed;
    if (!file.commit()) {
        messages().error(msg::CantWriteFile, "RTF", displayName(rtf));
        return kFailed;
    }
    return kOk;
}

} // namespace

void addRtfCommand(CliApp& app) {
    // Shared with the callback, because the options below refer to its fields until the command
    // line has been parsed.
    auto args = std::make_shared<RtfArguments>();
    CLI::App* command = app.addCommand(
        "rtf",
        "Writes the help RTF file of a folder: the attribute analysis, the RTF macros and the "
        "RTF of every help topic. The file replaces an old one only when it is complete.",
        [args] { return writeRtf(*args); });
    CliApp::addFolderArgument(command, args->path);
    command->add_option("-o,--output", args->output,
                        "the RTF file (default: the folder's name with extension RTF beside it)");
    command
        ->add_option("--tags", args->tags, "the build's tags, separated by ';' (e.g. BETA;PRINT)")
        ->type_name("T;U");
    command->add_flag("--folder-font", args->folderFont,
                      "the folder's font and tab size instead of MS Sans Serif/tab 0.5\"");
    command->add_flag("--inc", args->inc,
                      "also the INC file of context ids (and the ~~GenIdFile header)");
    command->add_flag("--no-browse", args->noBrowse,
                      "browse sequences off (remove browse buttons)");
}

} // namespace topicraft::cli
