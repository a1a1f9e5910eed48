/*
 * Runs the main window of a multiple-document program: it holds the area of child windows and
 * shows the menu, keys and command states that fit the active one. A chosen command goes through
 * runCommand(), which drops it while the program is busy or the command is disabled, offers it to
 * the active child and then falls back to the frame. Closing several windows takes two passes,
 * first asking and then closing those that agreed. During start-up and long operations an
 * application-wide event filter holds back input to the frame and its windows.
 */
#include "app/shell/torganizerframe.h"

#include "app/editors/qzmdichild.h"
#include "app/editors/textfileeditor.h"
#include "app/help/helpwindow.h"
#include "app/printing/desktopprinting.h"
#include "app/printing/qtprintdialog.h"
#include "app/shell/aboutbox.h"
#include "app/shell/commandactions.h"
#include "app/shell/ddeserver.h"
#include "app/shell/helpcontext.h"
#include "app/shell/ifolderwindowfactory.h"
#include "app/shell/messagebox.h"
#include "app/shell/qtmessagesink.h"
#include "app/shell/qtprompts.h"
#include "app/shell/qtsessionmanager.h"
#include "app/shell/recoverykeeper.h"
#include "app/shell/textviewerdialog.h"
#include "app/text/qtext.h"
#include "app/toolbar/ttoolbar.h"
#include "core/base/messageservice.h"
#include "core/folder/folderheader.h"
#include "core/folder/topicnormalize.h"
#include "resources/commandids.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSessionManager>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

namespace topicraft::app {

namespace {

// Names both the menu and the accelerator table in use while no document window is active.
const QString kFrameMenu = QStringLiteral("FRAMEMENU");
// Marks the items listWindows() adds, so that it can take them out again and refreshMenuStates()
// can leave them alone.
constexpr const char* kWindowListItem = "windowListItem";

} // namespace

TOrganizerFrame::TOrganizerFrame(Options options, QWidget* parent)
    : QMainWindow(parent), m_options(std::move(options)) {
    setObjectName(QString::fromLatin1(kWindowClass.data(), kWindowClass.size()));
    setWindowTitle(qtext(MessageService::programName()));
    // The frame is the program's main window: its icon is the program's, and
    // every window the program opens shows it too.
    QApplication::setWindowIcon(TToolBar::programIcon());
    setWindowIcon(QApplication::windowIcon());
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TOrganizerFrame::childActivated);

    m_commands = new CommandActions(
        CommandTable::program(), this, [this](int id) { runCommand(id); },
        [this](int id, QMenu*, QAction* item) { helpOnMenuItem(id, item); });
    // States are worked out when a menu asks for them, so nothing has to keep the items up to date
    // in between.
    m_commands->setStateQuery([this](QMenu* menu) { refreshMenuStates(menu); });

    m_prompts = std::make_unique<QtPrompts>(this);
    m_printDialog = std::make_unique<QtPrintDialog>();
    TextViewerDialog::setPrinter(
        [this](QWidget* viewer, const QString& caption, const QString& text) {
            // The preferences and settings are reached through the frame at the time of printing,
            // so changes made after this point count.
            if (m_printDialog)
                DesktopPrinting(*m_printDialog, m_preferences, m_settings, viewer)
                    .printText({.title = caption, .text = text});
        });
    makeZestMenu();
    // The first callback runs when the sink calls it, so it gives the child active at that moment
    // and not the one active now.
    m_sink = std::make_unique<QtMessageSink>(
        [this]() -> QWidget* {
            if (QMdiSubWindow* child = m_mdi->activeSubWindow())
                return child;
            return this;
        },
        [this](std::string_view text) { showStatus(text); });
    // The sink found here is remembered so that the destructor can put it back.
    if (m_options.installMessageSink) {
        m_previousSink = messages().sink();
        messages().setSink(m_sink.get());
    }

