/*
 * Connects the help-generation commands to the help-generation core: text typed in UTF-8 goes in
 * as ANSI, and text for messages and stderr comes back out as UTF-8. A command first constructs
 * its build from the result of buildPaths and then passes it to prepareBuild, which has to happen
 * before the build runs. prepareBuild hands over the addresses of the opener and the font
 * catalogue, so the caller stays their owner.
 */
#include "cli/clibuildsetup.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/tags.h"
#include "core/helpgen/compiler/buildiniflags.h"
#include "core/settings/programsettings.h"

#include <cstdio>
#include <fstream>

namespace topicraft::cli {

std::optional<std::string> storedTagList(const std::string& typed) {
    std::string ansiText, bad;
    if (!ansi::fromUtf8(typed, ansiText, &bad)) {
        messages().error(msg::InvalidTag, bad, static_cast<int>(helpgen::kMaxTagLength));
        return std::nullopt;
    }
    // Normalizing works on the ANSI form, so a tag rejected here is turned back into UTF-8 for the
    // message; the text in bad above is passed on as it is.
    helpgen::TagListResult result = helpgen::normalizeTagList(ansiText);
    if (result.badTag) {
        messages().error(msg::InvalidTag, ansi::toUtf8(*result.badTag),
                         static_cast<int>(helpgen::kMaxTagLength));
        return std::nullopt;
    }
    return result.stored;
}

void titleFromFolderName(helpgen::HelpGenOptions& o, const folder::Folder& folder) {
    o.titleFromFileName(folder.path());
}

helpgen::BuildPaths buildPaths(const folder::Folder& folder,
                               const settings::ProgramSettings& settings) {
    return helpgen::BuildPaths::forFolder(folder.path(), folder.untitled(), settings.directory());
}

helpgen::BuildIniFlags readBuildIniFlags(const settings::ProgramSettings& settings) {
    return helpgen::readBuildIniFlags(settings);
}

void prepareBuild(helpgen::HelpBuild& build, const settings::ProgramSettings& settings,
                  CliTopicOpener& opener, const helpgen::WindowsFontCatalogue& fonts) {
    build.iniFlags = readBuildIniFlags(settings);
    build.setOpener(&opener);
    build.setFonts(&fonts);
}

int showResultsOnStderr(std::string_view caption, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 2;
    std::string shown(caption);
    shown += ":\n";
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    // Line by line: a results file may be larger than anyone wants in memory.
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the CR of a CR LF end on the line: "abc\r" is shown as "  abc", and a
        // lone "\r" becomes an empty line without the indent.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        shown = line.empty() ? "\n" : "  " + ansi::toUtf8(line) + "\n";
        std::fwrite(shown.data(), 1, shown.size(), stderr);
    }
    std::fflush(stderr);
    // getline stops at a read error as well as at the end of the file, and bad() tells the two
    // apart; lines read before the error have been shown by then.
    return in.bad() ? 2 : 1;
}

} // namespace topicraft::cli
