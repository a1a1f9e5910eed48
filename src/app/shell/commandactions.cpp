/*
 * Turns the command table into menus and shortcut actions, built at the first request for a name
 * and cached from then on. Choosing an item or pressing a shortcut ends in m_run with the command
 * id. Popups ask m_stateQuery for their states as they open, and the event filter on them passes
 * F1 to m_help. Accelerator tables are swapped by moving their actions in and out of the frame.
 */
#include "app/shell/commandactions.h"

#include "app/text/qtext.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace topicraft::app {

CommandActions::CommandActions(const CommandTable& table, QWidget* frame,
                               std::function<void(int)> run,
                               std::function<void(int, QMenu*, QAction*)> help)
    : QObject(frame), m_table(table), m_frame(frame), m_run(std::move(run)),
      m_help(std::move(help)) {}

QString CommandActions::actionText(std::string_view label) {
    QString text = qtext(CommandTable::labelText(label));
    const std::string_view accel = CommandTable::labelAccelerator(label);
    if (!accel.empty())
        text += QLatin1Char('\t') + qtext(accel);
    return text;
}

// Calls itself for nested popups, giving each the enclosing menu as its parent; eventFilter()
// relies on that parent chain to close the open menus.
QMenu* CommandActions::buildPopup(const CommandTable::MenuNode& node, QWidget* parent) {
    auto* menu = new QMenu(qtext(node.label), parent);
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Read when the popup opens, so a query set after the menus were built still takes effect.
        if (m_stateQuery)
            m_stateQuery(menu);
    });
    for (const auto& child : node.children) {
        switch (child.kind) {
        case CommandTable::MenuNode::Kind::Popup:
            menu->addMenu(buildPopup(child, menu));
            break;
        case CommandTable::MenuNode::Kind::Separator: {
            QAction* separator = menu->addSeparator();
            separator->setData(child.id);
            break;
        }
        case CommandTable::MenuNode::Kind::Command: {
            QAction* action = menu->addAction(actionText(child.label));
            action->setData(child.id);
            const int id = child.id;
            connect(action, &QAction::triggered, this, [this, id] { m_run(id); });
            // One id can stand in several menus, so this is a multi-hash and items() returns every
            // action of the id.
            m_items.insert(id, action);
            break;
        }
        }
    }
    return menu;
}

const QList<QMenu*>& CommandActions::menuBar(const QString& name) {
    auto it = m_bars.find(name);
    if (it != m_bars.end())
        return *it;
    QList<QMenu*> popups;
    for (const auto& node : m_table.menu(utf8(name)))
        popups.append(buildPopup(node, m_frame));
    // The reference returned points into the cache; do not keep it across a call that may insert
    // another menu bar.
    return *m_bars.insert(name, popups);
}

const QList<QAction*>& CommandActions::shortcuts(const QString& name) {
    auto it = m_shortcuts.find(name);
    if (it != m_shortcuts.end())
        return *it;
    QList<QAction*> actions;
    for (const auto& accel : m_table.accelerators(utf8(name))) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(qtext(accel.key), QKeySequence::PortableText));
        // A window shortcut works only while its action belongs to a widget, so the keys stay dead
        // until useAccelerators() adds them to the frame.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(accel.id);
        const int id = accel.id;
        connect(action, &QAction::triggered, this, [this, id] { m_run(id); });
        actions.append(action);
    }
    return *m_shortcuts.insert(name, actions);
}

void CommandActions::useAccelerators(const QString& name) {
    if (name == m_activeTable)
        return;
    // The old keys go before the new ones come: a key found in both tables would otherwise be
    // ambiguous to Qt and trigger neither action. The removed actions stay cached for the next
    // switch.
    if (!m_activeTable.isEmpty())
        for (QAction* action : shortcuts(m_activeTable))
            m_frame->removeAction(action);
    m_activeTable = name;
    m_frame->addActions(shortcuts(name));
}

bool CommandActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        auto* menu = qobject_cast<QMenu*>(watched);
        QAction* action = menu ? menu->activeAction() : nullptr;
        // Separators and items that open a submenu have no help of their own here; F1 on them
        // takes the normal path.
        if (action && !action->isSeparator() && !action->menu()) {
            const int id = action->data().toInt();
            // Every open popup of the chain closes before the help opens.
            for (QWidget* w = menu; w; w = w->parentWidget()) {
                if (auto* popup = qobject_cast<QMenu*>(w))
                    popup->close();
            }
            m_help(id, menu, action);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace topicraft::app
