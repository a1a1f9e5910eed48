/*
 * Serves line-based commands on a local socket, one conversation at a time. takeNextConversation()
 * picks a waiting connection, readCommands() gathers its bytes in m_buffer and answers each
 * complete line, and conversationEnded() clears up and takes the next one. Acknowledged commands
 * run later from the event loop, through m_execute. m_conversation and m_buffer belong together:
 * the buffer is emptied whenever the conversation changes.
 */
#include "app/shell/ddeserver.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace topicraft::app {

namespace {

// A line this long without its end is no command of ours.
constexpr qsizetype kMaxLine = 4096;

// Asks the kernel for the peer's user id through SO_PEERCRED and compares it with our own; a
// failed query counts as a different user.
bool sameUser(QLocalSocket* socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    const auto fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof peer && peer.uid == getuid();
}

} // namespace

DdeServer::DdeServer(std::function<bool()> busy, std::function<void(const DdeCommand&)> execute,
                     QObject* parent)
    : QObject(parent), m_busy(std::move(busy)), m_execute(std::move(execute)) {}

DdeServer::~DdeServer() {
    stop();
}

bool DdeServer::start(const QString& socketPath) {
    stop();
    // A socket file left on disk would make listen() fail with the address in use.
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    // The access option has to be set before listen(), which creates the socket with it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &DdeServer::takeNextConversation);
    if (!m_server->listen(socketPath)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

void DdeServer::stop() {
    if (m_conversation) {
        // abort() can emit disconnected at once; still connected, that would run
        // conversationEnded() and take up the next conversation in the middle of stopping.
        m_conversation->disconnect(this);
        m_conversation->abort();
        delete m_conversation;
    }
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_buffer.clear();
}

bool DdeServer::listening() const {
    return m_server && m_server->isListening();
}

DdeCommand::Reply DdeServer::replyTo(const DdeCommand& command) const {
    using Kind = DdeCommand::Kind;
    // The shell sends NoDdeAction right after starting the program itself;
    // there is nothing to do, busy or not.
    if (command.kind == Kind::NoDdeAction)
        return DdeCommand::Reply::Acknowledged;
    // Busy is tested before Unknown, so while the program is busy even an unknown command gets
    // BUSY. An empty m_busy means never busy.
    if (m_busy && m_busy())
        return DdeCommand::Reply::Busy;
    if (command.kind == Kind::Unknown)
        return DdeCommand::Reply::NotProcessed;
    return DdeCommand::Reply::Acknowledged;
}

void DdeServer::takeNextConversation() {
    // The loop goes on past refused connections until one is accepted or none is waiting.
    while (m_server && !m_conversation && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!sameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_conversation = socket;
        m_buffer.clear();
        connect(socket, &QLocalSocket::readyRead, this, &DdeServer::readCommands);
        connect(socket, &QLocalSocket::disconnected, this, &DdeServer::conversationEnded);
        // Data may have arrived before readyRead was connected, and no new signal would announce
        // it.
        readCommands();
    }
}

void DdeServer::readCommands() {
    if (!m_conversation)
        return;
    m_buffer += m_conversation->readAll();
    qsizetype end;
    // One read can bring several lines or part of one; an unfinished line stays in m_buffer for
    // the next read. m_conversation is tested again in each round because writing the reply can
    // end the conversation.
    while (m_conversation && (end = m_buffer.indexOf('\n')) >= 0) {
        QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        const DdeCommand command = DdeCommand::parse(line.toStdString());
        const DdeCommand::Reply reply = replyTo(command);
        const std::string_view text = DdeCommand::replyText(reply);
        m_conversation->write(QByteArray(text.data(), static_cast<qsizetype>(text.size())) + '\n');
        m_conversation->flush();
        if (reply == DdeCommand::Reply::Acknowledged &&
            command.kind != DdeCommand::Kind::NoDdeAction && m_execute) {
            // Opening may show boxes; the sender has its answer already and
            // does not wait for them.
            QTimer::singleShot(0, this, [this, command] { m_execute(command); });
        }
    }
    // Complete lines are gone from the buffer by now, so this measures just the unfinished one.
    if (m_conversation && m_buffer.size() > kMaxLine)
        m_conversation->abort();
}

void DdeServer::conversationEnded() {
    if (m_conversation) {
        m_conversation->disconnect(this);
        // This runs inside a signal of the socket itself, so the socket may not be deleted
        // directly.
        m_conversation->deleteLater();
        m_conversation = nullptr;
    }
    m_buffer.clear();
    takeNextConversation();
}

} // namespace topicraft::app
