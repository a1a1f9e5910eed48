#include "app/editors/qzmdichild.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>

namespace topicraft::app {

QzMDIChild::QzMDIChild(ChildKind kind, IDocumentHost& host, QWidget* parent)
    : QMdiSubWindow(parent), m_kind(kind), m_host(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QApplication::windowIcon());
    releaseFrameKeys();
}

void QzMDIChild::releaseFrameKeys() {
    // The window menu's keys (Close takes Ctrl+W here) would compete with
    // the frame's accelerator tables, and Qt then runs neither. The tables
    // decide; Close keeps the key that no table uses.
    QMenu* menu = systemMenu();
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
}

int QzMDIChild::menuSlot() const {
    switch (m_kind) {
    case ChildKind::FolderWindow:
        return 0;
    case ChildKind::TopicEditor:
        return 1;
    case ChildKind::TextEditor:
        return 2;
    case ChildKind::None:
        break;
    }
    return -1;
}

std::string_view QzMDIChild::menuName() const {
    switch (m_kind) {
    case ChildKind::FolderWindow:
        return "ORGDIRMENU";
    case ChildKind::TopicEditor:
        return "ORGEDITMENU";
    case ChildKind::TextEditor:
        return "TEXTVIEWMENU";
    case ChildKind::None:
        break;
    }
    return "FRAMEMENU";
}

std::string_view QzMDIChild::acceleratorTable() const {
    // Folder windows have no table of their own: the frame's stays in force.
    return m_kind == ChildKind::FolderWindow ? std::string_view("FRAMEMENU") : menuName();
}

void QzMDIChild::closeApproved() {
    m_approved = true;
    close();
}

std::optional<CommandState> QzMDIChild::commandState(int) const {
    return std::nullopt;
}

bool QzMDIChild::runCommand(int) {
    return false;
}

void QzMDIChild::closeEvent(QCloseEvent* event) {
    if (!m_approved && !canClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void QzMDIChild::resizeEvent(QResizeEvent* event) {
    m_fresh = false;
    QMdiSubWindow::resizeEvent(event);
}

} // namespace topicraft::app
