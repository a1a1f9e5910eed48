#pragma once
// The main frame: the multiple-document window that holds folder windows and
// edit windows, carries the commands that belong to no single document, runs
// the start-up sequence, opens documents for the command line, the socket,
// jumps, drops and the recently used files, and closes everything in order.

#include "app/editors/childkind.h"
#include "app/editors/commandstate.h"
#include "app/editors/editorservices.h"
#include "app/editors/idocumenthost.h"
#include "app/printing/iprintdialog.h"
#include "app/shell/documentrequest.h"
#include "app/shell/recentfilelist.h"
#include "app/toolbar/menucommands.h"
#include "app/zestmenu/zestmenuservice.h"
#include "core/jumps/jumpchain.h"
#include "core/platform/imessagesink.h"
#include "core/settings/preferences.h"
#include "core/settings/programsettings.h"

#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;

namespace topicraft::folder {
struct RecoveryEntry;
}

namespace topicraft::app {

class CommandActions;
class DdeServer;
class HelpWindow;
class IFolderWindowFactory;
class ISessionManager;
class QtMessageSink;
class QtPrompts;
class QzMDIChild;
class RecoveryKeeper;
class TextFileEditor;
class IRecoverableDocument;
class TToolBar;
struct DdeCommand;

class TOrganizerFrame : public QMainWindow, public IDocumentHost {
    Q_OBJECT
public:
    static constexpr std::string_view kWindowClass = "ZestFrame";
    static constexpr int kWindowLimit = 50;
    // The marker of the first start after a new version.
    static constexpr std::string_view kVersionName = "TOPICRAFT PRO 3.0";

    struct Options {
        // The About box shown for 1.5 s at start; tests go without it.
        bool startupNotice = true;
        // Where the socket listens; empty: no socket.
        QString socketPath;
        // The frame shows the message service's boxes; tests keep their
        // scripted sink instead.
        bool installMessageSink = true;
        // Stands in for the user's answer to the offer of recovered changes
        // (Yes, No, Cancel); unset: the question is asked.
        std::optional<int> recoveryAnswer;
    };

    explicit TOrganizerFrame(Options options, QWidget* parent = nullptr);
    ~TOrganizerFrame() override;

    // Runs the start-up sequence; the program's main() calls it once the
    // frame has been painted. False when start-up ended the program (the
    // frame has closed itself).
    bool startUp(const QStringList& arguments);
    bool started() const { return m_started; }
    // Start-up, a long operation or a modal dialog is running.
    bool busy() const;

    // The one entry for opening any document; false when nothing opened.
    bool openDocument(const DocumentRequest& request);
    // The text of a jump to a file (the socket's OpnTopic).
    bool openJumpTarget(const std::string& text);
    void executeDde(const DdeCommand& command);
    void restoreFromMinimized();
    // The desktop session is ending: the frame closes as Exit closes it, or,
    // when that would lose something, the session is asked not to end.
    void commitSession(ISessionManager& manager);
    // The program is ended from outside (a termination signal): the recovery
    // copies are written, open boxes close unanswered and the frame closes
    // without a question as soon as no long operation runs. Changes stay in
    // their recovery copies for the next start.
    void endFromOutside();
    bool endingFromOutside() const { return m_endingFromOutside; }
    // Writes the recovery copy of every changed document; false when one
    // could not be written.
    bool keepRecoveryCopies();
    // Null until start-up has opened the store.
    RecoveryKeeper* recovery() const { return m_recovery.get(); }

    // Document windows.
    QMdiArea* mdiArea() const { return m_mdi; }
    QList<QzMDIChild*> documentWindows(ChildKind kind = ChildKind::None) const;
    QzMDIChild* activeChild() const;
    ChildKind activeKind() const;
    // False (after the message) when no further window may open.
    bool windowLimitAllows() const override;
    TextFileEditor* newTextEditor();
    TextFileEditor* openTextEditor(const std::filesystem::path& file,
                                   std::optional<long> caret = {}, const QString& anchor = {});
    void setFolderWindowFactory(IFolderWindowFactory* factory) { m_folderFactory = factory; }
    IFolderWindowFactory* folderWindowFactory() const { return m_folderFactory; }
    // Prompts that answer in place of the program's dialogs (tests); null
    // brings the dialogs back.
    void setPrompts(platform::IPrompts* prompts) { m_promptsOverride = prompts; }

    // Commands.
    void runCommand(int id);
    CommandState commandState(int id) const;
    CommandActions& commands() { return *m_commands; }
    // The menu bar shown now: its popups in order.
    QList<QMenu*> currentMenus() const;
    void refreshMenuStates(QMenu* menu);
    // The tool bar; nullptr when its images could not be made.
    TToolBar* toolBar() const { return m_toolBar; }
    // F1 on a highlighted item, and every help command.
    void openProgramHelp(int context, std::string_view window = {});
    void helpOnMenuItem(int id, QAction* item);

    RecentFileList& recentFiles() { return m_recent; }
    void rebuildRecentFiles();
    const settings::Preferences& preferences() const override { return m_preferences; }
    const settings::ProgramSettings& programSettings() const override { return m_settings; }
    const std::optional<std::filesystem::path>& workDirectory() const { return m_workDirectory; }
    // What Open Text File does with the file the dialog gave: opens it and
    // remembers its extension as the next dialog's pattern.
    bool openChosenTextFile(const std::filesystem::path& file);
    // The last context openProgramHelp() was asked for (-1: none).
    int lastHelpContext() const { return m_lastHelpContext; }
    // The program's help window, once help was asked for.
    HelpWindow* helpWindow() const { return m_help; }

