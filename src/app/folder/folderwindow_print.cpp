/*
 * Turns the folder window's print commands into calls on a DesktopPrinting made for that one
 * command; the result is false for an id not handled here, without a print dialog, or when the
 * printing itself returns false.
 */
#include "app/editors/idocumenthost.h"
#include "app/folder/folderwindow.h"
#include "app/printing/desktopprinting.h"
#include "resources/commandids.h"

namespace topicraft::app {

bool FolderWindow::runPrintCommand(int id) {
    IPrintDialog* dialog = host().printDialog();
    if (!dialog)
        return false;
    DesktopPrinting printing(*dialog, host().preferences(), host().programSettings(), this);
    switch (id) {
    case cmd::Print:
        return printing.printTopics(*m_folder, print::TopicSelection::All);
    case cmd::PrintSelectedTopics:
        return printing.printTopics(*m_folder, print::TopicSelection::Selected);
    case cmd::PrintListOfTopics:
        return printing.printTopicNames(*m_folder);
    default:
        return false;
    }
}

} // namespace topicraft::app
