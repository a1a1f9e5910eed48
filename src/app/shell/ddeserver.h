#pragma once
// The local socket that stands in for the DDE service: other programs (and a
// second start of this one) send the shell's execute strings, one a line, and
// get one reply line each (ACK, BUSY, NOTPROCESSED). Only processes of the
// same user are served; one conversation is served at a time, later ones wait.

#include "app/shell/ddecommand.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace topicraft::app {

class DdeServer : public QObject {
    Q_OBJECT
public:
    // `busy` tells whether the program may take a command now; `execute`
    // runs an acknowledged command after its reply has gone out.
    DdeServer(std::function<bool()> busy, std::function<void(const DdeCommand&)> execute,
              QObject* parent = nullptr);
    ~DdeServer() override;

    // Listens at `socketPath`, replacing a socket left by a program that has
    // ended (the caller holds the instance lock, so no other one listens).
    bool start(const QString& socketPath);
    void stop();
    bool listening() const;

    // The reply to one command text, without executing it.
    DdeCommand::Reply replyTo(const DdeCommand& command) const;

private:
    void takeNextConversation();
    void readCommands();
    void conversationEnded();

    std::function<bool()> m_busy;
    std::function<void(const DdeCommand&)> m_execute;
    QLocalServer* m_server = nullptr;
    QPointer<QLocalSocket> m_conversation;
    QByteArray m_buffer;
};

} // namespace topicraft::app