    showMenuBar(kFrameMenu);
    m_commands->useAccelerators(kFrameMenu);
    createBars();
    // Installed on the application, because input goes to the widgets inside the child windows and
    // not to the frame itself; eventFilter() sorts out which of it belongs to this window.
    qApp->installEventFilter(this);
    // Direct: the manager is only valid while the signal is delivered.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            QtSessionManager session(manager);
            commitSession(session);
        },
        Qt::DirectConnection);
}

TOrganizerFrame::~TOrganizerFrame() {
    // The installed lambda holds a pointer to this frame, so it has to go before the frame does.
    TextViewerDialog::setPrinter({});
    qApp->removeEventFilter(this);
    // The area outlives this part of the object while the window goes; its
    // last activation signal must not reach a frame that is half gone.
    m_mdi->disconnect(this);
    // Only a sink that is still in place is taken out; one that was set after it stays.
    if (messages().sink() == m_sink.get())
        messages().setSink(m_previousSink);
    folder::rememberSpecialNameWarningIn(nullptr);
}

// A modal window counts as busy too, so runCommand() starts nothing behind an open dialog or
// message box.
bool TOrganizerFrame::busy() const {
    return m_starting || messages().busy() || messages().longOperation() ||
           QApplication::activeModalWidget() != nullptr;
}

void TOrganizerFrame::showStatus(std::string_view text) {
    statusBar()->showMessage(qtext(text));
}

// ChildKind::None stands for every kind here. Creation order makes the result independent of which
// window was active last, and sub windows of another class are left out.
QList<QzMDIChild*> TOrganizerFrame::documentWindows(ChildKind kind) const {
    QList<QzMDIChild*> children;
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = qobject_cast<QzMDIChild*>(w);
        if (child && (kind == ChildKind::None || child->kind() == kind))
            children.append(child);
    }
    return children;
}

// Null when no window is active, and also when the active one is not a QzMDIChild.
QzMDIChild* TOrganizerFrame::activeChild() const {
    return qobject_cast<QzMDIChild*>(m_mdi->activeSubWindow());
}

ChildKind TOrganizerFrame::activeKind() const {
    QzMDIChild* child = activeChild();
    return child ? child->kind() : ChildKind::None;
}

// To be asked before a window is made: with kWindowLimit windows open the next one is refused
// unless the setting lifts the limit. The refusal is reported here, so a caller only has to
// return.
bool TOrganizerFrame::windowLimitAllows() const {
    if (documentWindows().size() < kWindowLimit || m_settings.readFlag(settings::kNoLimitOpenWins))
        return true;
    messages().error(msg::TooManyWindows);
    return false;
}

// Copies as many bytes as the shorter side holds: a longer span loses its surplus, and a shorter
// one leaves the rest of the header as it was.
void TOrganizerFrame::setNewFolderDefaults(std::span<const unsigned char> bytes) {
    // The preference file keeps them; it is written at exit.
    std::copy_n(bytes.begin(), std::min(bytes.size(), m_preferences.newFolderHeader.size()),
                m_preferences.newFolderHeader.begin());
}

void TOrganizerFrame::setNewFolderWordWrap(bool on) {
    // Word 0 of the header, little-endian as every header word.
    m_preferences.newFolderHeader[folder::FolderHeader::WordWrapDefault] = on ? 1 : 0;
    // The high byte of the word; clearing it keeps the value at exactly 0 or 1.
    m_preferences.newFolderHeader[folder::FolderHeader::WordWrapDefault + 1] = 0;
}

void TOrganizerFrame::setTextImportOptions(const settings::TextImportOptions& options) {
    m_preferences.general.textImport = options;
}

void TOrganizerFrame::setTextExportOptions(const settings::TextExportOptions& options) {
    m_preferences.general.textExport = options;
}

