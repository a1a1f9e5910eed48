/*
 * Starts a program with posix_spawnp, its output redirected by file actions, and times it with the
 * steady clock until waitpid has collected it. Failures to start, to wait or to exit with status 0
 * come back as -1 with a text in `error`. timeProcess repeats such a run inside a benchmark loop,
 * passing the seconds on as manual time and a failure as a skipped benchmark.
 */
#include "childprocess.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace topicraft::bench {

double runChild(const std::vector<std::string>& argv, const ChildRedirects& io,
                std::string& error) {
    std::vector<char*> args;
    // The pointers borrow the strings of `argv`, which must stay unchanged until the spawn has
    // returned.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, io.stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!io.stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, io.stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // posix_spawnp returns its error number directly, so the message comes from `rc`, not errno.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal handled here can interrupt the wait; the child is still running then, so wait
        // again.
        if (errno != EINTR) {
            error = argv[0] + ": waitpid: " + std::strerror(errno);
            return -1;
        }
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = argv[0] + (WIFEXITED(status)
                               ? ": exit status " + std::to_string(WEXITSTATUS(status))
                               : ": killed by signal " + std::to_string(WTERMSIG(status)));
        return -1;
    }
    return std::chrono::duration<double>(end - start).count();
}

void timeProcess(benchmark::State& state, std::vector<std::string> argv,
                 std::function<void()> prepare) {
    for (auto _ : state) {
        // Runs outside the clock readings in runChild, so its cost is left out of the reported
        // time.
        if (prepare)
            prepare();
        std::string error;
        const double seconds = runChild(argv, {}, error);
        if (seconds < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace topicraft::bench
