/*
 * Runs the analysis the user confirmed in a dialog, then replaces the list's selection with the
 * ordinary topics that have no HelpTopic. The old selection is cleared only after the build
 * succeeds, so a cancel or failure leaves it alone.
 */
#include "app/helpresults/missinghelptopics.h"

#include "app/helpresults/desktopbuild.h"
#include "app/helpresults/rtfprintdialog.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/build/helpbuilddriver.h"
#include "core/helpgen/smart/smartbuildstate.h"

namespace topicraft::app {

std::optional<int> selectTopicsWithoutHelpTopic(const HelpCommandContext& c) {
    folder::Folder& folder = c.folder;
    // The folder's own options: a smart reload needs the smart build and
    // tags its last build ran with.
    const helpgen::HelpGenOptions options = helpgen::storedHelpGenOptions(folder);
    RtfPrintDialog dialog(RtfPrintDialog::Mode::MissingHelpTopics, options, c.help, c.parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    DesktopBuild desktop(folder, helpgen::BuildMode::MissingHelpTopics, c.settings, c.opener);
    // A reference into the local above, which must live as long as the topic table is read.
    helpgen::HelpBuild& build = desktop.build();
    build.options = options;
    helpgen::SmartBuildState smart(folder.scratchDirectory());
    if (!helpgen::HelpBuildDriver(build, smart, {}).run())
        return std::nullopt;

    folder::TopicListModel& rows = folder.list();
    rows.clearSelection();
    int selected = 0;
    for (int row = 0; row < rows.count(); ++row) {
        const folder::VTopic* topic = rows.at(row);
        if (!topic)
            continue;
        const std::string& name = topic->entry()->name();
        // Special topics are neither selected nor counted.
        if (folder::isSpecialTopicName(name))
            continue;
        // A topic missing from the build's table is selected too. With four ordinary rows, two
        // having a HelpTopic, one without and one not in the table, the count is 2.
        const helpgen::THelpDef* def = build.topics.find(name);
        if (def && def->hasHelpTopic)
            continue;
        rows.setSelected(row, true);
        ++selected;
    }
    const std::string program = MessageService::programName();
    if (selected > 0)
        messages().information(program, msg::MissingHelpTopicsSelected, selected);
    else
        messages().information(program, msg::NoMissingHelpTopics);
    // Zero means the analysis ran and found none, unlike the empty result of a cancel or failure.
    return selected;
}

} // namespace topicraft::app