void TOrganizerFrame::addChild(QzMDIChild* child) {
    // A new window opens maximized when the active one is.
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    // Noted before the new window is added, since showing that one changes which window is active.
    const bool maximized = active && active->isMaximized();
    // A window that its opener did not place itself gets two thirds of the
    // area, a title bar below and right of the active one, back at the top
    // left when that would leave the area.
    const bool placed = child->testAttribute(Qt::WA_Resized) || child->testAttribute(Qt::WA_Moved);
    m_mdi->addSubWindow(child);
    if (!placed) {
        const QSize area = m_mdi->viewport()->size();
        // The minimum hint wins over the two thirds. An area of 900 by 600 gives 600 by 400 unless
        // the hint asks for more.
        const QSize size(std::max(area.width() * 2 / 3, child->minimumSizeHint().width()),
                         std::max(area.height() * 2 / 3, child->minimumSizeHint().height()));
        QPoint at(0, 0);
        // A maximized or minimized window has no position to step from, so the new one goes to the
        // top left.
        if (active && !maximized && !active->isMinimized()) {
            const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
            at = active->pos() + QPoint(step, step);
            // In an area of 900 by 600 with windows of 600 by 400 and a step of 24, a window at
            // 192, 192 ends at row 592 and stays; the next, at 216, 216, would end at 616 and goes
            // back to 0, 0.
            if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height())
                at = QPoint(0, 0);
        }
        child->setGeometry(QRect(at, size));
    }
    if (maximized)
        child->showMaximized();
    else
        child->show();
    m_mdi->setActiveSubWindow(child);
}

// Null means that the window limit refused. Otherwise the editor belongs to the area as its Qt
// child, and the caller must not delete it as its own.
TextFileEditor* TOrganizerFrame::newTextEditor() {
    if (!windowLimitAllows())
        return nullptr;
    auto* editor = new TextFileEditor(*this);
    addChild(editor);
    return editor;
}

void TOrganizerFrame::childActivated(QMdiSubWindow* window) {
    // The signal carries null when a window was deactivated and no other took its place. The menu
    // of the last child then stays as long as the area still reports an active window.
    auto* child = qobject_cast<QzMDIChild*>(window);
    if (!child) {
        // The last child has gone: the frame's own menu and keys return.
        if (m_mdi->subWindowList().isEmpty() || !m_mdi->activeSubWindow()) {
            showMenuBar(kFrameMenu);
            m_commands->useAccelerators(kFrameMenu);
        }
        return;
    }
    child->setFreshlyActivated(true);
    showMenuBar(qtext(child->menuName()));
    m_commands->useAccelerators(qtext(child->acceleratorTable()));
    refreshToolBar();
}

// Rebuilds the bar only when the name differs, so switching between windows that share a menu
// leaves it alone.
void TOrganizerFrame::showMenuBar(const QString& name) {
    if (name == m_currentMenu)
        return;
    // Set before rebuildRecentFiles(), which looks up the menu to fill by this name.
    m_currentMenu = name;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* popup : m_commands->menuBar(name))
        bar->addMenu(popup);
    rebuildRecentFiles();
    m_menuCommands = MenuCommands(CommandTable::program().menu(utf8(name)));
    refreshToolBar();
}

QList<QMenu*> TOrganizerFrame::currentMenus() const {
    return m_commands->menuBar(m_currentMenu);
}

