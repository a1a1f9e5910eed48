/*
 * Builds a white dialog of centred texts from the message table and ends it in one of two ways,
 * depending on the mode. With Mode::About the user closes it by the OK button. With
 * Mode::StartupNotice the first paint starts a timer that closes it.
 */
#include "app/shell/aboutbox.h"

#include "app/text/qtext.h"
#include "core/platform/imessagesink.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {

QLabel* label(QWidget* parent, int messageId, const QFont& font) {
    auto* l = new QLabel(qtext(messageId), parent);
    l->setFont(font);
    l->setAlignment(Qt::AlignHCenter);
    l->setWordWrap(true);
    return l;
}

} // namespace

AboutBox::AboutBox(Mode mode, QWidget* owner) : QDialog(owner), m_mode(mode) {
    setObjectName(QString::number(kDialog));
    setWindowTitle(tr("About ..."));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    QFont heading(QStringLiteral("Times New Roman"), 24, QFont::Bold);
    QFont bold = font();
    bold.setPointSize(10);
    bold.setBold(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(8);
    layout->addWidget(label(this, msg::AboutHeading, heading));
    layout->addWidget(label(this, msg::AboutSubheading, bold));
    layout->addSpacing(8);
    layout->addWidget(label(this, msg::AboutVersion, font()));
    layout->addWidget(label(this, msg::AboutCopyright, font()));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addSpacing(8);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The button is built in both modes and hidden for the notice; a hidden widget takes no room
    // in the layout.
    ok->setVisible(mode == Mode::About);
    setMinimumWidth(420);
}

void AboutBox::reject() {
    done(platform::ResultCancel);
}

void AboutBox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The time counts from the first paint, not from construction, so a slow start does not
    // shorten the notice. m_painted keeps later repaints from starting further timers.
    if (m_mode == Mode::StartupNotice && !m_painted) {
        m_painted = true;
        QTimer::singleShot(kNoticeMilliseconds, this, [this] {
            // Escape may have closed the box before the timer fires; without this test its Cancel
            // result would be overwritten with OK.
            if (isVisible())
                done(platform::ResultOk);
        });
    }
}

} // namespace topicraft::app
