/*
 * Decides by a file lock whether this start is the first, and otherwise passes its command to the
 * running one. acquire() takes the lock and keeps its descriptor; handOver() composes one command
 * and sends it through sendOnce() until it is taken, cannot be delivered or has met a busy answer
 * for too long. Both work in the directory found by the constructor, which may be absent.
 */
#include "app/shell/singleinstance.h"

#include "app/shell/commandline.h"
#include "app/shell/ddecommand.h"
#include "app/shell/instancechannel.h"
#include "core/base/messageservice.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace topicraft::app {

namespace {

// The first instance may still be starting (its notice shows for 1.5 s, and
// it answers busy until its start-up is over).
constexpr int kConnectMilliseconds = 10000;
constexpr int kBusyRetryMilliseconds = 10000;
constexpr int kRetryPauseMilliseconds = 200;

enum class Outcome { Taken, Busy, Unreachable };

// One attempt: connects until the deadline, sends the command ended by a newline and reads up to
// the reply's newline. A reply that cannot be parsed, or is neither busy nor acknowledged, counts
// as Unreachable.
Outcome sendOnce(const QString& socketPath, const std::string& command, QDeadlineTimer deadline) {
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(1000))
            break;
        if (deadline.hasExpired())
            return Outcome::Unreachable;
        QThread::msleep(kRetryPauseMilliseconds);
    }
    socket.write(QByteArray::fromStdString(command) + '\n');
    if (!socket.waitForBytesWritten(5000))
        return Outcome::Unreachable;
    QByteArray reply;
    // The reply may come in pieces, so reading goes on until the newline is in.
    while (!reply.contains('\n')) {
        if (!socket.waitForReadyRead(5000))
            return Outcome::Unreachable;
        reply += socket.readAll();
    }
    DdeCommand::Reply parsed;
    if (!DdeCommand::parseReply(reply.left(reply.indexOf('\n')).toStdString(), parsed))
        return Outcome::Unreachable;
    if (parsed == DdeCommand::Reply::Busy)
        return Outcome::Busy;
    return parsed == DdeCommand::Reply::Acknowledged ? Outcome::Taken : Outcome::Unreachable;
}

} // namespace

SingleInstance::SingleInstance() : m_directory(InstanceChannel::directory()) {}

SingleInstance::~SingleInstance() {
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString SingleInstance::socketPath() const {
    return m_directory ? InstanceChannel::socketPath(*m_directory) : QString();
}

// False only when flock() refuses the lock. Without a directory or a lock file the program starts
// on its own.
bool SingleInstance::acquire() {
    if (!m_directory)
        return true;
    const std::string lock = InstanceChannel::lockPath(*m_directory).toStdString();
    m_lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return true;
    // LOCK_NB makes the call return at once instead of waiting for the first instance to end; the
    // lock lasts while m_lockFd stays open.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(m_lockFd);
    m_lockFd = -1;
    return false;
}

int SingleInstance::handOver(const std::optional<DocumentRequest>& request) const {
    std::string command = "RestoreMin";
    if (request) {
        // A caret or a topic needs the jump form; a plain path is a plain open.
        command = (request->caret || !request->topic.empty())
                      ? DdeCommand::opnTopic(CommandLine::compose(*request))
                      : DdeCommand::openFile(request->path);
    }
    const QDeadlineTimer busyDeadline(kBusyRetryMilliseconds);
    for (;;) {
        // Each attempt gets a fresh connect deadline, while busyDeadline runs across all attempts
        // and is looked at only after a busy reply.
        switch (sendOnce(socketPath(), command, QDeadlineTimer(kConnectMilliseconds))) {
        case Outcome::Taken:
            return 0;
        case Outcome::Unreachable: {
            const std::string text = MessageService::formatFromTable(msg::InstanceUnreachable,
                                                                     MessageService::programName());
            std::fprintf(stderr, "%s\n", text.c_str());
            return 1;
        }
        case Outcome::Busy:
            if (busyDeadline.hasExpired()) {
                const std::string text = MessageService::formatFromTable(
                    msg::InstanceBusy, MessageService::programName(),
                    request ? request->path : std::string());
                std::fprintf(stderr, "%s\n", text.c_str());
                return 1;
            }
            QThread::msleep(kRetryPauseMilliseconds);
            break;
        }
    }
}

} // namespace topicraft::app
