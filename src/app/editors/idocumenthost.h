#pragma once
// What a document window needs from the frame that holds it.

#include "core/platform/iprompts.h"

#include <QPoint>
#include <QString>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace topicraft::jumps {
class JumpChain;
}

namespace topicraft::settings {
class ProgramSettings;
struct Preferences;
struct TextExportOptions;
struct TextImportOptions;
} // namespace topicraft::settings

namespace topicraft::app {

class IPrintDialog;
class QzMDIChild;
class ZestMenuService;
struct EditorServices;

// What a jump outside the document that holds it leads to.
struct OutsideTarget {
    // UTF-8: a file (absolute, or relative to `baseDirectory`) or a mailto:
    // address, optionally followed by "::" and a topic name or OPENTXTWIN.
    std::string target;
    std::filesystem::path baseDirectory;
    // A folder's topic is selected in its list instead of opened.
    bool selectOnly = false;
    // Where the caret goes in the editor opened.
    std::optional<long> caret;
};

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    // File dialogs (and other prompts) of the program.
    virtual platform::IPrompts& prompts() = 0;
    // Opens `file` with its own application as a jump does, reporting a
    // failure; true when it was started.
    virtual bool openExternally(const QString& file) = 0;
    // The child now shows another document (Save As).
    virtual void documentRenamed(QzMDIChild* child) = 0;
    // The search record and defaults every edit window shares.
    virtual EditorServices& editorServices() = 0;
    // The global options (long date format) and the INI flags
    // (InsertTimeOnly, TryFix2).
    virtual const settings::Preferences& preferences() const = 0;
    virtual const settings::ProgramSettings& programSettings() const = 0;
    // The next message box opens clear of the screen line from `lineTop` to
    // `lineBottom` (below it, or above when it does not fit below).
    virtual void placeNextBoxBelow(int /*lineTop*/, int /*lineBottom*/) {}
    // Shows the context menu `name` of the program's menus at `globalPos`;
    // its items run as the frame's commands do.
    virtual void showContextMenu(std::string_view /*name*/, const QPoint& /*globalPos*/) {}
    // The states of the child's commands changed (tool bar buttons follow).
    virtual void commandStatesChanged() {}
    // The leading header bytes that new folders start with (kept in the
    // preference file), wholly or only their word wrap word.
    virtual void setNewFolderDefaults(std::span<const unsigned char> /*bytes*/) {}
    virtual void setNewFolderWordWrap(bool /*on*/) {}
    // The print dialog of the program run (it remembers the printer); none
    // where nothing can be printed.
    virtual IPrintDialog* printDialog() { return nullptr; }
    // The program's ZestMenu; none where editors have no ZestMenu.
    virtual ZestMenuService* zestMenu() { return nullptr; }
    // The text import and export options every folder starts from (read
    // through preferences()), as the user last confirmed them.
    virtual void setTextImportOptions(const settings::TextImportOptions& /*options*/) {}
    virtual void setTextExportOptions(const settings::TextExportOptions& /*options*/) {}
    // The program's help at `context` (a dialog's Help button).
    virtual void showProgramHelp(int /*context*/) {}
    // False (after the message) when no further window may open.
    virtual bool windowLimitAllows() const = 0;
    // Puts a new window into the frame's area and activates it: where the
    // frame places windows that their opener did not place, maximized when
    // the active window is.
    virtual void addChild(QzMDIChild* child) = 0;
    // The program's jump chain; null where jumps are not recorded.
    virtual jumps::JumpChain* jumpChain() { return nullptr; }
    // Opens what a jump leads to; false (after the message) when nothing opened.
    virtual bool openOutsideTarget(const OutsideTarget& /*target*/) { return false; }
};

} // namespace topicraft::app
