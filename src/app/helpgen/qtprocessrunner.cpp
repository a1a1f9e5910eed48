#include "app/helpgen/qtprocessrunner.h"

#include "core/base/messageservice.h"
#include "core/platform/posix/programsearch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace topicraft::app {

namespace {

// How long an ended compiler is given to go after SIGTERM before SIGKILL.
constexpr int kTerminateGraceMs = 1000;

// Processes left to run beyond the program: a QProcess ends its program
// when it is destroyed, so these are never destroyed. Reachable from here,
// they are no leak.
std::vector<QProcess*>& leftRunning() {
    static auto* processes = new std::vector<QProcess*>;
    return *processes;
}

bool isExecutableFile(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

} // namespace

QtProcessRunner::QtProcessRunner(QObject* parent) : QObject(parent) {}

QtProcessRunner::~QtProcessRunner() {
    for (auto& [id, child] : m_children)
        leaveRunning(child);
}

void QtProcessRunner::leaveRunning(Child& child) {
    if (!child.process)
        return;
    child.process->disconnect(this);
    if (child.process->state() == QProcess::NotRunning) {
        delete child.process;
    } else {
        child.process->setParent(nullptr);
        leftRunning().push_back(child.process);
    }
    child.process = nullptr;
}

platform::StartResult QtProcessRunner::start(const platform::ProcessRequest& request) {
    if (request.detached)
        return m_detachedRunner ? m_detachedRunner->start(request) : m_detached.start(request);
    if (request.program.empty())
        return {platform::kFileNotFound, 0};
    std::error_code ec;
    if (!request.workingDirectory.empty() &&
        !std::filesystem::is_directory(request.workingDirectory, ec))
        return {platform::kPathNotFound, 0};
    // QProcess tells a failed start without its reason: the file is looked
    // up first, so that the codes say what the posix runner's say.
    std::filesystem::path program = request.program;
    if (request.program.find('/') != std::string::npos) {
        program = std::filesystem::absolute(program, ec);
        if (!std::filesystem::exists(program, ec))
            return {platform::kFileNotFound, 0};
        if (!isExecutableFile(program))
            return {platform::kAccessDenied, 0};
    } else {
        const auto found = platform::findProgram(request.program, platform::SearchFor::Executable);
        if (!found)
            return {platform::kFileNotFound, 0};
        program = *found;
    }

    auto* process = new QProcess(this);
    process->setProgram(QString::fromStdString(program.string()));
    QStringList arguments;
    for (const std::string& a : request.arguments)
        arguments << QString::fromStdString(a);
    process->setArguments(arguments);
    if (!request.workingDirectory.empty())
        process->setWorkingDirectory(QString::fromStdString(request.workingDirectory.string()));
    // The compiler writes to our streams as it would from a console; a pipe
    // nobody reads would stop it once full.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    if (request.ownProcessGroup)
        process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->start();
    if (!process->waitForStarted(-1)) {
        const QProcess::ProcessError error = process->error();
        delete process;
        return {error == QProcess::FailedToStart ? platform::kBadFormat : 0, 0};
    }
    const platform::ProcessId id = m_nextId++;
    m_children.emplace(id, Child{process, request.program, {}, request.ownProcessGroup});
    connect(
        process, &QProcess::finished, this, [this, id](int exitCode, QProcess::ExitStatus status) {
            // A program that a signal ended reads as 128 + the signal,
            // as a shell reports it.
            ended(id, status == QProcess::CrashExit ? (128 + exitCode) & 0xFF : exitCode & 0xFF);
        });
    return {platform::kStartSucceeded, id};
}

void QtProcessRunner::ended(platform::ProcessId id, int exitCode) {
    auto it = m_children.find(id);
    if (it == m_children.end())
        return;
    ExitHandler handler = std::move(it->second.handler);
    it->second.process->deleteLater();
    m_children.erase(it);
    ++m_endedSinceDispatch;
    if (handler)
        handler(exitCode);
}

bool QtProcessRunner::watch(platform::ProcessId id, ExitHandler handler) {
    auto it = m_children.find(id);
    if (it == m_children.end() || !handler)
        return false;
    it->second.handler = std::move(handler);
    return true;
}

void QtProcessRunner::unwatch(platform::ProcessId id) {
    auto it = m_children.find(id);
    if (it != m_children.end())
        it->second.handler = nullptr;
}

void QtProcessRunner::signalGroup(const Child& child, int signal) const {
    const qint64 pid = child.process ? child.process->processId() : 0;
    if (pid <= 0)
        return;
    ::kill(child.leadsGroup ? -static_cast<pid_t>(pid) : static_cast<pid_t>(pid), signal);
}

void QtProcessRunner::terminate(platform::ProcessId id) {
    auto it = m_children.find(id);
    if (it != m_children.end())
        signalGroup(it->second, SIGTERM);
}

int QtProcessRunner::dispatch(bool block) {
    m_endedSinceDispatch = 0;
    QCoreApplication::processEvents(block ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    return m_endedSinceDispatch;
}

std::optional<std::filesystem::path> QtProcessRunner::findProgram(std::string_view name,
                                                                  platform::SearchFor kind) const {
    return platform::findProgram(name, kind);
}

int QtProcessRunner::runningCount() const {
    return static_cast<int>(m_children.size());
}

qint64 QtProcessRunner::pidOf(platform::ProcessId id) const {
    auto it = m_children.find(id);
    return it == m_children.end() || !it->second.process ? 0 : it->second.process->processId();
}

void QtProcessRunner::endLeftRunning(bool ask) {
    // Answers may take a while; a program that ends meanwhile is not asked for.
    std::vector<platform::ProcessId> ids;
    for (const auto& [id, child] : m_children)
        ids.push_back(id);
    for (platform::ProcessId id : ids) {
        auto it = m_children.find(id);
        if (it == m_children.end())
            continue;
        const bool end =
            ask && messages().question(MessageService::warningCaption(), msg::CompilerStillRunning,
                                       it->second.program) == platform::ResultYes;
        it = m_children.find(id);
        if (it == m_children.end())
            continue;
        Child child = std::move(it->second);
        m_children.erase(it);
        // Its end is no news to anybody now, and must not reach the table.
        child.process->disconnect(this);
        if (end) {
            signalGroup(child, SIGTERM);
            if (!child.process->waitForFinished(kTerminateGraceMs)) {
                signalGroup(child, SIGKILL);
                child.process->waitForFinished(kTerminateGraceMs);
            }
        }
        leaveRunning(child);
    }
}

} // namespace topicraft::app
