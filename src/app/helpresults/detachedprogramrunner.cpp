/*
 * Starts a program detached from this one, after checking its working directory and finding its
 * file, and turns each failure into a platform code. No record of the started program is kept.
 */
#include "app/helpresults/detachedprogramrunner.h"

#include "core/platform/posix/programsearch.h"

#include <QProcess>
#include <QStringList>

namespace topicraft::app {

std::optional<std::filesystem::path>
DetachedProgramRunner::findProgram(std::string_view name, platform::SearchFor kind) const {
    return platform::findProgram(name, kind);
}

platform::StartResult DetachedProgramRunner::start(const platform::ProcessRequest& request) {
    // With an error code passed, the filesystem calls do not throw; a directory that cannot be
    // examined counts as not found.
    std::error_code ec;
    if (!request.workingDirectory.empty() &&
        !std::filesystem::is_directory(request.workingDirectory, ec))
        return {platform::kPathNotFound, 0};
    // Looked up here, along our PATH, so that a name never means a file of
    // the working directory it is started in.
    const std::optional<std::filesystem::path> program =
        findProgram(request.program, platform::SearchFor::Executable);
    if (!program)
        return {platform::kFileNotFound, 0};

    QProcess process;
    // The path is made absolute against our own current directory. A relative find such as
    // bin/viewer would otherwise depend on the working directory set below.
    process.setProgram(QString::fromStdString(std::filesystem::absolute(*program, ec).string()));
    QStringList arguments;
    for (const std::string& a : request.arguments)
        arguments.append(QString::fromStdString(a));
    process.setArguments(arguments);
    if (!request.workingDirectory.empty())
        process.setWorkingDirectory(QString::fromStdString(request.workingDirectory.string()));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Only success or failure comes back here, so any failed start reads as access denied.
    if (!process.startDetached())
        return {platform::kAccessDenied, 0};
    return {platform::kStartSucceeded, 0};
}

} // namespace topicraft::app
