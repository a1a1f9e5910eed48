/*
 * Builds a popup frame from a ZestMenu tree and runs it until a command is picked or the popup
 * goes away. The constructor walks the tree once and turns its entries into actions of QMenu
 * columns standing side by side; an action that stands for a command ends in choose(). choose()
 * stores the id and hides the frame, hideEvent() ends the local event loop, and exec() returns the
 * stored id.
 */
#include "app/zestmenu/zestmenupopup.h"

#include "app/text/qtext.h"
#include "core/commands/commandtable.h"

#include <QAction>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>

namespace topicraft::app {

namespace {

// "Label\bCtrl+Z" as Qt shows it: the accelerator after a tab.
QString menuLabel(std::string_view label) {
    QString text = qtext(CommandTable::labelText(label));
    const std::string_view key = CommandTable::labelAccelerator(label);
    if (!key.empty())
        text += QLatin1Char('\t') + qtext(key);
    return text;
}

} // namespace

ZestMenuPopup::ZestMenuPopup(const zestmenu::ZestMenuTree& tree, Enabled enabled, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_enabled(std::move(enabled)) {
    // exec() still reads m_chosen after the popup has closed, so closing must not delete the
    // object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QMenu* column = newColumn();
    for (const zestmenu::ZestMenuEntry& entry : tree.top) {
        // The entry that carries the break goes into the new column itself: entries A, B (break),
        // C give one column with A and one with B and C.
        if (entry.columnBreak)
            column = newColumn();
        addEntry(column, entry);
    }
    for (QMenu* c : m_columns)
        row->addWidget(c);
}

QMenu* ZestMenuPopup::newColumn() {
    auto* menu = new QMenu(this);
    // A menu as a plain child widget: it draws and tracks like a menu but
    // lives inside this popup.
    menu->setWindowFlags(Qt::Widget);
    m_columns.append(menu);
    return menu;
}

void ZestMenuPopup::addAction(QMenu* menu, int id, const QString& label) {
    QAction* action = menu->addAction(label);
    action->setData(id);
    // Without a callback every command is enabled. The state is asked once, while the menu is
    // built, and does not follow later changes.
    action->setEnabled(!m_enabled || m_enabled(id));
    connect(action, &QAction::triggered, this, [this, id] { choose(id); });
}

void ZestMenuPopup::addCommands(QMenu* menu, std::string_view resource) {
    // The resource is one popup; its items go into `menu`.
    const std::vector<CommandTable::MenuNode>& nodes = CommandTable::program().menu(resource);
    // A std::function because the lambda calls itself for nested popups. It captures itself by
    // reference, which holds since it is only called before this method returns.
    std::function<void(QMenu*, const std::vector<CommandTable::MenuNode>&)> fill =
        [&](QMenu* into, const std::vector<CommandTable::MenuNode>& items) {
            for (const CommandTable::MenuNode& n : items) {
                switch (n.kind) {
                case CommandTable::MenuNode::Kind::Separator:
                    into->addSeparator();
                    break;
                case CommandTable::MenuNode::Kind::Popup:
                    fill(into->addMenu(menuLabel(n.label)), n.children);
                    break;
                case CommandTable::MenuNode::Kind::Command:
                    addAction(into, n.id, menuLabel(n.label));
                    break;
                }
            }
        };
    if (!nodes.empty())
        fill(menu, nodes.front().children);
}

void ZestMenuPopup::addEntry(QMenu* menu, const zestmenu::ZestMenuEntry& entry) {
    using Kind = zestmenu::ZestMenuEntry::Kind;
    switch (entry.kind) {
    case Kind::Separator:
        menu->addSeparator();
        break;
    // The item's index is shifted by kFirstItemCommand, which keeps item ids above the management
    // commands that the service tells apart by range.
    case Kind::Item:
        // An item's text is the author's: "&" marks its key as in any menu.
        addAction(menu, zestmenu::kFirstItemCommand + entry.item, qtext(entry.text));
        break;
    case Kind::Popup: {
        QMenu* sub = menu->addMenu(qtext(entry.text));
        for (const zestmenu::ZestMenuEntry& child : entry.children) {
            if (child.columnBreak)
                sub->addSeparator();
            addEntry(sub, child);
        }
        break;
    }
    case Kind::Management:
        addCommands(menu->addMenu(qtext(entry.text)), "TOOLPOPUP");
        break;
    case Kind::Editor:
        addCommands(menu->addMenu(qtext(entry.text)), "TOOLEDPOPUP");
        break;
    }
}

void ZestMenuPopup::choose(int id) {
    // Stored before hide(), because hiding ends the loop in exec(), which then returns this value.
    m_chosen = id;
    hide();
}

void ZestMenuPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (m_loop)
        m_loop->quit();
}

int ZestMenuPopup::exec(const QPoint& global) {
    m_chosen = 0;
    // The size must be settled first, since the clamping below reads width() and height().
    adjustSize();
    QPoint at = global;
    if (const QScreen* screen = QGuiApplication::screenAt(global)) {
        const QRect room = screen->availableGeometry();
        // With room from 0 to 1919 and a width of 300, a click at 1900 moves to 1619. The std::max
        // keeps the upper bound from falling below the lower one when the popup is wider than the
        // room, a case std::clamp does not allow.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
    if (!m_columns.isEmpty())
        m_columns.front()->setFocus();
    QEventLoop loop;
    m_loop = &loop;
    // If the popup is already hidden, its hideEvent() has passed and nothing would quit the loop,
    // so it is not entered.
    if (isVisible())
        loop.exec();
    m_loop = nullptr;
    return m_chosen;
}

} // namespace topicraft::app
