/*
 * Maps a menu item to a help context number. Recent files and numbered items share one page per
 * group; other commands get their id added to a base chosen by the active window. The tests run
 * from special to general, so their order matters.
 */
#include "app/shell/helpcontext.h"

#include "resources/commandids.h"

#include <algorithm>
#include <cctype>

namespace topicraft::app {

namespace {

constexpr int kFrameBase = 5000;
constexpr int kEditBase = 6000;
constexpr int kTextEditorBase = 7000;

// Commands whose editor meaning has its own help page.
constexpr int kEditorPages[] = {
    cmd::AddTopic,
    cmd::DeleteTopic,
    cmd::Print,
    cmd::CloseFolder,
    cmd::WordWrap,
    135,
    cmd::WordCount,
    147,
    148,
    cmd::CreateHelp,
    172,
    cmd::Copy,
    cmd::Paste,
    cmd::Find,
    cmd::Replace,
    cmd::FindNext,
};

} // namespace

int HelpContext::forMenuItem(int commandId, std::string_view label, ChildKind active) {
    if (commandId >= cmd::RecentFile1 && commandId <= cmd::RecentFile8)
        return kRecentFiles;
    // Catches labels such as "&1 ...", whatever their command id.
    if (label.size() >= 2 && label[0] == '&' && std::isdigit(static_cast<unsigned char>(label[1])))
        return kNumberedItem;
    const bool editor = active == ChildKind::TopicEditor || active == ChildKind::TextEditor;
    // Saving is the one case that tells the two editors apart: 6000 plus the id for a topic
    // editor, 7000 for a text editor, 5000 elsewhere.
    if (commandId == cmd::SaveFile || commandId == cmd::SaveFileAs) {
        if (active == ChildKind::TopicEditor)
            return kEditBase + commandId;
        if (active == ChildKind::TextEditor)
            return kTextEditorBase + commandId;
        return kFrameBase + commandId;
    }
    // Either editor uses the 6000 range, for listed commands only: 135 gives 6135 with an editor
    // active and 5135 otherwise.
    if (editor && std::ranges::find(kEditorPages, commandId) != std::end(kEditorPages))
        return kEditBase + commandId;
    return kFrameBase + commandId;
}

} // namespace topicraft::app
