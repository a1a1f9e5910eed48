// The folder window's part in what follows a help build: the topic an error
// names opened in its editor, Test Help, the non-help RTF export and the
// search for topics without a HelpTopic statement.
#include "app/editors/idocumenthost.h"
#include "app/editors/topiceditoropener.h"
#include "app/folder/folderwindow.h"
#include "app/helpresults/foldertopicopener.h"
#include "app/helpresults/missinghelptopics.h"
#include "app/helpresults/rtfexportcommand.h"
#include "app/helpresults/testhelpcommand.h"
#include "resources/commandids.h"

#include <QMdiArea>

namespace topicraft::app {

TopicEditor* FolderWindow::openTopicEditor(folder::QzAssociation& topic) {
    QMdiArea* area = mdiArea();
    if (!area)
        return nullptr;
    return TopicEditorOpener(*this, host(), *area).open(topic);
}

void FolderWindow::runHelpResultsCommand(int id) {
    const settings::ProgramSettings& settings = host().programSettings();
    FolderTopicOpener opener(*this);
    const HelpCommandContext context{*m_folder, settings, &opener,
                                     [this](int topic) { host().showProgramHelp(topic); }, this};
    switch (id) {
    case cmd::TestHelp:
        testHelp(*m_folder, settings);
        break;
    case cmd::ExportNonHelpRtf:
        exportNonHelpRtf(context, m_rtfExportRecord);
        break;
    case cmd::ShowNoHelpTopic: {
        const std::optional<int> selected = selectTopicsWithoutHelpTopic(context);
        if (selected && *selected > 0) {
            scrollToSelection(QAbstractItemView::EnsureVisible);
            activateFolderWindow();
        }
        break;
    }
    default:
        break;
    }
}

} // namespace topicraft::app
