#pragma once
// The program's ZestMenu as editors meet it: shown at a point for an editor
// (Alt+M or a right click), its item pasted into that editor's text with the
// placeholders filled in, its management commands run, and shown again after
// a switch of files. The frame owns the one service and hands in what only
// it can do (its folder windows, its help, its text viewer, its prompts).

#include "core/zestmenu/izestmenuhost.h"
#include "core/zestmenu/zestmenu.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace topicraft::editing {
class EditText;
}
namespace topicraft::platform {
class IPrompts;
}

namespace topicraft::app {

class ZestMenuService : public zestmenu::IZestMenuHost {
public:
    struct Hooks {
        std::function<bool(const std::filesystem::path&)> openForEditing;
        std::function<void(const std::filesystem::path&, int)> openForCorrection;
        std::function<void(int)> showHelp;
        // The text viewer: caption and text UTF-8.
        std::function<void(QWidget*, std::string_view, std::string_view)> showText;
        platform::IPrompts* prompts = nullptr;
    };
    // The editor the menu is shown for.
    struct Target {
        QPointer<QWidget> owner;
        editing::EditText* text = nullptr;
        std::function<bool(int)> enabled; // the editor's command states
        std::function<void(int)> run;     // the editor's own commands
    };

    ZestMenuService(const settings::ProgramSettings& settings,
                    std::vector<std::filesystem::path> defaultFiles, Hooks hooks);
    ~ZestMenuService() override;

    void show(const Target& target, const QPoint& global);
    // Runs a command chosen in the menu for `target`.
    void run(const Target& target, int id);
    // Item command `id` into the target's text.
    void paste(const Target& target, int id);

    zestmenu::ZestMenu& menu() { return *m_menu; }
    // Whether a right click (with Shift or not) asks for the ZestMenu.
    bool rightClickShows(bool shift) const { return shift == m_noSwitchRightClick; }

    // IZestMenuHost
    bool openForEditing(const std::filesystem::path& file) const override;
    void openForCorrection(const std::filesystem::path& file, int storedIndex) override;
    std::optional<std::filesystem::path>
    chooseFile(const std::filesystem::path& startDirectory) override;
    void showHelp(int context) override;
    void showMessage(std::string_view caption, std::string_view text) override;

private:
    Hooks m_hooks;
    std::unique_ptr<zestmenu::ZestMenu> m_menu;
    bool m_noSwitchRightClick = false;
    QPoint m_lastPoint;
    QPointer<QWidget> m_messageOwner;
};

} // namespace topicraft::app
