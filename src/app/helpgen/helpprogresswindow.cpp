/*
 * Shows the progress of a help build and turns the user's wish to stop into answers the build can
 * poll. The build calls cancelled() again and again; that call refreshes the count, serves the
 * event loop and then reports whether Cancel was pressed. Once the compiler starts, the Cancel
 * button gives way to Stop Waiting, which calls a handler instead of setting a flag. From
 * construction until close() the window also stands in the chain of message sinks, so that message
 * boxes pause the animation.
 */
#include "app/helpgen/helpprogresswindow.h"

#include "app/options/optioncontrols.h"
#include "app/text/qtext.h"
#include "core/base/messageservice.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace topicraft::app {

namespace {

// The symbol font's arrows, turning clockwise.
constexpr std::array<char16_t, 8> kWingdingsFrames = {232, 238, 234, 237, 231, 235, 233, 236};
// The same arrows where the symbol font is not installed.
constexpr std::array<char16_t, 8> kArrowFrames = {0x2192, 0x2198, 0x2193, 0x2199,
                                                  0x2190, 0x2196, 0x2191, 0x2197};
constexpr int kSymbolPoints = 24;

QString idName(int id) {
    return OptionControls::idName(id);
}

} // namespace

HelpProgressWindow::HelpProgressWindow(QWidget* owner, const QString& caption) : QDialog(owner) {
    setObjectName(QStringLiteral("HELPPROGRESS"));
    setWindowTitle(caption);
    setModal(false);
    setFont(QFont(QStringLiteral("Arial"), 10));

    m_phase = new QLabel(this);
    m_phase->setObjectName(idName(kPhaseLine));
    m_detail = new QLabel(this);
    m_detail->setObjectName(idName(kDetailLine));
    for (QLabel* line : {m_phase, m_detail}) {
        // Room for about 56 average characters keeps the fixed-size layout from changing width
        // with every short text.
        line->setMinimumWidth(line->fontMetrics().averageCharWidth() * 56);
        // Text that happens to contain markup is shown as it stands.
        line->setTextFormat(Qt::PlainText);
    }
    m_symbol = new QLabel(this);
    m_symbol->setObjectName(idName(kSymbol));
    m_symbol->setAlignment(Qt::AlignCenter);
    m_wingdings = QFontDatabase::families().contains(QStringLiteral("Wingdings"));
    QFont symbolFont(m_wingdings ? QStringLiteral("Wingdings") : font().family());
    // Points become pixels at 72 points to the inch: at 96 dpi, 24 * 96 / 72 gives 32 pixels.
    symbolFont.setPixelSize(kSymbolPoints * logicalDpiY() / 72);
    m_symbol->setFont(symbolFont);
    // A fixed square, so that neither a change of frame nor an empty symbol moves the lines beside
    // it.
    m_symbol->setFixedSize(QFontMetrics(symbolFont).height() + 8,
                           QFontMetrics(symbolFont).height() + 8);

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(idName(kCancel));
    m_stop = new QPushButton(tr("&Stop Waiting"), this);
    m_stop->setObjectName(idName(kStopWaiting));
    m_stop->hide();
    connect(m_cancel, &QPushButton::clicked, this, &HelpProgressWindow::requestCancel);
    connect(m_stop, &QPushButton::clicked, this, &HelpProgressWindow::stopWaitingClicked);

    auto* lines = new QVBoxLayout;
    lines->addWidget(m_phase);
    lines->addWidget(m_detail);
    auto* top = new QHBoxLayout;
    top->addWidget(m_symbol);
    top->addLayout(lines, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_stop);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_timer.setInterval(kFrameMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &HelpProgressWindow::nextFrame);
    m_sincePoll.start();

    // The current sink is remembered before it is replaced, because BoxPause forwards everything
    // to it.
    m_pause.next = messages().sink();
    messages().setSink(&m_pause);
}

// The message service must not keep a pointer to m_pause once the window is gone; close() takes it
// out and does nothing if it ran before.
HelpProgressWindow::~HelpProgressWindow() {
    close();
}

void HelpProgressWindow::setPhase(std::string_view text) {
    m_phase->setText(qtext(text));
}

void HelpProgressWindow::setDetail(std::string_view text) {
    m_detail->setText(qtext(text));
}

void HelpProgressWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The animation begins with the first paint, not with construction.
    if (!m_painted) {
        m_painted = true;
        restartAnimation();
    }
}

