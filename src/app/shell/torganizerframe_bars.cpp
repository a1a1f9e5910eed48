// The frame's tool bar and status line, and the program-wide option dialogs
// of the Options menu.
#include "app/options/generaloptionsdialog.h"
#include "app/options/printoptionsdialog.h"
#include "app/shell/torganizerframe.h"
#include "app/text/qtext.h"
#include "app/toolbar/statusline.h"
#include "app/toolbar/ttoolbar.h"

#include <QMdiArea>
#include <QVBoxLayout>

namespace topicraft::app {

void TOrganizerFrame::createBars() {
    setStatusBar(new StatusLine(this));
    m_toolBar =
        TToolBar::create({
                             .command = [this](int id) { runCommand(id); },
                             .status = [this](std::string_view text) { showStatus(text); },
                             .menuItem = [this](int id) { return menuItemState(id); },
                             .menuText = [this](int id) { return m_menuCommands.menuText(id); },
                             .busy = [this] { return busy(); },
                         },
                         this);
    // The bar sits on top of the windows' area, which begins below it; a
    // bar that could not be made leaves the area the whole client.
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_toolBar)
        column->addWidget(m_toolBar);
    column->addWidget(m_mdi, 1);
    setCentralWidget(client);
    refreshToolBar();
}

void TOrganizerFrame::layOutBars() {
    const auto& general = m_preferences.general;
    if (m_toolBar)
        m_toolBar->setVisible(!general.toolBarHidden);
    statusBar()->setVisible(!general.statusBarHidden);
}

std::optional<bool> TOrganizerFrame::menuItemState(int id) const {
    if (!m_menuCommands.contains(id))
        return std::nullopt;
    return commandState(id).enabled;
}

void TOrganizerFrame::refreshToolBar() {
    if (m_toolBar)
        m_toolBar->refresh();
}

void TOrganizerFrame::showGeneralOptions() {
    GeneralOptionsDialog dialog(
        m_preferences.general, [this](int context) { openProgramHelp(context); }, this);
    if (dialog.exec() == QDialog::Accepted)
        m_preferences.general = dialog.options();
}

void TOrganizerFrame::showPrintingOptions() {
    PrintOptionsDialog dialog(
        m_preferences.general.printing, [this](int context) { openProgramHelp(context); }, this);
    if (dialog.exec() == QDialog::Accepted)
        m_preferences.general.printing = dialog.options();
}

} // namespace topicraft::app
