/*
 * Turns bytes arriving in a pipe into requested() signals: the constructor makes the pipe, watches
 * its read end and then hands the write end to the core's handler, and drain() emits once per
 * byte.
 */
#include "app/shell/terminationnotifier.h"

#include "core/base/termination.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

namespace topicraft::app {

TerminationNotifier::TerminationNotifier(QObject* parent) : QObject(parent) {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    m_read = fds[0];
    m_write = fds[1];
    m_notifier = new QSocketNotifier(m_read, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationNotifier::drain);
    installTerminationHandlers();
    setTerminationWakeFd(m_write);
    // A signal that came before the pipe existed was only noted.
    if (const int early = terminationSignal()) {
        const auto byte = static_cast<unsigned char>(early);
        (void)!::write(m_write, &byte, 1);
    }
}

TerminationNotifier::~TerminationNotifier() {
    if (m_write >= 0) {
        // The handler must let go of the descriptor before it is closed, or a later signal would
        // write to a closed or reused number.
        setTerminationWakeFd(-1);
        ::close(m_write);
    }
    if (m_read >= 0)
        ::close(m_read);
}

void TerminationNotifier::drain() {
    unsigned char bytes[16];
    ssize_t n;
    // The read end does not block, so an empty pipe ends the loop.
    while ((n = ::read(m_read, bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            emit requested(bytes[i], ++m_count);
}

} // namespace topicraft::app
