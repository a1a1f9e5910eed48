#include "app/shell/shellopener.h"

#include "app/shell/documentrequest.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace topicraft::app {

namespace {

constexpr int kQueryMilliseconds = 5000;

// The desktop's default application for a mime type, empty when it has none;
// a desktop without xdg-mime gives no verdict (nothing to ask) and the open
// is simply tried.
bool hasDefaultApplication(const QString& mimeType) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(kQueryMilliseconds)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

int ShellOpener::open(const QString& target, const QString& workingDirectory) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return kNoAssociation;
    QString mimeType;
    if (DocumentRequest::isWebAddress(target.toStdString())) {
        mimeType = QStringLiteral("x-scheme-handler/") + QUrl(target).scheme().toLower();
    } else {
        QFileInfo info(target);
        if (!info.exists())
            return kNotFound;
        mimeType = QMimeDatabase().mimeTypeForFile(info).name();
    }
    if (!hasDefaultApplication(mimeType))
        return kNoAssociation;
    // A leading dash would read as an option of xdg-open.
    QString argument = target;
    if (argument.startsWith(QLatin1Char('-')))
        argument = QStringLiteral("./") + argument;
    // Started for the user to look at: in its own session (startDetached)
    // and holding none of our standard streams, which whoever started us
    // may be reading to their end.
    QProcess opener;
    opener.setProgram(xdgOpen);
    opener.setArguments({argument});
    opener.setWorkingDirectory(workingDirectory);
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    if (!opener.startDetached())
        return kNotFound;
    return kStarted;
}

} // namespace topicraft::app
