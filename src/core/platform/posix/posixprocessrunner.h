#pragma once
// The runner of the command line and the tests: posix_spawn with an argument
// list, waitpid for the end. Only the runner's own children are ever waited
// for, so a program that starts other processes keeps its own.
//
// Programs the runner no longer watches (the no-wait compiler, a help viewer)
// are collected whenever the runner is used again and when it goes; a program
// still running then is left running.

#include "core/platform/iprocessrunner.h"

#include <map>
#include <sys/types.h>

namespace topicraft::platform {

class PosixProcessRunner : public IProcessRunner {
public:
    PosixProcessRunner() = default;
    ~PosixProcessRunner() override;
    PosixProcessRunner(const PosixProcessRunner&) = delete;
    PosixProcessRunner& operator=(const PosixProcessRunner&) = delete;

    StartResult start(const ProcessRequest& request) override;
    bool watch(ProcessId id, ExitHandler handler) override;
    void unwatch(ProcessId id) override;
    void terminate(ProcessId id) override;
    int dispatch(bool block) override;
    // Along the process's own PATH, which the started programs inherit.
    std::optional<std::filesystem::path> findProgram(std::string_view name,
                                                     SearchFor kind) const override;

    // The start code for an errno of posix_spawn.
    static int startCode(int error);
    // The low byte the help build sees for a waitpid status.
    static int exitCodeOf(int status);

private:
    struct Child {
        pid_t pid;
        ExitHandler handler; // empty while nobody watches
        bool leadsGroup = false;
    };
    // Collects every child that has ended and returns the handlers to call.
    std::vector<std::pair<ExitHandler, int>> collectEnded();

    std::map<ProcessId, Child> m_children;
    ProcessId m_nextId = 1;
};

} // namespace topicraft::platform