void HelpProgressWindow::restartAnimation() {
    // Callers need not check the state themselves: a box that closes after Cancel, after close()
    // or while the compiler runs does not set the symbol turning again.
    if (m_painted && !m_closed && !m_compilerRunning && !m_cancelRequested)
        m_timer.start();
}

void HelpProgressWindow::nextFrame() {
    const auto& frames = m_wingdings ? kWingdingsFrames : kArrowFrames;
    m_symbol->setText(QString(QChar(frames[static_cast<std::size_t>(m_frame)])));
    // Wraps at the end of the table: after frame 7, (7 + 1) % 8 is 0. m_frames is never reset and
    // counts them all.
    m_frame = (m_frame + 1) % static_cast<int>(frames.size());
    ++m_frames;
}

// Only notes the numbers, so a call per topic costs little; the text is made in showTopicCount()
// at the next due poll.
void HelpProgressWindow::topicCount(std::size_t done, std::size_t total) {
    m_done = done;
    m_total = total;
    m_countChanged = true;
}

void HelpProgressWindow::showTopicCount() {
    if (!m_countChanged)
        return;
    // With 0 of 12 topics done, the line is given 1 and 12.
    m_countChanged = false;
    // The topic now being written, counted from 1.
    setDetail(MessageService::formatFromTable(msg::TopicCount, static_cast<int>(m_done + 1),
                                              static_cast<int>(m_total)));
}

bool HelpProgressWindow::cancelled() {
    if (m_sincePoll.elapsed() >= kPollMilliseconds) {
        // The count shows as often as the window repaints, not per topic.
        showTopicCount();
        // A click on Cancel is delivered in here, which is why the flag is tested only afterwards.
        QCoreApplication::processEvents();
        // Restarted after the events, so the time they took does not count towards the next
        // interval.
        m_sincePoll.restart();
    }
    if (!m_cancelRequested)
        return false;
    if (!m_cancelReported) {
        // Set before the box opens, so the message appears once, while every later poll still
        // answers true.
        m_cancelReported = true;
        messages().warning(msg::OperationCanceled);
    }
    return true;
}

// Only leaves a request: the window stays open, and the build learns of it from its next
// cancelled().
void HelpProgressWindow::requestCancel() {
    m_timer.stop();
    m_cancelRequested = true;
}

void HelpProgressWindow::compilerStarted(bool waiting) {
    m_compilerRunning = true;
    m_timer.stop();
    m_symbol->clear();
    m_cancel->hide();
    // If nobody waits for the compiler, both buttons are hidden and reject() has nothing to do.
    m_stop->setVisible(waiting);
    if (waiting)
        m_stop->setFocus();
}

void HelpProgressWindow::stopWaitingClicked() {
    // The handler runs at most once, even if the button and Escape both ask for it.
    if (m_stopPressed)
        return;
    m_stopPressed = true;
    if (m_stopWaiting)
        m_stopWaiting();
}

// QDialog::reject() is not called, so the window stays until the build closes it.
void HelpProgressWindow::reject() {
    if (m_stop->isVisible())
        stopWaitingClicked();
    else if (m_cancel->isVisible())
        requestCancel();
}

void HelpProgressWindow::closeEvent(QCloseEvent* event) {
    // Until close() has run, a close request is refused and treated as a press of the visible
    // button.
    if (!m_closed) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void HelpProgressWindow::close() {
    if (m_closed)
        return;
    m_closed = true;
    m_timer.stop();
    hide();
    // If another sink has been set since, that one stays in place.
    if (messages().sink() == &m_pause)
        messages().setSink(m_pause.next);
}

// Without a next sink no box is shown and the answer is ResultCancel. After an error box the
// animation stays stopped.
int HelpProgressWindow::BoxPause::showBox(platform::BoxKind kind, int id, std::string_view caption,
                                          std::string_view text) {
    m_window.m_timer.stop();
    const int answer = next ? next->showBox(kind, id, caption, text) : platform::ResultCancel;
    if (kind != platform::BoxKind::Error)
        m_window.restartAnimation();
    return answer;
}

void HelpProgressWindow::BoxPause::busyChanged(bool on) {
    if (next)
        next->busyChanged(on);
}

void HelpProgressWindow::BoxPause::statusText(std::string_view text) {
    if (next)
        next->statusText(text);
}

void HelpProgressWindow::BoxPause::repaintPending() {
    if (next)
        next->repaintPending();
}

void HelpProgressWindow::BoxPause::processPending() {
    if (next)
        next->processPending();
}

} // namespace topicraft::app
