#include "core/platform/posix/posixprocessrunner.h"

#include "core/base/termination.h"
#include "core/platform/posix/programsearch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace topicraft::platform {

namespace {

// Short enough that the end of a compiler shows at once, long enough that a
// waiting build costs no processor time worth measuring.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

bool hasDirectory(const std::string& program) {
    return program.find('/') != std::string::npos;
}

constexpr const char* kNullDevice = "/dev/null";

int detach(posix_spawn_file_actions_t& actions, posix_spawnattr_t& attributes) {
    int rc = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    if (rc == 0)
        rc = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, kNullDevice, O_RDONLY, 0);
    if (rc == 0)
        rc = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, kNullDevice, O_WRONLY, 0);
    if (rc == 0)
        rc = posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, kNullDevice, O_WRONLY, 0);
    // Descriptors the program left open by mistake (or a caller's pipe
    // inherited by us) must not live on in the viewer.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    return rc;
}

} // namespace

PosixProcessRunner::~PosixProcessRunner() {
    for (auto& [id, child] : m_children) {
        int status = 0;
        waitpid(child.pid, &status, WNOHANG);
    }
}

int PosixProcessRunner::startCode(int error) {
    switch (error) {
    case 0:
        return kStartSucceeded;
    case ENOENT:
        return kFileNotFound;
    case ENOTDIR:
        return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return kAccessDenied;
    case ENOMEM:
    case EAGAIN:
        return kOutOfMemory;
    case ENOEXEC:
    case ELIBBAD:
        return kBadFormat;
    default:
        // What the Windows start functions answer for an exhausted system.
        return 0;
    }
}

int PosixProcessRunner::exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status) & 0xFF;
    if (WIFSIGNALED(status))
        return (128 + WTERMSIG(status)) & 0xFF;
    return 0;
}

StartResult PosixProcessRunner::start(const ProcessRequest& request) {
    collectEnded();
    if (request.program.empty())
        return {kFileNotFound, 0};

    std::error_code ec;
    if (!request.workingDirectory.empty() &&
        !std::filesystem::is_directory(request.workingDirectory, ec))
        return {kPathNotFound, 0};

    // The change of directory happens before the program is looked up, so a
    // relative program path is made absolute against our own directory first.
    std::string program = request.program;
    if (hasDirectory(program))
        program = std::filesystem::absolute(program, ec).string();

    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 2);
    argv.push_back(program.data());
    std::vector<std::string> args = request.arguments;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return {kOutOfMemory, 0};
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return {kOutOfMemory, 0};
    }
    int rc = 0;
    if (!request.workingDirectory.empty())
        rc = posix_spawn_file_actions_addchdir_np(&actions, request.workingDirectory.c_str());
    if (rc == 0 && request.ownProcessGroup) {
        rc = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        if (rc == 0)
            rc = posix_spawnattr_setpgroup(&attributes, 0);
    }
    if (rc == 0 && request.detached)
        rc = detach(actions, attributes);
    pid_t pid = -1;
    if (rc == 0) {
        rc = hasDirectory(program)
                 ? posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                 : posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return {startCode(rc), 0};

    const ProcessId id = m_nextId++;
    m_children.emplace(id, Child{pid, {}, request.ownProcessGroup});
    return {kStartSucceeded, id};
}

bool PosixProcessRunner::watch(ProcessId id, ExitHandler handler) {
    auto it = m_children.find(id);
    if (it == m_children.end() || !handler)
        return false;
    it->second.handler = std::move(handler);
    return true;
}

void PosixProcessRunner::unwatch(ProcessId id) {
    auto it = m_children.find(id);
    if (it != m_children.end())
        it->second.handler = nullptr;
}

void PosixProcessRunner::terminate(ProcessId id) {
    auto it = m_children.find(id);
    if (it == m_children.end())
        return;
    // The child is not collected yet, so its pid (and its group's) cannot
    // belong to anybody else.
    const pid_t pid = it->second.pid;
    ::kill(it->second.leadsGroup ? -pid : pid, SIGTERM);
}

std::vector<std::pair<IProcessRunner::ExitHandler, int>> PosixProcessRunner::collectEnded() {
    std::vector<std::pair<ExitHandler, int>> ended;
    for (auto it = m_children.begin(); it != m_children.end();) {
        int status = 0;
        const pid_t r = waitpid(it->second.pid, &status, WNOHANG);
        // -1 means the child is gone already (someone else collected it):
        // nobody can learn its exit code any more.
        if (r == it->second.pid || (r < 0 && errno == ECHILD)) {
            if (it->second.handler)
                ended.emplace_back(std::move(it->second.handler), r > 0 ? exitCodeOf(status) : 0);
            it = m_children.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

int PosixProcessRunner::dispatch(bool block) {
    for (;;) {
        auto ended = collectEnded();
        // Handlers run after the table is settled: they may start or watch again.
        for (auto& [handler, code] : ended)
            handler(code);
        if (!ended.empty() || !block || terminationRequested())
            return static_cast<int>(ended.size());
        bool anyWatched = false;
        for (const auto& [id, child] : m_children)
            anyWatched = anyWatched || static_cast<bool>(child.handler);
        if (!anyWatched)
            return 0;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<std::filesystem::path> PosixProcessRunner::findProgram(std::string_view name,
                                                                     SearchFor kind) const {
    return platform::findProgram(name, kind);
}

} // namespace topicraft::platform