// Works on the first popup of the current menu: the old entries are taken out, then the present
// ones are added at its end. It has to run after each change of the menu or of m_recent, or the
// items would name other files than their ids open.
void TOrganizerFrame::rebuildRecentFiles() {
    const QList<QMenu*> menus = m_commands->menuBar(m_currentMenu);
    if (menus.isEmpty())
        return;
    QMenu* file = menus.front();
    // actions() returns a list of its own, so removing items within the loop does not disturb it.
    for (QAction* action : file->actions()) {
        const int id = action->data().toInt();
        // The separator carries an id as well and goes with the files. This needs the ids from
        // RecentSeparator to RecentFile8 to be kept for the recent list alone.
        if (id >= cmd::RecentSeparator && id <= cmd::RecentFile8) {
            file->removeAction(action);
            delete action;
        }
    }
    const std::vector<std::string> labels = m_recent.menuLabels();
    // Leaving here keeps a menu without recent files from ending in a lone separator.
    if (labels.empty())
        return;
    file->addSeparator()->setData(cmd::RecentSeparator);
    for (size_t i = 0; i < labels.size(); ++i) {
        QAction* action = file->addAction(qtext(labels[i]));
        // The id carries the position: the third label gets RecentFile1 + 2, which
        // runFrameCommand() turns back into index 2.
        const int id = cmd::RecentFile1 + static_cast<int>(i);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
}

// Removes the items of the last call before adding the present windows, so it can run at each
// opening of the menu without doubling them.
void TOrganizerFrame::listWindows(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->property(kWindowListItem).toBool()) {
            menu->removeAction(action);
            delete action;
        }
    }
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    menu->addSeparator()->setProperty(kWindowListItem, true);
    int number = 0;
    for (QMdiSubWindow* w : windows) {
        QString title = w->windowTitle();
        // Qt's place for the modified mark, which windowTitle() returns as it stands and a menu
        // would show literally.
        title.remove(QStringLiteral("[*]"));
        // A single ampersand would be taken as the mark of a shortcut key: "R&D" has to become
        // "R&&D" to be shown as written.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number is filled in first and the title last, so a title that itself holds "%1" or
        // "%2" is shown unchanged.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(title));
        action->setProperty(kWindowListItem, true);
        action->setCheckable(true);
        action->setChecked(w == m_mdi->activeSubWindow());
        // The window may be gone by the time its item is chosen; the guarded pointer is then null
        // and nothing happens.
        connect(action, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w)
                m_mdi->setActiveSubWindow(w);
        });
    }
}

void TOrganizerFrame::refreshMenuStates(QMenu* menu) {
    // The open windows are listed in the Window popup, as the platform's
    // multiple-document frames always did.
    const QList<QAction*> actions = menu->actions();
    // The popup that holds Cascade is taken for the Window popup, so its title and its place in
    // the bar do not matter.
    if (std::any_of(actions.begin(), actions.end(),
                    [](QAction* a) { return a->data().toInt() == cmd::Cascade; }))
        listWindows(menu);
    // The list is fetched again because `actions` may hold items that listWindows() has just
    // deleted, and lacks those it added.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() || action->property(kWindowListItem).toBool())
            continue;
        const CommandState state = commandState(action->data().toInt());
        action->setEnabled(state.enabled);
        action->setCheckable(state.checkable);
        if (state.checkable)
            action->setChecked(state.checked);
    }
}

// The child's answer wins, even when it grays a command the frame could run; only a child that
// gives no answer leaves the command to the frame.
CommandState TOrganizerFrame::commandState(int id) const {
    if (QzMDIChild* child = activeChild())
        if (auto state = child->commandState(id))
            return *state;
    if (auto state = frameCommandState(id))
        return *state;
    // A command no window handles (yet) stays grayed.
    return CommandState::on(false);
}

// An empty result says that the frame does not know the command, which commandState() turns into
// grayed. A command added to runFrameCommand() needs its case here too, or runCommand() stops
// before reaching it.
std::optional<CommandState> TOrganizerFrame::frameCommandState(int id) const {
    const auto& general = m_preferences.general;
    // Enabled while the index lies within the list: with three entries, the ids RecentFile1 to
    // RecentFile1 + 2.
    if (id >= cmd::RecentFile1 && id <= cmd::RecentFile8)
        return CommandState::on(static_cast<size_t>(id - cmd::RecentFile1) <
                                m_recent.entries().size());
    switch (id) {
    case cmd::NewFolder:
    case cmd::OpenFolder:
    case cmd::NewTextFile:
    case cmd::OpenTextFile:
    case cmd::SaveAll:
    case cmd::Exit:
    case cmd::HelpContents:
    case cmd::HowToUseHelp:
    case cmd::SearchHelp:
    case cmd::HelpIntroduction:
    case cmd::HelpQuickStart:
    case cmd::HelpLatestFeatures:
    case cmd::HelpContext394:
    case cmd::WebSite:
    case cmd::About:
    case cmd::GeneralDesktopOptions:
    case cmd::PrintingOptions:
        return CommandState::on();
    case cmd::GoBackOnJumpChain:
        return CommandState::on(goBackEnabled());
    case cmd::LongDateFormat:
        return CommandState::check(general.longDateFormat);
    case cmd::ToolBar:
        return CommandState::check(!general.toolBarHidden);
    case cmd::StatusBar:
        return CommandState::check(!general.statusBarHidden);
    case cmd::AlwaysOnTop:
        return CommandState::check(general.alwaysOnTop);
    case cmd::CloseAllTopics:
    case cmd::MinimizeAllTopics:
        return CommandState::on(!documentWindows(ChildKind::TopicEditor).isEmpty());
    case cmd::CloseAllWindows:
    case cmd::Cascade:
    case cmd::Tile:
    case cmd::TileHorizontal:
    case cmd::ArrangeIcons:
    case cmd::PreviousWindow:
    case cmd::NextWindow:
        return CommandState::on(!documentWindows().isEmpty());
    // The spelling checker is not part of this program; its items stay
    // grayed.
    default:
        return std::nullopt;
    }
}

