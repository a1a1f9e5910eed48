#pragma once
// Every document window of the frame: folder windows directly, edit windows
// through QzMDIEditChild. A child names the menu bar and accelerator table it
// brings, answers for the commands it handles, and may refuse to close.

#include "app/editors/childkind.h"
#include "app/editors/commandstate.h"

#include <QMdiSubWindow>
#include <filesystem>
#include <optional>
#include <string_view>

namespace topicraft::app {

class IDocumentHost;

class QzMDIChild : public QMdiSubWindow {
    Q_OBJECT
public:
    QzMDIChild(ChildKind kind, IDocumentHost& host, QWidget* parent = nullptr);

    ChildKind kind() const { return m_kind; }
    // The frame's menu slot of this kind: 0 folder, 1 topic editor, 2 text editor.
    int menuSlot() const;
    std::string_view menuName() const;
    std::string_view acceleratorTable() const;

    // The document shown (empty for an untitled one).
    virtual std::filesystem::path documentPath() const { return {}; }
    // Asks to save changes; false keeps the window open.
    virtual bool canClose() = 0;
    // True when canClose() would have to ask: the window holds changes it
    // has not saved. A window that cannot tell says yes, so that a close
    // without questions never passes over its changes.
    virtual bool hasUnsavedChanges() const { return true; }
    // Closes after canClose() has said yes (the frame asks all first).
    void closeApproved();

    // The state of a command this window handles, nothing for the others.
    virtual std::optional<CommandState> commandState(int id) const;
    // Runs a command this window handles; false when it is not one of them.
    virtual bool runCommand(int id);

    // Set when the window is activated; the first click into its text only
    // clears it.
    bool freshlyActivated() const { return m_fresh; }
    void setFreshlyActivated(bool fresh) { m_fresh = fresh; }

protected:
    IDocumentHost& host() const { return m_host; }
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void releaseFrameKeys();

    ChildKind m_kind;
    IDocumentHost& m_host;
    bool m_approved = false;
    bool m_fresh = false;
};

} // namespace topicraft::app
