/*
 * Shows a results file in the modal text viewer and, after it closes, opens the editor of the
 * topic whose line was followed. The viewer calls back for a line's mark and for a followed line;
 * the second callback only records a topic name, which is acted on when the viewer has returned.
 */
#include "app/helpresults/compilerresultsviewer.h"

#include "app/folder/folderwindow.h"
#include "app/helpresults/foldertopicopener.h"
#include "app/helpresults/resultstopics.h"
#include "app/shell/textviewerdialog.h"
#include "core/base/ansi.h"

#include <optional>
#include <string>

namespace topicraft::app {

namespace {

LineMark lineMark(std::string_view line) {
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

} // namespace

int showCompilerResults(FolderWindow& window, const helpgen::HelpBuild& build,
                        std::string_view caption, const std::filesystem::path& file,
                        QWidget* owner) {
    const ResultsTopics topics = ResultsTopics::of(build);
    std::optional<std::string> chosen;
    TextViewerDialog::Results results;
    results.markOf = lineMark;
    // Captures locals by reference, so it must not be called after this function returns.
    results.follow = [&](std::string_view utf8) {
        // The viewer shows the results file's ANSI text in UTF-8.
        std::string line;
        if (!ansi::fromUtf8(utf8, line))
            return false;
        // A line that names no known topic also clears an earlier choice, so the last followed
        // line decides.
        chosen = topics.topicOf(line);
        return chosen.has_value();
    };
    const int shown =
        TextViewerDialog::view(owner ? owner : &window, caption, file, {}, std::move(results));
    // Opened once the modal viewer is gone, so that the editor takes the focus.
    if (chosen)
        FolderTopicOpener(window).openTopicAt(*chosen, 0);
    return shown;
}

} // namespace topicraft::app
