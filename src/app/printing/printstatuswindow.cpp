/*
 * Shows a running job's progress and collects the wish to cancel it. Cancel and Escape only set
 * m_cancelled; the job learns of it from cancelRequested(), which processes waiting events first.
 * The flag is not reset, so each job needs a window of its own.
 */
#include "app/printing/printstatuswindow.h"

#include "app/text/qtext.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace topicraft::app {

PrintStatusWindow::PrintStatusWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kDialog));
    setWindowTitle(tr("Printing"));
    // Only Cancel ends a job; the title bar offers no close button.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    setModal(true);
    m_printer = new QLabel(this);
    m_printer->setObjectName(QString::number(kPrinterLine));
    m_progress = new QLabel(this);
    m_progress->setObjectName(QString::number(kProgressLine));
    // Room for about 48 average characters keeps the window from changing width with each short
    // progress text.
    m_progress->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("2"));
    m_cancel->setDefault(true);
    // The window stays up after the click, until the job has noticed the flag and stopped.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_printer);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
}

void PrintStatusWindow::open(std::string_view printerLine) {
    m_printer->setText(qtext(printerLine));
    show();
    raise();
    // Lets the window paint itself before the job keeps the thread busy.
    QCoreApplication::processEvents();
}

// Processes no events, so the new text normally appears at the next cancelRequested().
void PrintStatusWindow::showProgress(std::string_view text) {
    m_progress->setText(qtext(text));
}

bool PrintStatusWindow::cancelRequested() {
    // Must come before the flag is read, or a click still waiting in the queue would count only at
    // the next poll.
    QCoreApplication::processEvents();
    return m_cancelled;
}

// Hides directly, because QWidget::close() would send a close event, which closeEvent() ignores.
void PrintStatusWindow::close() {
    hide();
}

QString PrintStatusWindow::printerLine() const {
    return m_printer->text();
}

QString PrintStatusWindow::progressLine() const {
    return m_progress->text();
}

// QDialog::reject() is left out on purpose: it would hide the window while the job is still
// running.
void PrintStatusWindow::reject() {
    m_cancelled = true;
}

void PrintStatusWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

} // namespace topicraft::app