void TOrganizerFrame::runCommand(int id) {
    if (busy())
        return;
    statusBar()->clearMessage();
    // Asked afresh, since the state an item shows dates from when its menu was last refreshed.
    if (!commandState(id).enabled)
        return;
    // The child has to know the command and also report it as handled; when it returns false the
    // frame gets its turn.
    if (QzMDIChild* child = activeChild())
        if (child->commandState(id) && child->runCommand(id)) {
            refreshToolBar();
            return;
        }
    runFrameCommand(id);
    refreshToolBar();
}

// True says that the id was one of the frame's, not that the action succeeded: a close that was
// refused gives true as well.
bool TOrganizerFrame::runFrameCommand(int id) {
    auto& general = m_preferences.general;
    if (id >= cmd::RecentFile1 && id <= cmd::RecentFile8) {
        const std::filesystem::path path =
            m_recent.pathOf(static_cast<size_t>(id - cmd::RecentFile1));
        if (!path.empty())
            openDocument({.path = path.string()});
        return true;
    }
    switch (id) {
    case cmd::GoBackOnJumpChain:
        goBack();
        return true;
    case cmd::NewFolder:
        newFolder();
        return true;
    case cmd::OpenFolder:
        openFolderDialog();
        return true;
    case cmd::NewTextFile:
        newTextEditor();
        return true;
    case cmd::OpenTextFile:
        openTextFileDialog();
        return true;
    case cmd::SaveAll:
        saveAll();
        return true;
    case cmd::Exit:
        // Sends the window a close event, which can be refused, and does not end the program
        // directly.
        close();
        return true;
    case cmd::LongDateFormat:
        general.longDateFormat = !general.longDateFormat;
        return true;
    case cmd::ToolBar:
        general.toolBarHidden = !general.toolBarHidden;
        layOutBars();
        return true;
    case cmd::StatusBar:
        general.statusBarHidden = !general.statusBarHidden;
        layOutBars();
        return true;
    case cmd::GeneralDesktopOptions:
        showGeneralOptions();
        return true;
    case cmd::PrintingOptions:
        showPrintingOptions();
        return true;
    case cmd::AlwaysOnTop:
        applyAlwaysOnTop(!general.alwaysOnTop);
        return true;
    case cmd::CloseAllTopics:
        closeAll(ChildKind::TopicEditor);
        return true;
    case cmd::MinimizeAllTopics:
        for (QzMDIChild* child : documentWindows(ChildKind::TopicEditor))
            child->showMinimized();
        return true;
    case cmd::CloseAllWindows:
        closeAll(ChildKind::None);
        return true;
    case cmd::Cascade:
        m_mdi->cascadeSubWindows();
        return true;
    case cmd::Tile:
        m_mdi->tileSubWindows();
        return true;
    case cmd::TileHorizontal:
        tileHorizontally();
        return true;
    case cmd::ArrangeIcons:
        arrangeIcons();
        return true;
    case cmd::PreviousWindow:
        m_mdi->activatePreviousSubWindow();
        return true;
    case cmd::NextWindow:
        m_mdi->activateNextSubWindow();
        return true;
    case cmd::HelpContents:
        openProgramHelp(HelpPages::kContents);
        return true;
    case cmd::HowToUseHelp:
        openProgramHelp(HelpContext::kHowToUseHelp);
        return true;
    case cmd::SearchHelp:
        openProgramHelp(HelpPages::kContents);
        // openProgramHelp() makes the help window when there is none, so it has to come before
        // this use of m_help.
        m_help->startSearch();
        return true;
    case cmd::HelpIntroduction:
        openProgramHelp(HelpContext::kIntroduction);
        return true;
    case cmd::HelpQuickStart:
        openProgramHelp(HelpContext::kQuickStart, "demo");
        return true;
    case cmd::HelpLatestFeatures:
        openProgramHelp(HelpContext::kLatestFeatures);
        return true;
    case cmd::HelpContext394:
        openProgramHelp(HelpContext::kCommand238);
        return true;
    case cmd::WebSite:
        // The project has no web site whose address this box could give.
        messages().information(MessageService::programName(), msg::NoWebAddress,
                               MessageService::programName());
        openProgramHelp(HelpContext::kWebSite);
        return true;
    case cmd::About: {
        AboutBox about(AboutBox::Mode::About, this);
        about.exec();
        return true;
    }
    default:
        return false;
    }
}

