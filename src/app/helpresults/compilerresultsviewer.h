#pragma once
// The compiler's results file in the text viewer, as a folder window's help
// build shows it: Error and Warning lines marked, and a double-click on a
// line that names one of the build's topics opening that topic's editor.

#include <filesystem>
#include <string_view>

class QWidget;

namespace topicraft::helpgen {
class HelpBuild;
}
namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::app {

class FolderWindow;
enum class LineMark;

// The viewer's mark of a results line (UTF-8): Error and Warning lines.
LineMark resultsLineMark(std::string_view line);

// The text viewer's result (1 closed, 2 the file could not be shown); the
// build's table must still hold its topics.
int showCompilerResults(FolderWindow& window, const helpgen::HelpBuild& build,
                        std::string_view caption, const std::filesystem::path& file,
                        QWidget* owner = nullptr);
// The same where the build is not at hand (the viewer as the Help
// Generation dialog's CompilerServices::showTextFile): the folder's topics
// are analysed again, with its stored options, when a line is first
// double-clicked; the folder's smart-build state is left alone.
int showCompilerResults(FolderWindow& window, const settings::ProgramSettings& settings,
                        std::string_view caption, const std::filesystem::path& file,
                        QWidget* owner = nullptr);

} // namespace topicraft::app
