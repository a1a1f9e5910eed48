#pragma once
// Termination signals (SIGTERM, SIGINT, SIGHUP) as Qt notices. The core's
// handler writes each signal's number into a pipe whose other end a socket
// notifier watches, so a request is seen at once by whatever event loop
// runs, the one of a message box included, instead of waiting for the box.

#include <QObject>

class QSocketNotifier;

namespace topicraft::app {

class TerminationNotifier : public QObject {
    Q_OBJECT
public:
    explicit TerminationNotifier(QObject* parent = nullptr);
    ~TerminationNotifier() override;

    // False when no pipe could be made (requests are then only noted).
    bool active() const { return m_notifier != nullptr; }

signals:
    // One notice a signal received; `count` is 1 for the first.
    void requested(int signal, int count);

private:
    void drain();

    int m_read = -1;
    int m_write = -1;
    int m_count = 0;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace topicraft::app