void TOrganizerFrame::helpOnMenuItem(int id, QAction* item) {
    const std::string label = item ? utf8(item->text()) : std::string();
    openProgramHelp(HelpContext::forMenuItem(id, label, activeKind()));
}

void TOrganizerFrame::openProgramHelp(int context, std::string_view) {
    // One help window serves every request, the quick start's "demo" window
    // included.
    m_lastHelpContext = context;
    if (!m_help)
        m_help = new HelpWindow(HelpPages::defaultDirectory(), this);
    m_help->showContext(context);
}

void TOrganizerFrame::applyAlwaysOnTop(bool on) {
    m_preferences.general.alwaysOnTop = on;
    if (on == bool(windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    // Qt hides a window when its flags change, so a visible frame has to be shown again, while one
    // that was not shown yet stays hidden. The early return above spares the flicker when the flag
    // is already right.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();
}

// Stacks the windows that are not minimized as strips over the full width of the area, in the
// order the area lists them.
void TOrganizerFrame::tileHorizontally() {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (!w->isMinimized())
            windows.append(w);
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    // The empty list was ruled out above, so this does not divide by zero. Whole numbers are used:
    // three windows in 500 pixels get 166 each, at 0, 166 and 332, and 2 pixels stay free at the
    // bottom.
    const int height = area.height() / static_cast<int>(windows.size());
    int y = 0;
    for (QMdiSubWindow* w : windows) {
        // A maximized window has to leave that state before it is given its strip.
        w->showNormal();
        w->setGeometry(0, y, area.width(), height);
        y += height;
    }
}

void TOrganizerFrame::arrangeIcons() {
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    // bottom() is the last row inside the area, hence the + 1 below: in an area 400 high it is
    // 399, and an icon 30 high moves to 370 and fills the rows 370 to 399.
    int y = area.bottom();
    for (QMdiSubWindow* w : m_mdi->subWindowList()) {
        if (!w->isMinimized())
            continue;
        const QSize size = w->size();
        // Starts a new row above when the icon would pass the right edge: at a width of 400, two
        // icons of 160 fit and the third wraps. The test of x keeps an icon wider than the whole
        // area from leaving an empty row below it.
        if (x + size.width() > area.width() && x > 0) {
            x = 0;
            y -= size.height();
        }
        w->move(x, y - size.height() + 1);
        x += size.width();
    }
}

bool TOrganizerFrame::closeAll(ChildKind kind) {
    return askThenClose(documentWindows(kind));
}

// The first refusal returns false before closeApproved() has run for any window. The guarded
// pointers turn null for windows deleted in the meantime, and the second pass skips those.
bool TOrganizerFrame::askThenClose(const QList<QzMDIChild*>& children) {
    // A folder window closes its topic editors as it agrees to close: those
    // have answered already and are gone, and must not be asked again.
    QList<QPointer<QzMDIChild>> asked;
    for (QzMDIChild* child : children) {
        // A hidden window is neither asked nor closed, and does not keep the result from being
        // true.
        if (child->isHidden())
            continue;
        if (!child->canClose())
            return false;
        asked.append(child);
    }
    for (const QPointer<QzMDIChild>& child : asked)
        if (child && !child->isHidden())
            child->closeApproved();
    return true;
}

void TOrganizerFrame::saveAll() {
    // Folders first; their windows save themselves through their own
    // command once they exist.
    for (QzMDIChild* child : documentWindows(ChildKind::FolderWindow))
        if (child->commandState(cmd::SaveFolder) && !child->runCommand(cmd::SaveFolder))
            return;
    // Reached only when no folder window reported a failed save. The cast relies on TextFileEditor
    // being the class of every child of this kind.
    for (QzMDIChild* child : documentWindows(ChildKind::TextEditor))
        static_cast<TextFileEditor*>(child)->save();
}

bool TOrganizerFrame::eventFilter(QObject* watched, QEvent* event) {
    // While the program starts or a long operation runs, the frame and its
    // windows take no clicks and no keys but Escape (which asks the
    // operation to stop) and switching between windows; dialogs of the
    // operation are windows of their own and stay usable.
    const QEvent::Type type = event->type();
    const bool input = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress ||
                       type == QEvent::KeyRelease || type == QEvent::Wheel;
    // Returning false lets the event go on, so outside start-up and long operations the filter
    // changes nothing.
    if (!input || !(m_starting || messages().longOperation()))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Input passes through Qt's window objects, which are not widgets, before it reaches a widget;
    // it is let by there and judged when the widget gets it.
    if (!widget || widget->window() != this)
        return false;
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the press asks the operation to stop; the release is swallowed with it, so no
        // widget sees half a keystroke.
        if (key->key() == Qt::Key_Escape) {
            if (type == QEvent::KeyPress)
                messages().setEscape();
            return true;
        }
        if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ControlModifier))
            return false;
    }
    return true;
}

