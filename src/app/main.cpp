// topicraft, the desktop program: one instance per user; a later start hands
// its command line to the first one and ends.
#include "app/folder/folderwindowfactory.h"
#include "app/shell/commandline.h"
#include "app/shell/shutdownwatchdog.h"
#include "app/shell/singleinstance.h"
#include "app/shell/terminationnotifier.h"
#include "app/shell/torganizerframe.h"
#include "core/base/termination.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

using namespace topicraft;

namespace {

// From the termination signal to the end of the process, with a margin
// under the 5 seconds a session manager or an init system waits.
constexpr std::chrono::milliseconds kEndLimit{4500};
constexpr int kClosePollMilliseconds = 100;

// The first instance runs elsewhere: a relative path must name the file this
// process means.
std::optional<app::DocumentRequest> handOverRequest(const QStringList& arguments) {
    if (arguments.isEmpty())
        return std::nullopt;
    app::DocumentRequest request =
        app::CommandLine::parse(arguments.join(QLatin1Char(' ')).toStdString());
    if (!app::DocumentRequest::isWebAddress(request.path)) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(request.path, ec);
        if (!ec)
            request.path = absolute.lexically_normal().string();
    }
    return request;
}

// For the program's own tests only: TOPICRAFT_TEST_RECOVERY_ANSWER
// (restore, discard or later) answers the offer of recovered changes in
// place of the user, since a test that starts the real program cannot click
// its box. Any other value, or none, leaves the question to the user.
std::optional<int> testRecoveryAnswer() {
    const char* v = std::getenv("TOPICRAFT_TEST_RECOVERY_ANSWER");
    const std::string_view answer = v ? v : "";
    if (answer == "restore")
        return platform::ResultYes;
    if (answer == "discard")
        return platform::ResultNo;
    if (answer == "later")
        return platform::ResultCancel;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("topicraft"));
    installTerminationHandlers();
    const QStringList arguments = QApplication::arguments().mid(1);

    app::SingleInstance instance;
    if (!instance.acquire())
        return instance.handOver(handOverRequest(arguments));

    app::TOrganizerFrame frame({.startupNotice = true,
                                .socketPath = instance.socketPath(),
                                .recoveryAnswer = testRecoveryAnswer()});
    app::FolderWindowFactory folders(frame);
    frame.setFolderWindowFactory(&folders);
    frame.show();
    QTimer::singleShot(0, &frame, [&frame, arguments] { frame.startUp(arguments); });

    // A termination signal ends the program within the limit, whatever box
    // is open: the changes go into recovery copies, nobody is asked. Only
    // changes that no copy can hold make it close like Exit instead, with
    // its questions, once nothing modal stands in the way. A second signal
    // ends it at once, after the copies.
    app::ShutdownWatchdog watchdog;
    app::TerminationNotifier termination;
    QTimer closeWhenFree;
    closeWhenFree.setInterval(kClosePollMilliseconds);
    QObject::connect(&closeWhenFree, &QTimer::timeout, &frame, [&frame, &closeWhenFree] {
        if (!frame.busy()) {
            closeWhenFree.stop();
            frame.close();
        }
    });
    QObject::connect(&termination, &app::TerminationNotifier::requested, &frame,
                     [&](int signal, int count) {
                         if (count > 1) {
                             frame.keepRecoveryCopies();
                             ::_exit(128 + signal);
                         }
                         if (!frame.keepRecoveryCopies()) {
                             clearTerminationRequest();
                             closeWhenFree.start();
                             return;
                         }
                         watchdog.arm(kEndLimit);
                         frame.endFromOutside();
                     });
    return QApplication::exec();
}
