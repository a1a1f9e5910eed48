/*
 * Draws the tool bar and turns mouse events into commands, leaving geometry and button states to
 * its ToolBarLayout. create renders the images first and yields a bar only if all succeed. A press
 * refreshes the enabled states and captures a button; moves toggle its pressed look as the mouse
 * crosses its edge; the release ends the capture and, over the same enabled button, posts the
 * command to the owner through the event loop. Without a capture, moves go to hover, which tracks
 * one button and shows its status text. The owner's callbacks are optional: each is tested before
 * it is called.
 */
#include "app/toolbar/ttoolbar.h"

#include "app/text/qtext.h"
#include "app/toolbar/menucommands.h"
#include "core/base/messageservice.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolTip>
#include <array>

// Outside the namespace: the resource's initializer is a global function.
static void initImages() {
    Q_INIT_RESOURCE(icons);
}

namespace topicraft::app {

namespace {

constexpr int kImageSize = 16;
// A status line holds at most this many bytes of text.
constexpr size_t kMaxStatusText = 511;

// The order is the image index used in the layout's table: entry 6, newfolder, is what button(6,
// cmd::NewFolder) draws.
constexpr std::array<const char*, ToolBarLayout::kImageCount> kImageNames = {
    "addtopic",   "openfolder",    "savefolder",     "cut",          "copy",
    "paste",      "newfolder",     "saveall",        "importtopics", "exporttext",
    "viewer",     "createhelp",    "find",           "findnext",     "folderoptions",
    "savefile",   "exit",          "newtextfile",    "opentextfile", "replace",
    "print",      "importfiles",   "desktopoptions", "closefolder",  "spelling",
    "nexttopic",  "previoustopic", "goback",         "topiclist",    "locatehelptopic",
    "locateself", "selecttopics",  "closetopics",    "parentfolder",
};

// A file that is no valid SVG gives a null pixmap, which create takes as failure.
QPixmap renderImage(const QString& file, qreal ratio) {
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return {};
    // At ratio 1.5 the image has 24 device pixels a side and still draws as 16 logical ones.
    const int side = qRound(kImageSize * ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

// Gray, lighter and fainter: the look of a command that is not available.
QPixmap grayed(const QPixmap& pixmap) {
    // Unlike a premultiplied format, this one lets color and alpha be changed independently.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Black becomes 128 and white stays 255; full opacity drops from 255 to 170.
            const int gray = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(gray, gray, gray, qAlpha(line[x]) * 2 / 3);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

// at throws std::out_of_range for an index outside the table.
QString TToolBar::imageResource(int index) {
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kImageNames.at(index)));
}

QIcon TToolBar::programIcon() {
    // The icon may be wanted before a bar is created, so the resources are registered here too.
    initImages();
    // Drawn at each size the desktop asks for, so that it stays sharp.
    return QIcon(QStringLiteral(":/icons/topicraft.svg"));
}

TToolBar* TToolBar::create(Owner owner, QWidget* parent) {
    initImages();
    // The images are rendered once, at the ratio the parent has at this moment.
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    std::vector<QPixmap> images;
    for (int i = 0; i < ToolBarLayout::kImageCount; ++i) {
        QPixmap image = renderImage(imageResource(i), ratio);
        if (image.isNull())
            return nullptr;
        images.push_back(std::move(image));
    }
    // The parent owns the bar; with a null parent the caller does.
    return new TToolBar(std::move(owner), std::move(images), parent);
}

TToolBar::TToolBar(Owner owner, std::vector<QPixmap> images, QWidget* parent)
    : QWidget(parent), m_owner(std::move(owner)), m_images(std::move(images)) {
    setObjectName(QStringLiteral("TToolBar"));
    for (const QPixmap& image : m_images)
        m_grayed.push_back(grayed(image));
    // Without tracking, Qt sends moves just while a mouse button is held, and hover would not
    // work.
    setMouseTracking(true);
    setFixedHeight(ToolBarLayout::kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TToolBar::sizeHint() const {
    return {parentWidget() ? parentWidget()->width() : 0, ToolBarLayout::kHeight};
}

QSize TToolBar::minimumSizeHint() const {
    return {0, ToolBarLayout::kHeight};
}

void TToolBar::refresh() {
    // One change repaints the whole bar, as the layout does not tell which button changed.
    if (m_owner.menuItem && m_layout.refresh(m_owner.menuItem))
        update();
}

// Positions without a visible button, such as the -1 that hover may pass, are ignored.
void TToolBar::updateButton(int pos) {
    if (auto r = m_layout.buttonRect(pos))
        update(r->x, r->y, r->width, r->height);
}

void TToolBar::showStatus(std::string_view text) {
    if (m_owner.status)
        m_owner.status(text.substr(0, kMaxStatusText));
}

void TToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int pos = 0; pos < m_layout.count(); ++pos) {
        const auto r = m_layout.buttonRect(pos);
        if (!r)
            continue;
        const bool enabled = m_layout.hasState(pos, ToolBarLayout::kEnabled);
        const bool down = m_layout.hasState(pos, ToolBarLayout::kPressed) ||
                          m_layout.hasState(pos, ToolBarLayout::kChecked);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = QRect(r->x, r->y, r->width, r->height);
        option.state = QStyle::State_None;
        if (enabled)
            option.state |= QStyle::State_Enabled;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        if (enabled && pos == m_hovered && m_captured < 0)
            option.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

        const int index = m_layout.buttons()[static_cast<size_t>(pos)].imageOrWidth;
        // An image index past the strip leaves the button's panel without a picture.
        if (index >= static_cast<int>(m_images.size()))
            continue;
        const QPixmap& image =
            enabled ? m_images[static_cast<size_t>(index)] : m_grayed[static_cast<size_t>(index)];
        // The image sits 4 pixels in and 3 down within its button, and one more each way when the
        // button is down.
        const int shift = down ? 1 : 0;
        painter.drawPixmap(r->x + (r->width - kImageSize) / 2 + shift,
                           r->y + (r->height - kImageSize) / 2 + shift, image);
    }
    // The bar ends in a line above the windows' area.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TToolBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The menu may have changed since the last refresh, and the enabled test below needs current
    // states.
    refresh();
    const QPoint p = event->position().toPoint();
    const int pos = m_layout.hitTest(p.x(), p.y());
    if (pos < 0 || !m_layout.hasState(pos, ToolBarLayout::kEnabled))
        return;
    m_captured = pos;
    // The grab brings moves and the release here even when the mouse leaves the bar;
    // mouseReleaseEvent gives it back.
    grabMouse();
    m_layout.setState(pos, ToolBarLayout::kPressed, true);
    updateButton(pos);
    showHeldText(pos);
}

void TToolBar::showHeldText(int pos) {
    const int command = m_layout.buttons()[static_cast<size_t>(pos)].command;
    const std::string label = m_owner.menuText ? m_owner.menuText(command) : std::string();
    showStatus(
        MessageService::formatFromTable(msg::SameAsMenu, MenuCommands::withoutAccessKeys(label)));
}

void TToolBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int pos = m_layout.hitTest(p.x(), p.y());
    if (m_captured >= 0) {
        const bool inside = pos == m_captured;
        // The pressed bit already matches, so there is nothing to redraw and no text to send
        // again.
        if (inside == m_layout.hasState(m_captured, ToolBarLayout::kPressed))
            return;
        m_layout.setState(m_captured, ToolBarLayout::kPressed, inside);
        updateButton(m_captured);
        if (inside)
            showHeldText(m_captured);
        else
            showStatus({});
        return;
    }
    hover(pos);
}

void TToolBar::hover(int pos) {
    if (m_owner.busy && m_owner.busy()) {
        if (m_hovered >= 0)
            showStatus({});
        // Forgetting the button lets its text show again on the first move after the operation.
        m_hovered = -1;
        return;
    }
    if (pos == m_hovered)
        return;
    const int previous = m_hovered;
    m_hovered = pos;
    updateButton(previous);
    updateButton(pos);
    if (pos >= 0)
        showStatus(StringTable::text(ToolBarLayout::kStatusTextBase + pos));
    else
        showStatus({});
}

void TToolBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_captured < 0)
        return;
    // The capture ends before the checks below, so an early return can't leave the mouse grabbed
    // or the button drawn pressed.
    const int pos = m_captured;
    m_captured = -1;
    releaseMouse();
    const QPoint p = event->position().toPoint();
    const bool over = m_layout.hitTest(p.x(), p.y()) == pos;
    m_layout.setState(pos, ToolBarLayout::kPressed, false);
    updateButton(pos);
    // Releasing elsewhere cancels the click. The enabled bit is checked again because a refresh
    // may have changed it during the hold.
    if (!over || !m_layout.hasState(pos, ToolBarLayout::kEnabled))
        return;
    const ToolButton& b = m_layout.buttons()[static_cast<size_t>(pos)];
    if (b.style & ToolBarLayout::kCheck) {
        if (b.style & ToolBarLayout::kGroup) {
            // A group is the run of group buttons around this one: one is down.
            for (int i = pos - 1; i >= 0 && (m_layout.buttons()[static_cast<size_t>(i)].style &
                                             ToolBarLayout::kGroup);
                 --i)
                m_layout.setState(i, ToolBarLayout::kChecked, false);
            // Both loops stop at the first entry without the group style, which a plain separator
            // also lacks.
            for (int i = pos + 1;
                 i < m_layout.count() &&
                 (m_layout.buttons()[static_cast<size_t>(i)].style & ToolBarLayout::kGroup);
                 ++i)
                m_layout.setState(i, ToolBarLayout::kChecked, false);
            // Clicking the button that is already down leaves it down, so the group keeps one.
            m_layout.setState(pos, ToolBarLayout::kChecked, true);
        } else {
            m_layout.setState(pos, ToolBarLayout::kChecked,
                              !m_layout.hasState(pos, ToolBarLayout::kChecked));
        }
        update();
    }
    if (QWidget* frame = window(); !frame->isActiveWindow())
        frame->activateWindow();
    // Copied so that the posted call does not depend on the table entry. The bar is the timer's
    // context object, so the call is dropped if the bar is destroyed first.
    const int command = b.command;
    // Posted: the command may open a dialog, which must not run inside the
    // mouse event that is still being delivered.
    QTimer::singleShot(0, this, [this, command] {
        if (m_owner.command)
            m_owner.command(command);
    });
    // Clearing m_hovered gets past hover's same-button test, so the button's status text replaces
    // the menu text shown during the hold.
    m_hovered = -1;
    hover(pos);
}

bool TToolBar::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // A button's tip is its status text: the bar has no other words for it.
    auto* help = static_cast<QHelpEvent*>(event);
    const int pos = m_layout.hitTest(help->pos().x(), help->pos().y());
    if (pos < 0) {
        // Where no button is hit, a tip that still shows is taken down.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), toolTipText(pos), this);
    return true;
}

QString TToolBar::toolTipText(int pos) {
    return qtext(StringTable::text(ToolBarLayout::kStatusTextBase + pos));
}

void TToolBar::enterEvent(QEnterEvent* event) {
    // States can change without a menu change (an editor's text); the bar
    // is brought up to date before the mouse can use it.
    refresh();
    QWidget::enterEvent(event);
}

void TToolBar::leaveEvent(QEvent* event) {
    // During a capture the status texts belong to mouseMoveEvent, so hover is left alone.
    if (m_captured < 0)
        hover(-1);
    QWidget::leaveEvent(event);
}

} // namespace topicraft::app
