#include "cli/cliapp.h"
#include "cli/clibuildsetup.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/ansi.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/rtfexport.h"
#include "core/helpgen/smartbuildstate.h"
#include "core/settings/programsettings.h"

#include <memory>

namespace topicraft::cli {

namespace {

struct ExportRtfArguments {
    std::string path;
    std::vector<std::string> topics; // UTF-8
    std::string output;
};

int exportRtf(const ExportRtfArguments& a) {
    OpenFolder o;
    if (!o.open(a.path))
        return kFailed;
    folder::Folder& folder = o.folder();
    std::vector<std::string> topics;
    if (a.topics.empty()) {
        for (const folder::QzAssociation* t : folder.index().listOrdinaryTopics())
            topics.push_back(t->name());
    }
    for (const std::string& typed : a.topics) {
        std::string name;
        const folder::QzAssociation* t =
            ansi::fromUtf8(typed, name) ? folder.index().find(name) : nullptr;
        if (!t)
            return fail("no topic '" + typed + "' in the folder");
        topics.push_back(t->name());
    }

    const settings::ProgramSettings settings;
    helpgen::HelpBuild build(folder, helpgen::BuildMode::RtfExport);
    CliTopicOpener opener(folder);
    const helpgen::WindowsFontCatalogue fonts;
    prepareBuild(build, settings, opener, fonts);
    if (!a.output.empty())
        build.paths.rtf = a.output;
    const helpgen::RtfExport exporter(storedHelpGenOptions(folder));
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
                        "the topics, in this order (default: every ordinary topic in list order)");
    command->add_option("-o,--output", args->output,
                        "the RTF file (default: the folder's name with extension RTF beside it)");
}

} // namespace topicraft::cli
