#pragma once
// What every help-generation command sets up the same way: the typed tag
// list in its stored form, the INI flags a build reads when it starts, the
// names of the files it writes, and the build's connections to the command
// line (topic opener, fonts).

#include "cli/clitopicopener.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/helpgenoptions.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::cli {

// The stored form of a tag list typed in UTF-8; nothing after the message.
std::optional<std::string> storedTagList(const std::string& typed);

// A script cannot type into the dialog: a folder that never had a title is
// built under its own name rather than refused.
void titleFromFolderName(helpgen::HelpGenOptions& options, const folder::Folder& folder);

// The files a build of the folder writes: beside the folder file, or in the
// configuration directory for an untitled folder.
helpgen::BuildPaths buildPaths(const folder::Folder& folder,
                               const settings::ProgramSettings& settings);

// The program INI flags a build reads when it starts.
helpgen::BuildIniFlags readBuildIniFlags(const settings::ProgramSettings& settings);

// Reads the INI flags and connects the build to the
// command line. `opener` and `fonts` must outlive the build.
void prepareBuild(helpgen::HelpBuild& build, const settings::ProgramSettings& settings,
                  CliTopicOpener& opener, const helpgen::WindowsFontCatalogue& fonts);

// The compiler's results file where the desktop program opens its text
// viewer: the caption, then the file's lines (in UTF-8, indented by two
// blanks), on stderr. 1 when shown, 2 when the file could not be read.
int showResultsOnStderr(std::string_view caption, const std::filesystem::path& file);

} // namespace topicraft::cli
