/*
 * Takes one use of the ZestMenu from the request to its effect on the editor. show() prepares the
 * tree, runs a popup and passes the chosen id to run(), which offers it to the menu object and
 * then shows the menu again, pastes an item or hands the id to the editor. The service is also the
 * host that the menu object calls back; those calls go on to the hooks, and an unset hook makes
 * them do nothing or report failure.
 */
#include "app/zestmenu/zestmenuservice.h"

#include "app/text/qtext.h"
#include "app/zestmenu/zestmenupopup.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/editing/edittext.h"
#include "core/platform/iprompts.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"
#include "core/zestmenu/zestmenufile.h"
#include "core/zestmenu/zestmenupaste.h"

namespace topicraft::app {

// m_hooks is declared before m_menu, so the hooks are in place when the menu object receives *this
// as its host.
ZestMenuService::ZestMenuService(const settings::ProgramSettings& settings,
                                 std::vector<std::filesystem::path> defaultFiles, Hooks hooks)
    : m_hooks(std::move(hooks)),
      m_menu(std::make_unique<zestmenu::ZestMenu>(settings, std::move(defaultFiles), *this)),
      m_noSwitchRightClick(settings.readFlag(settings::kNoSwitchEditRightClick)) {}

ZestMenuService::~ZestMenuService() = default;

void ZestMenuService::show(const Target& target, const QPoint& global) {
    // Kept for ShowAgain, where run() has no point of its own to pass.
    m_lastPoint = global;
    const zestmenu::ZestMenuTree* tree = m_menu->prepare();
    if (!tree)
        return;
    // The popup is made from the tree each time: a rebuild after it closes
    // must not leave it pointing into a menu that is gone.
    int chosen = 0;
    {
        // Ids outside the management range ask the target; a target without a callback leaves them
        // all enabled.
        const auto enabled = [&target](int id) {
            // The management commands are the menu's own, never the editor's.
            if (id >= zestmenu::kSwitchFileCommand && id < zestmenu::kFirstItemCommand)
                return true;
            return !target.enabled || target.enabled(id);
        };
        ZestMenuPopup popup(*tree, enabled, target.owner);
        chosen = popup.exec(global);
    }
    if (chosen)
        run(target, chosen);
}

void ZestMenuService::run(const Target& target, int id) {
    // showMessage() takes its parent widget from here, so it is set before command() can call
    // back.
    m_messageOwner = target.owner;
    switch (m_menu->command(id)) {
    case zestmenu::ZestMenu::Outcome::ShowAgain:
        show(target, m_lastPoint);
        return;
    case zestmenu::ZestMenu::Outcome::Done:
        // Management commands can end in Done too; only an id with item content is pasted.
        if (m_menu->itemContent(id))
            paste(target, id);
        return;
    case zestmenu::ZestMenu::Outcome::NotMine:
        if (target.run)
            target.run(id);
        return;
    }
}

void ZestMenuService::paste(const Target& target, int id) {
    const std::string* content = m_menu->itemContent(id);
    if (!content || !target.text)
        return;
    // A message item is shown in the text viewer and leaves the editor's text untouched.
    if (const std::optional<std::string> message = zestmenu::zestMessage(*content)) {
        showMessage(m_menu->itemText(id), ansi::toUtf8(*message));
        return;
    }
    editing::ITextBuffer& buffer = target.text->buffer();
    const std::size_t start = buffer.selectionStart();
    const std::string whole = buffer.text();
    // substr() throws when its start lies past the end, hence the std::min. A selection from 4 to
    // 9 gives the five characters from offset 4.
    const std::string selected =
        whole.substr(std::min(start, whole.size()), buffer.selectionEnd() - start);
    const zestmenu::ZestPaste paste = zestmenu::buildZestPaste(*content, selected);
    // The limit applies to the finished text, with the selection worked in, and is checked before
    // the buffer changes.
    if (paste.text.size() > zestmenu::kMaxContent) {
        messages().error(msg::ZestMenuTooMuchData);
        return;
    }
    if (!target.text->insert(paste.text))
        return;
    // The caret is an offset into the pasted text: a paste at 10 with caret 3 leaves an empty
    // selection at 13.
    if (paste.caret)
        target.text->select(start + *paste.caret, start + *paste.caret);
}

bool ZestMenuService::openForEditing(const std::filesystem::path& file) const {
    return m_hooks.openForEditing && m_hooks.openForEditing(file);
}

void ZestMenuService::openForCorrection(const std::filesystem::path& file, int storedIndex) {
    if (m_hooks.openForCorrection)
        m_hooks.openForCorrection(file, storedIndex);
}

std::optional<std::filesystem::path>
ZestMenuService::chooseFile(const std::filesystem::path& startDirectory) {
    if (!m_hooks.prompts)
        return std::nullopt;
    platform::OpenFileRequest request;
    request.title = StringTable::text(msg::OpenFolderTitle);
    request.filters = {{"ZestMenu Files (QXM*.QXN)", "QXM*.QXN"}};
    request.initial = startDirectory;
    return m_hooks.prompts->openFileName(request);
}

void ZestMenuService::showHelp(int context) {
    if (m_hooks.showHelp)
        m_hooks.showHelp(context);
}

void ZestMenuService::showMessage(std::string_view caption, std::string_view text) {
    // The owner is a QPointer, so a widget destroyed in the meantime reaches the hook as null.
    if (m_hooks.showText)
        m_hooks.showText(m_messageOwner, caption, text);
}

} // namespace topicraft::app
