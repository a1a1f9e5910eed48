#pragma once
// The widgets of the command table: a QMenu tree per menu bar, one QAction
// per menu item (its id in data()), and per accelerator table one shortcut
// action per key, added to the frame only while that table is in force.
// Commands reach the frame through one callback; F1 on a highlighted item
// goes to another.

#include "core/commands/commandtable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace topicraft::app {

class CommandActions : public QObject {
    Q_OBJECT
public:
    CommandActions(const CommandTable& table, QWidget* frame, std::function<void(int)> run,
                   std::function<void(int, QMenu*, QAction*)> help);

    // The popups of menu bar `name`, built on first use.
    const QList<QMenu*>& menuBar(const QString& name);
    // Puts table `name` in force, taking the previous one's keys away.
    void useAccelerators(const QString& name);
    const QString& acceleratorTable() const { return m_activeTable; }
    // The shortcut actions of a table (for tests and the tool bar).
    const QList<QAction*>& shortcuts(const QString& name);

    // Every item action of command `id`, in all menus built so far.
    QList<QAction*> items(int id) const { return m_items.values(id); }

    // Called before a popup opens, to set enabled and checked states.
    void setStateQuery(std::function<void(QMenu*)> query) { m_stateQuery = std::move(query); }

    // Menu text of a table label: the accelerator after a tab.
    static QString actionText(std::string_view label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* buildPopup(const CommandTable::MenuNode& node, QWidget* parent);

    const CommandTable& m_table;
    QWidget* m_frame;
    std::function<void(int)> m_run;
    std::function<void(int, QMenu*, QAction*)> m_help;
    std::function<void(QMenu*)> m_stateQuery;
    QHash<QString, QList<QMenu*>> m_bars;
    QHash<QString, QList<QAction*>> m_shortcuts;
    QMultiHash<int, QAction*> m_items;
    QString m_activeTable;
};

} // namespace topicraft::app