    // IDocumentHost
    platform::IPrompts& prompts() override;
    bool openExternally(const QString& file) override;
    void documentRenamed(QzMDIChild* child) override;
    EditorServices& editorServices() override { return m_editorServices; }
    void placeNextBoxBelow(int lineTop, int lineBottom) override;
    void showContextMenu(std::string_view name, const QPoint& globalPos) override;
    void commandStatesChanged() override;
    void addChild(QzMDIChild* child) override;
    void setNewFolderDefaults(std::span<const unsigned char> bytes) override;
    void setNewFolderWordWrap(bool on) override;
    IPrintDialog* printDialog() override { return m_printDialog.get(); }
    void showProgramHelp(int context) override { openProgramHelp(context); }
    // Tests answer the print dialog themselves.
    void setPrintDialog(std::unique_ptr<IPrintDialog> dialog) { m_printDialog = std::move(dialog); }
    ZestMenuService* zestMenu() override { return m_zestMenu.get(); }
    void setTextImportOptions(const settings::TextImportOptions& options) override;
    void setTextExportOptions(const settings::TextExportOptions& options) override;
    jumps::JumpChain* jumpChain() override { return &m_jumpChain; }
    bool openOutsideTarget(const OutsideTarget& target) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // the ZestMenu (torganizerframe_zestmenu.cpp)
    void makeZestMenu();
    // construction and menus (torganizerframe.cpp)
    void childActivated(QMdiSubWindow* window);
    void showMenuBar(const QString& name);
    void listWindows(QMenu* menu);
    std::optional<CommandState> frameCommandState(int id) const;
    bool runFrameCommand(int id);
    void applyAlwaysOnTop(bool on);
    void tileHorizontally();
    void arrangeIcons();
    bool closeAll(ChildKind kind);
    // Asks every window that is still open, in turn, then closes them all;
    // false when one refused.
    bool askThenClose(const QList<QzMDIChild*>& children);
    void openTextFileDialog();
    void openFolderDialog();
    void newFolder();
    void saveAll();
    void showStatus(std::string_view text);
    // tool bar, status line and option dialogs (torganizerframe_bars.cpp)
    void createBars();
    void layOutBars();
    void refreshToolBar();
    std::optional<bool> menuItemState(int id) const;
    void showGeneralOptions();
    void showPrintingOptions();

    // start-up (torganizerframe_startup.cpp)
    bool prepareSettings(bool& firstStart);
    void abandonStartUp();
    void applyPreferences();
    void handleCommandLine(const QString& argument);
    void restoreDesktop();
    void welcomeNewVersion();

    // opening (torganizerframe_open.cpp)
    bool openFolder(const std::filesystem::path& file, const std::string& topic);
    // Open a document after the check of the command line: a file that does
    // not exist is reported as such instead of going anywhere.
    bool openExistingDocument(const DocumentRequest& request);
    bool openExternal(const QString& target, const QString& workingDirectory);
    QzMDIChild* findDocument(const std::filesystem::path& file, ChildKind kind) const;

    // jumps (torganizerframe_jumps.cpp)
    bool goBackEnabled() const;
    void goBack();

    // closing (torganizerframe_close.cpp)
    void collectDesktop();
    // The closing steps after the busy check; false when a document refused.
    // Without `ask`, no document is asked: their changes are in the recovery
    // copies, which then stay.
    bool closeInOrder(bool ask = true);
    void finishEndFromOutside();
    void closeModalWindows();
    // recovery (torganizerframe_recovery.cpp)
    void startRecovery();
    std::vector<IRecoverableDocument*> recoverableDocuments() const;
    IRecoverableDocument* openRecovered(const folder::RecoveryEntry& entry);
    bool savePreferences();
    void removeWorkDirectory();

    Options m_options;
    QMdiArea* m_mdi = nullptr;
    CommandActions* m_commands = nullptr;
    TToolBar* m_toolBar = nullptr;
    // The commands of the menu bar shown now, for the tool bar.
    MenuCommands m_menuCommands;
    std::unique_ptr<QtMessageSink> m_sink;
    platform::IMessageSink* m_previousSink = nullptr;
    std::unique_ptr<QtPrompts> m_prompts;
    // The printer chosen last stays for the rest of the run.
    std::unique_ptr<IPrintDialog> m_printDialog;
    std::unique_ptr<ZestMenuService> m_zestMenu;
    platform::IPrompts* m_promptsOverride = nullptr;
    DdeServer* m_dde = nullptr;
    IFolderWindowFactory* m_folderFactory = nullptr;
    settings::ProgramSettings m_settings;
    settings::Preferences m_preferences;
    RecentFileList m_recent;
    std::optional<std::filesystem::path> m_workDirectory;
    QString m_currentMenu;
    bool m_starting = false;
    bool m_started = false;
    bool m_closed = false;
    // Only preferences that were read are written back at exit: a start that
    // ends early must not replace the file with the defaults.
    bool m_preferencesLoaded = false;
    bool m_tryFix2 = false;
    bool m_noSwitchEditRightClick = false;
    bool m_noRestoreFolder = false;
    int m_lastHelpContext = -1;
    EditorServices m_editorServices;
    HelpWindow* m_help = nullptr;
    std::unique_ptr<RecoveryKeeper> m_recovery;
    bool m_endingFromOutside = false;
    jumps::JumpChain m_jumpChain;
};

} // namespace topicraft::app
