#pragma once
// What a topic editor needs from the folder window that owns its topic: the
// folder itself, its table of open editors, and the folder commands that an
// editor hands on. The folder window implements it; tests use a small fake.

#include "core/folder/itopiceditor.h"
#include "core/folder/nameregistry.h"

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::helpgen {
class SmartBuildState;
}

namespace topicraft::app {

class IEditorJumps;

class ITopicEditorOwner {
public:
    virtual ~ITopicEditorOwner() = default;

    virtual folder::Folder& folder() = 0;
    // The open topic editors by working copy name; the folder reaches its
    // editors through the same table.
    virtual folder::NameRegistry<folder::ITopicEditor>& topicEditors() = 0;

    // Runs one of the folder window's own commands. For the commands that act
    // on the editor's topic the editor has made its row the only selected one.
    virtual void runFolderCommand(int id) = 0;
    // Whether that command is enabled in the folder window now.
    virtual bool folderCommandEnabled(int /*id*/) const { return true; }
    // Brings the folder window to the front (restoring it when minimized).
    virtual void activateFolderWindow() = 0;

    // The topic's row shows another icon (open, closed, placed).
    virtual void topicRowChanged(const folder::QzAssociation& /*topic*/) {}
    // The editor of a special topic has closed: tables built from special
    // topics are to be made again.
    virtual void specialTopicClosed(const folder::QzAssociation& /*topic*/) {}
    // What the next smart build may reuse; null when the folder keeps nothing.
    virtual helpgen::SmartBuildState* smartBuild() { return nullptr; }
    // A Find Next in an editor continues the folder's own search instead.
    virtual bool folderSearchRunning() const { return false; }
    // The editors' live jump statements; null: drops and double-clicks on
    // statements do what a plain text control does.
    virtual IEditorJumps* editorJumps() { return nullptr; }
};

} // namespace topicraft::app
