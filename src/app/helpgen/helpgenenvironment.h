#pragma once
// What a help build of the desktop program is given by the window that
// starts it: the program's settings, the process runner the compilers run
// under (one for the program, so that a compiler left running is asked
// about at exit), the results viewer, the opener of topics at a statement
// error, the program help and where smart builds keep their cache.

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string_view>

namespace topicraft::settings {
class ProgramSettings;
}
namespace topicraft::helpgen {
class HelpBuild;
class ITopicOpener;
} // namespace topicraft::helpgen

namespace topicraft::app {

class QtProcessRunner;

struct HelpGenEnvironment {
    const settings::ProgramSettings* settings = nullptr;
    QtProcessRunner* runner = nullptr;
    // The modal results viewer over `owner` for the build's results file
    // (TextViewerDialog::view's answers); empty: the program's text viewer.
    std::function<int(QWidget* owner, const helpgen::HelpBuild& build, std::string_view caption,
                      const std::filesystem::path& file)>
        showTextFile;
    // Null: a statement error is only shown.
    helpgen::ITopicOpener* opener = nullptr;
    // The program help at a context; empty: Help does nothing.
    std::function<void(int)> help;
    // Empty: SmartCache::defaultRoot(), the command line's.
    std::filesystem::path smartCacheRoot;
};

} // namespace topicraft::app