// Gets the Escape that the filter let through and no child window used; during a long operation
// eventFilter() has already noted and swallowed it.
void TOrganizerFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        messages().setEscape();
    QMainWindow::keyPressEvent(event);
}

// An override takes precedence for as long as it is set; otherwise the prompts made in the
// constructor answer.
platform::IPrompts& TOrganizerFrame::prompts() {
    if (m_promptsOverride)
        return *m_promptsOverride;
    return *m_prompts;
}

// A context menu is looked up like a menu bar, and its first popup is the one shown; a name
// without popups shows nothing. The call returns once the menu has closed.
void TOrganizerFrame::showContextMenu(std::string_view name, const QPoint& globalPos) {
    const QList<QMenu*>& menus = m_commands->menuBar(qtext(name));
    if (menus.isEmpty())
        return;
    // Its items' states are set as it opens, as for every menu.
    menus.front()->exec(globalPos);
}

void TOrganizerFrame::commandStatesChanged() {
    refreshToolBar();
}

void TOrganizerFrame::placeNextBoxBelow(int lineTop, int lineBottom) {
    MessageBox::placeNextBelow(lineTop, lineBottom);
}

void TOrganizerFrame::documentRenamed(QzMDIChild* child) {
    // A document without a path, such as a new one not saved yet, stays out of the recent list.
    // The menu is rebuilt right after the list changes so that labels and ids keep matching it.
    if (!child->documentPath().empty()) {
        m_recent.add(child->documentPath());
        rebuildRecentFiles();
    }
}

} // namespace topicraft::app
