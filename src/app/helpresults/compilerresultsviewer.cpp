#include "app/helpresults/compilerresultsviewer.h"

#include "app/folder/folderwindow.h"
#include "app/helpresults/desktopbuild.h"
#include "app/helpresults/foldertopicopener.h"
#include "app/helpresults/resultstopics.h"
#include "app/shell/textviewerdialog.h"
#include "core/base/ansi.h"
#include "core/folder/folder.h"
#include "core/helpgen/build/helpbuilddriver.h"
#include "core/helpgen/smart/smartbuildstate.h"

#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>

namespace topicraft::app {

LineMark resultsLineMark(std::string_view line) {
    switch (ResultsTopics::markOf(line)) {
    case ResultsTopics::Mark::Error:
        return LineMark::Error;
    case ResultsTopics::Mark::Warning:
        return LineMark::Warning;
    case ResultsTopics::Mark::None:
        break;
    }
    return LineMark::None;
}

namespace {

// The folder's topics as a build with its stored options sees them. The
// analysis runs on a smart-build state of its own, so that the folder's
// (which the next smart build wants) stays as the last build left it.
ResultsTopics analysedTopics(FolderWindow& window, const settings::ProgramSettings& settings) {
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return {};
    folder::Folder& folder = window.folder();
    DesktopBuild desktop(folder, helpgen::BuildMode::MissingHelpTopics, settings, nullptr);
    helpgen::HelpBuild& build = desktop.build();
    build.options = helpgen::storedHelpGenOptions(folder);
    build.options.smartBuild = false;
    helpgen::SmartBuildState smart(scratch.path().toStdString());
    if (!helpgen::HelpBuildDriver(build, smart, {}).run())
        return {};
    return ResultsTopics::of(build);
}

int showResults(FolderWindow& window, std::function<const ResultsTopics&()> topics,
                std::string_view caption, const std::filesystem::path& file, QWidget* owner) {
    std::optional<std::string> chosen;
    TextViewerDialog::Results results;
    results.markOf = resultsLineMark;
    results.follow = [&](std::string_view utf8) {
        // The viewer shows the results file's ANSI text in UTF-8.
        std::string line;
        if (!ansi::fromUtf8(utf8, line))
            return false;
        chosen = topics().topicOf(line);
        return chosen.has_value();
    };
    const int shown =
        TextViewerDialog::view(owner ? owner : &window, caption, file, {}, std::move(results));
    // Opened once the modal viewer is gone, so that the editor takes the focus.
    if (chosen)
        FolderTopicOpener(window).openTopicAt(*chosen, 0);
    return shown;
}

} // namespace

int showCompilerResults(FolderWindow& window, const helpgen::HelpBuild& build,
                        std::string_view caption, const std::filesystem::path& file,
                        QWidget* owner) {
    const ResultsTopics topics = ResultsTopics::of(build);
    return showResults(
        window, [&]() -> const ResultsTopics& { return topics; }, caption, file, owner);
}

int showCompilerResults(FolderWindow& window, const settings::ProgramSettings& settings,
                        std::string_view caption, const std::filesystem::path& file,
                        QWidget* owner) {
    // Analysed at the first double-click: most results are read, not followed.
    std::optional<ResultsTopics> topics;
    return showResults(
        window,
        [&]() -> const ResultsTopics& {
            if (!topics)
                topics = analysedTopics(window, settings);
            return *topics;
        },
        caption, file, owner);
}

} // namespace topicraft::app
