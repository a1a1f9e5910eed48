// The socket that stands in for DDE, spoken to from another thread the way a
// second program would: every command's reply, busy while a dialog is open,
// and no service for other users.
#include "app/editors/textfileeditor.h"
#include "appfixture.h"
#include "core/base/messageservice.h"

#include <QApplication>
#include <QDialog>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QTest>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace topicraft::testing {
namespace {

// One conversation: each command sent, each reply line read.
std::vector<std::string> converse(const QString& path, const std::vector<std::string>& commands) {
    // The socket is created inside the function, so it belongs to the thread that runs the
    // conversation and can use the blocking waits below without an event loop.
    QLocalSocket socket;
    socket.connectToServer(path);
    // A failed connection comes back as a one-line reply list, which matches none of the expected
    // lists and so shows up in the comparison.
    if (!socket.waitForConnected(5000))
        return {"no connection"};
    std::vector<std::string> replies;
    for (const auto& c : commands) {
        socket.write(QByteArray::fromStdString(c) + '\n');
        socket.waitForBytesWritten(5000);
        QByteArray line;
        // A reply may arrive in pieces, so they are joined up to the line end. Five seconds
        // without data end the loop, and whatever has come, even nothing, is stored, which keeps
        // one entry per command.
        while (!line.contains('\n') && socket.waitForReadyRead(5000))
            line += socket.readAll();
        replies.push_back(line.trimmed().toStdString());
    }
    return replies;
}

// Runs the conversation in its own thread while this one serves events.
std::vector<std::string> talk(const QString& path, const std::vector<std::string>& commands) {
    // The async policy matters: a deferred task would never report ready, and the loop below would
    // not end.
    auto future = std::async(std::launch::async, converse, path, commands);
    while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QApplication::processEvents();
    QApplication::processEvents();
    return future.get();
}

class Socket : public AppFixture {};

TEST_F(Socket, EveryCommandGetsItsReply) {
    auto& f = startFrame({}, true);
    const auto txt = file("dde.txt", "abcdef");
    const auto doc = file("report.pdf", "%PDF");
    // Minimized first, so that RestoreMin has something to undo.
    f.showMinimized();
    auto replies = talk(socketPath(), {
                                          "NoDdeAction(2)",
                                          "RestoreMin",
                                          "OpnTopic(\"::00003 " + txt.string() + "::OPENTXTWIN\")",
                                          "openfile(\"" + doc.string() + "\")",
                                          "Shutdown()",
                                      });
    EXPECT_EQ(replies, (std::vector<std::string>{"ACK", "ACK", "ACK", "ACK", "NOTPROCESSED"}));
    // An ACK does not show that the work is finished, so the event loop runs a little longer
    // before the effects are checked.
    QTest::qWait(50);
    EXPECT_FALSE(f.isMinimized());
    ASSERT_EQ(f.documentWindows().size(), 1);
    auto* editor = static_cast<app::TextFileEditor*>(f.documentWindows().front());
    EXPECT_EQ(editor->documentPath(), txt);
    // The 00003 in the command arrives as cursor position 3, between "abc" and "def".
    EXPECT_EQ(editor->editor()->textCursor().position(), 3);
    // OpenFile of a document that is no folder goes to its own application.
    EXPECT_EQ(xdgOpenCalls(), m_files.path().string() + "|" + doc.string() + "\n");
}

TEST_F(Socket, JumpTextsThatCanNotBeOpenedAreReported) {
    startFrame({}, true);
    ScriptedMessages script;
    // The messages are expected in command order: the missing file, then the empty text. Both
    // commands are still answered with ACK, so only the messages tell of the failure.
    script.expect(msg::JumpFileMissing).expect(msg::InvalidJumpQxn);
    auto replies = talk(
        socketPath(), {"OpnTopic(\"" + (m_files / "gone.txt").string() + "\")", "OpnTopic(\"\")"});
    EXPECT_EQ(replies, (std::vector<std::string>{"ACK", "ACK"}));
    QTest::qWait(50);
    EXPECT_TRUE(script.allMet());
}

TEST_F(Socket, BusyWhileAModalDialogRuns) {
    auto& f = startFrame({}, true);
    const auto txt = file("later.txt", "x");
    std::vector<std::string> replies;
    // Registered before exec(), which blocks. The conversation runs inside the callback, where
    // talk() keeps serving events while the dialog is still open.
    whenModal([&](QWidget* dialog) {
        replies =
            talk(socketPath(), {"OpenFile(\"" + txt.string() + "\")", "NoDdeAction", "RestoreMin"});
        static_cast<QDialog*>(dialog)->reject();
    });
    QDialog modal(&f);
    modal.exec();
    EXPECT_EQ(replies, (std::vector<std::string>{"BUSY", "ACK", "BUSY"}));
    // Time for a command that was wrongly put off to show itself; a BUSY command must not be
    // carried out later.
    QTest::qWait(50);
    EXPECT_TRUE(f.documentWindows().isEmpty());
    // Once the dialog has gone the same command is taken.
    EXPECT_EQ(talk(socketPath(), {"OpenFile(\"" + txt.string() + "\")"}),
              (std::vector<std::string>{"ACK"}));
    QTest::qWait(50);
    EXPECT_EQ(xdgOpenCalls(), m_files.path().string() + "|" + txt.string() + "\n");
}

TEST_F(Socket, ConversationsAreServedOneAfterAnother) {
    startFrame({}, true);
    // Both clients start before either is served, which two calls of talk() could not do, as each
    // waits for its end. Which one connects first is open, so each checks only its own replies.
    auto first = std::async(std::launch::async, converse, socketPath(),
                            std::vector<std::string>{"NoDdeAction", "NoDdeAction"});
    auto second = std::async(std::launch::async, converse, socketPath(),
                             std::vector<std::string>{"RestoreMin"});
    while (first.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready ||
           second.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QApplication::processEvents();
    EXPECT_EQ(first.get(), (std::vector<std::string>{"ACK", "ACK"}));
    EXPECT_EQ(second.get(), (std::vector<std::string>{"ACK"}));
}

TEST_F(Socket, OnlyTheSameUserIsServed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    startFrame({}, true);
    // Converted before the fork, so that the child needs only plain system calls and no Qt.
    const std::string path = socketPath().toStdString();
    // Another user, even with the directory opened up to it, gets no answer.
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::all);
    pid_t child = fork();
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // Exit code 3 keeps a failed set-up apart from 1, a reply, and 0, no reply.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            _exit(0);
        const char command[] = "RestoreMin\n";
        if (write(fd, command, sizeof command - 1) < 0)
            _exit(0);
        char reply[16];
        // Zero bytes (connection closed) and an error both count as no reply. _exit leaves out the
        // exit handlers the child inherited from the test program.
        _exit(read(fd, reply, sizeof reply) > 0 ? 1 : 0);
    }
    int status = 0;
    // Polled without blocking, since the server runs in this thread: a blocking wait would stop it
    // while the child sits in read().
    while (waitpid(child, &status, WNOHANG) == 0)
        QApplication::processEvents();
    // Put back before the assertion below, which may leave the test early.
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user got a reply";
}

} // namespace
} // namespace topicraft::testing
