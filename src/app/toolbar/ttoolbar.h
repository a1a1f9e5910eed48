#pragma once
// TToolBar, the frame's two-row tool bar: draws the buttons of its layout
// with the program's own images, follows the mouse (status texts, the
// pressed look, capture) and posts the button's command to its owner. What
// stands where and what is enabled is the layout's business.

#include "app/toolbar/toolbarlayout.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::app {

class TToolBar : public QWidget {
    Q_OBJECT
public:
    // Where the bar's commands and texts go: the frame.
    struct Owner {
        std::function<void(int command)> command;
        std::function<void(std::string_view text)> status;
        // The current menu's item of a command, as the layout's refresh
        // wants it.
        ToolBarLayout::MenuItemState menuItem;
        // The current menu's text of a command ("" when it has none).
        std::function<std::string(int command)> menuText;
        // A modal operation runs: the bar shows no texts.
        std::function<bool()> busy;
    };

    // The bar, or nullptr when its images can not be made (the frame then
    // works without one).
    static TToolBar* create(Owner owner, QWidget* parent);

    const ToolBarLayout& layout() const { return m_layout; }
    // Sets the enabled states from the current menu and redraws what changed.
    void refresh();
    // The button the mouse holds down, or -1.
    int captured() const { return m_captured; }

    // The image strip's file of image `index`, in the program's resources.
    static QString imageResource(int index);
    // The program's own icon, drawn in the images' style, from the same
    // resources.
    static QIcon programIcon();
    // The tip shown when the mouse rests on the button at `pos`.
    static QString toolTipText(int pos);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TToolBar(Owner owner, std::vector<QPixmap> images, QWidget* parent);
    void updateButton(int pos);
    void showStatus(std::string_view text);
    // "Same as menu selection" with the held button's menu text.
    void showHeldText(int pos);
    void hover(int pos);

    Owner m_owner;
    ToolBarLayout m_layout;
    // The strip as drawn enabled and grayed, by image index.
    std::vector<QPixmap> m_images;
    std::vector<QPixmap> m_grayed;
    int m_captured = -1;
    // The button whose status text shows (each is announced once a visit).
    int m_hovered = -1;
};

} // namespace topicraft::app
