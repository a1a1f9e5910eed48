#pragma once
// The ZestMenu on screen: a popup whose top menu stands in columns as the
// menu file breaks them (Qt's menus make columns only when a menu is taller
// than the screen), with the user's submenus, the management submenu and,
// in editors, the editing submenu. Each column is a QMenu of its own inside
// one popup frame. A column break inside a submenu shows as a separator.

#include "core/zestmenu/zestmenutree.h"

#include <QFrame>
#include <QList>
#include <functional>

class QEventLoop;
class QMenu;

namespace topicraft::app {

class ZestMenuPopup : public QFrame {
    Q_OBJECT
public:
    using Enabled = std::function<bool(int id)>;

    ZestMenuPopup(const zestmenu::ZestMenuTree& tree, Enabled enabled, QWidget* parent = nullptr);

    // Shows the popup at `global` (kept on the screen) and returns the
    // command chosen, 0 when it was closed without one.
    int exec(const QPoint& global);
    // Chooses `id` as a click on its item would (tests, keyboard).
    void choose(int id);

    const QList<QMenu*>& columns() const { return m_columns; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QMenu* newColumn();
    void addEntry(QMenu* menu, const zestmenu::ZestMenuEntry& entry);
    void addCommands(QMenu* menu, std::string_view resource);
    void addAction(QMenu* menu, int id, const QString& label);

    Enabled m_enabled;
    QList<QMenu*> m_columns;
    int m_chosen = 0;
    QEventLoop* m_loop = nullptr;
};

} // namespace topicraft::app
