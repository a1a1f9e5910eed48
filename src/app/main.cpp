// topicraft, the desktop program: one instance per user; a later start hands
// its command line to the first one and ends.
#include "app/folder/folderwindowfactory.h"
#include "app/shell/commandline.h"
#include "app/shell/singleinstance.h"
#include "app/shell/torganizerframe.h"
#include "core/base/termination.h"

#include <QApplication>
#include <QTimer>
#include <filesystem>

using namespace topicraft;

namespace {

constexpr int kTerminationPollMilliseconds = 100;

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

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("topicraft"));
    installTerminationHandlers();
    const QStringList arguments = QApplication::arguments().mid(1);

    app::SingleInstance instance;
    if (!instance.acquire())
        return instance.handOver(handOverRequest(arguments));

    app::TOrganizerFrame frame({.startupNotice = true, .socketPath = instance.socketPath()});
    app::FolderWindowFactory folders(frame);
    frame.setFolderWindowFactory(&folders);
    frame.show();
    QTimer::singleShot(0, &frame, [&frame, arguments] { frame.startUp(arguments); });

    // A termination signal closes the frame like Exit, once nothing modal
    // stands in the way; the frame may still refuse (a document's question).
    QTimer termination;
    QObject::connect(&termination, &QTimer::timeout, &frame, [&frame] {
        if (terminationRequested() && !frame.busy()) {
            clearTerminationRequest();
            frame.close();
        }
    });
    termination.start(kTerminationPollMilliseconds);
    return QApplication::exec();
}
