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

namespace topicraft::app {

class FolderWindow;

// The text viewer's result (1 closed, 2 the file could not be shown); the
// build's table must still hold its topics.
int showCompilerResults(FolderWindow& window, const helpgen::HelpBuild& build,
                        std::string_view caption, const std::filesystem::path& file,
                        QWidget* owner = nullptr);

} // namespace topicraft::app
