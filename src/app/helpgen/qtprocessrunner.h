#pragma once
// The desktop program's process runner: the help compiler runs as a
// QProcess, and its end arrives from the event loop as the finished signal
// (no thread, no polling), which the runner hands to whoever watches it.
// Programs started for the user to look at (detached) go through the posix
// runner, which gives them a session and standard streams of their own.
//
// A program nobody watches any more (Stop Waiting on a compiler that hangs)
// is left running; when the program ends, endLeftRunning() asks the user
// about each that still runs.

#include "core/platform/iprocessrunner.h"
#include "core/platform/posix/posixprocessrunner.h"

#include <QObject>
#include <QString>
#include <map>

class QProcess;

namespace topicraft::app {

class QtProcessRunner : public QObject, public platform::IProcessRunner {
    Q_OBJECT
public:
    explicit QtProcessRunner(QObject* parent = nullptr);
    // Programs still running are left running.
    ~QtProcessRunner() override;

    platform::StartResult start(const platform::ProcessRequest& request) override;
    bool watch(platform::ProcessId id, ExitHandler handler) override;
    void unwatch(platform::ProcessId id) override;
    void terminate(platform::ProcessId id) override;
    // The end of a program comes through the event loop; this only serves
    // the pending events (and waits for one with `block`).
    int dispatch(bool block) override;
    std::optional<std::filesystem::path> findProgram(std::string_view name,
                                                     platform::SearchFor kind) const override;

    // Where detached programs start instead of the posix runner (one that
    // leaves no child behind); it must outlive this runner.
    void setDetachedRunner(platform::IProcessRunner* runner) { m_detachedRunner = runner; }
    // Started programs that have not ended yet.
    int runningCount() const;
    // The process id of a running program, 0 when none.
    qint64 pidOf(platform::ProcessId id) const;
    // The program is ending: for each program still running, asks whether
    // to end it; Yes ends it (and what it started), No leaves it running.
    // With `ask` off, nobody is asked and everything is left running.
    void endLeftRunning(bool ask);

private:
    struct Child {
        QProcess* process = nullptr;
        std::string program;
        ExitHandler handler;
        bool leadsGroup = false;
    };
    void ended(platform::ProcessId id, int exitCode);
    void signalGroup(const Child& child, int signal) const;
    // Lets the process run on beyond this object and the program.
    void leaveRunning(Child& child);

    platform::PosixProcessRunner m_detached;
    platform::IProcessRunner* m_detachedRunner = nullptr;
    std::map<platform::ProcessId, Child> m_children;
    platform::ProcessId m_nextId = 1;
    int m_endedSinceDispatch = 0;
};

} // namespace topicraft::app
