/*
 * Builds a modal box with a picture, a read-only text area and one or three buttons, sized in
 * units of the font. The constructor chooses template, picture and buttons by the kind of box, and
 * each button ends the dialog with its own result number. A screen line given to placeNextBelow()
 * waits in one shared slot until the next box is shown; showEvent() takes it out and moves that
 * box clear of the line.
 */
#include "app/shell/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace topicraft::app {

namespace {

// Sizes of the resource templates, in dialog units.
struct Template {
    int width, height, textWidth, textHeight;
};
constexpr Template kErrorTemplate{197, 125, 146, 71};
constexpr Template kShortTemplate{197, 112, 146, 53};

struct ScreenLine {
    int top, bottom;
};

// Shared by all boxes, because the line is set before the box it is meant for exists.
std::optional<ScreenLine>& nextBoxLine() {
    static std::optional<ScreenLine> line;
    return line;
}

// Room left between the line and the box.
constexpr int kLineGap = 4;

// Dialog units of the box's font: a quarter of the average character width
// across, an eighth of the line height down.
QSize dialogUnits(const QWidget* w, int x, int y) {
    QFontMetrics fm(w->font());
    // Multiplying before dividing keeps the fraction: with an average width of 7, 197 units give
    // 1379 / 4 = 344 pixels, while 7 / 4 first would give only 197.
    return {x * fm.averageCharWidth() / 4, y * fm.height() / 8};
}

} // namespace

MessageBox::MessageBox(platform::BoxKind kind, const QString& caption, const QString& text,
                       QWidget* owner, int defaultAnswer)
    : QDialog(owner) {
    using platform::BoxKind;
    const bool question = kind == BoxKind::Question;
    const bool error = kind == BoxKind::Error || kind == BoxKind::Warning;
    setObjectName(QString::number(question ? kQuestionDialog : error ? kErrorDialog : kInfoDialog));
    setWindowTitle(caption);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    const Template& t = error ? kErrorTemplate : kShortTemplate;

    auto* picture = new QLabel(this);
    const QStyle::StandardPixmap icon = question ? QStyle::SP_MessageBoxQuestion
                                        : error  ? QStyle::SP_MessageBoxWarning
                                                 : QStyle::SP_MessageBoxInformation;
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize, iconSize));
    picture->setObjectName(QString::number(question ? kQuestionPicture
                                           : error  ? kErrorPicture
                                                    : kInfoPicture));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QString::number(kTextArea));
    m_text->setReadOnly(true);
    // The text area wraps like the multi-line control it stands for; the
    // scroll bar appears only when the text has more lines than fit.
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setFrameShape(QFrame::NoFrame);
    QPalette textPal = m_text->palette();
    textPal.setColor(QPalette::Base, QColor(192, 192, 192));
    textPal.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(textPal);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_text->setPlainText(shown);
    m_text->setMinimumSize(dialogUnits(this, t.textWidth, t.textHeight));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture);
    panelLayout->addWidget(m_text, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    if (question) {
        // A defaultAnswer that matches none of the three leaves them all without default and focus
        // here.
        addButton(tr("&Yes"), platform::ResultYes, defaultAnswer == platform::ResultYes);
        addButton(tr("&No"), platform::ResultNo, defaultAnswer == platform::ResultNo);
        addButton(tr("Cancel"), platform::ResultCancel, defaultAnswer == platform::ResultCancel);
    } else {
        addButton(tr("OK"), platform::ResultOk, true);
    }
    m_buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addWidget(line);
    layout->addLayout(m_buttons);
    // The template size is a lower bound; a layout that needs more room widens or heightens the
    // box.
    resize(dialogUnits(this, t.width, t.height).expandedTo(sizeHint()));
}

void MessageBox::addButton(const QString& label, int result, bool isDefault) {
    auto* button = new QPushButton(label, this);
    button->setObjectName(QString::number(result));
    button->setDefault(isDefault);
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
    // Enter key on getting the focus.
    button->setAutoDefault(isDefault);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    m_buttons->addWidget(button);
    if (isDefault)
        button->setFocus();
}

// QDialog's own version would end with 0. Escape and closing the window both arrive here, so even
// a box with only OK can return Cancel.
void MessageBox::reject() {
    done(platform::ResultCancel);
}

void MessageBox::placeNextBelow(int lineTop, int lineBottom) {
    nextBoxLine() = ScreenLine{lineTop, lineBottom};
}

void MessageBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Read and cleared in one step, so that a later box is not moved by the same line. The base
    // class has positioned the dialog by now and cannot undo the move.
    auto line = std::exchange(nextBoxLine(), std::nullopt);
    if (!line)
        return;
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    const QRect frame = frameGeometry();
    // Without a screen this is exactly the last row of a box placed below, so the test further
    // down keeps it there.
    const int screenBottom =
        screen ? screen->availableGeometry().bottom() : line->bottom + kLineGap + frame.height();
    int top = line->bottom + 1 + kLineGap;
    // For a line from 300 to 319 and a box 200 high, top is 324 and the last row 523. If the
    // screen ends at 500, the box goes to 300 - 4 - 200 = 96 and ends at 295, four rows above the
    // line.
    if (top + frame.height() - 1 > screenBottom)
        top = line->top - kLineGap - frame.height();
    move(frame.x(), top);
}

} // namespace topicraft::app
