/*
 * Carries the message service's requests to Qt: boxes run as modal dialogs and return the chosen
 * button's number, the busy state becomes an override cursor, and status texts go to a callback.
 * When memory runs out for a box, a plain one is tried, then stderr, and the answer is Cancel.
 */
#include "app/shell/qtmessagesink.h"

#include "app/shell/messagebox.h"
#include "app/text/qtext.h"
#include "core/base/messageservice.h"
#include "core/base/stringtable.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <new>

namespace topicraft::app {

namespace {

// The last resort when a box cannot be made: the platform's plain box, and
// stderr when even that fails.
void showUnavailable(QWidget* owner) {
    const std::string_view caption = StringTable::text(msg::PlainErrorCaption);
    const std::string_view text = StringTable::text(msg::MessagesUnavailable);
    try {
        QMessageBox::critical(owner, qtext(caption), qtext(text));
    } catch (const std::bad_alloc&) {
        // The views need not end in a null character, so their lengths are passed as int
        // precisions.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
    }
}

} // namespace

QtMessageSink::QtMessageSink(std::function<QWidget*()> owner,
                             std::function<void(std::string_view)> status)
    : m_owner(std::move(owner)), m_status(std::move(status)) {}

QtMessageSink::~QtMessageSink() {
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

int QtMessageSink::showBox(platform::BoxKind kind, int, std::string_view caption,
                           std::string_view text) {
    if (m_refuseBoxes)
        return platform::ResultCancel;
    // A box raised over an open modal dialog belongs to that dialog; m_owner is asked only when
    // there is none.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner && m_owner)
        owner = m_owner();
    try {
        MessageBox box(kind, qtext(caption), qtext(text), owner, messages().questionDefault());
        return box.exec();
    } catch (const std::bad_alloc&) {
        showUnavailable(owner);
        return platform::ResultCancel;
    }
}

void QtMessageSink::busyChanged(bool on) {
    // Qt stacks override cursors, so a repeated "on" would need a second restore to get the normal
    // cursor back.
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtMessageSink::statusText(std::string_view text) {
    if (m_status)
        m_status(text);
}

void QtMessageSink::repaintPending() {
    // Keys and clicks stay queued for a later pass, so the user cannot start anything during this
    // repaint.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

void QtMessageSink::processPending() {
    // User input is handled too, so other program code may run before this returns.
    QCoreApplication::processEvents();
}

} // namespace topicraft::app
