// The program's one ZestMenu: the frame gives it the folder windows, the
// help, the text viewer and the prompts it needs.
#include "app/help/programdata.h"
#include "app/shell/ifolderwindowfactory.h"
#include "app/shell/qtprompts.h"
#include "app/shell/textviewerdialog.h"
#include "app/shell/torganizerframe.h"
#include "app/zestmenu/zestmenuservice.h"

namespace topicraft::app {

void TOrganizerFrame::makeZestMenu() {
    ZestMenuService::Hooks hooks;
    // The hooks below capture the frame by pointer, so the service must not call them once the
    // frame is gone.
    hooks.openForEditing = [this](const std::filesystem::path& file) {
        return findDocument(file, ChildKind::FolderWindow) != nullptr;
    };
    hooks.openForCorrection = [this](const std::filesystem::path& file, int storedIndex) {
        // A negative index asks for the folder alone, so the hook ends once it is open; it also
        // ends when opening fails or there is no factory to select a topic.
        if (!openFolder(file, {}) || storedIndex < 0 || !m_folderFactory)
            return;
        // openFolder's result serves just as a success test; the window itself is looked up by
        // path.
        if (QzMDIChild* window = findDocument(file, ChildKind::FolderWindow))
            m_folderFactory->selectStoredTopic(window, storedIndex);
    };
    hooks.showHelp = [this](int context) { openProgramHelp(context); };
    hooks.showText = [this](QWidget* owner, std::string_view caption, std::string_view text) {
        TextViewerDialog::view(owner ? owner : this, caption, {}, text);
    };
    // The service gets a plain pointer; m_prompts keeps ownership and has to outlive its use.
    hooks.prompts = m_prompts.get();
    m_zestMenu = std::make_unique<ZestMenuService>(
        m_settings,
        std::vector<std::filesystem::path>{m_settings.directory() /
                                               ProgramData::kDefaultZestMenuName,
                                           ProgramData::defaultZestMenu()},
        std::move(hooks));
}

} // namespace topicraft::app
