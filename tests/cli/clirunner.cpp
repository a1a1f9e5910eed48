#include "clirunner.h"

#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace topicraft::testing {

std::filesystem::path builtCli() {
    return TOPICRAFT_CLI;
}

std::filesystem::path builtCompiler() {
    return TOPICRAFT_HC;
}

pid_t startCli(const TempDir& dir, const CliLaunch& launch) {
    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls are allowed.
    std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
    std::vector<std::string> args = launch.args;
    args.insert(args.begin(), launch.program.empty() ? builtCli().string() : launch.program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = launch.env;
    // Smart builds keep a cache under the user's home: the program under
    // test keeps it in the test's directory unless the test says otherwise.
    env.push_back("XDG_CACHE_HOME=" + (dir / "cache").string());
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e); // later duplicates lose: getenv takes the first
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::error_code ec;
    std::filesystem::remove(outPath, ec); // no stale capture when stdout goes elsewhere
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    if (launch.out == CliLaunch::kCapture)
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    else if (launch.out == CliLaunch::kClosed)
        close(1);
    else
        dup2(launch.out, 1);
    if (launch.addressSpace) {
        rlimit limit{launch.addressSpace, launch.addressSpace};
        setrlimit(RLIMIT_AS, &limit);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

CliRun waitCli(const TempDir& dir, pid_t pid) {
    CliRun r;
    int st = 0;
    if (pid > 0 && waitpid(pid, &st, 0) == pid) {
        if (WIFEXITED(st))
            r.status = WEXITSTATUS(st);
        else if (WIFSIGNALED(st))
            r.signal = WTERMSIG(st);
    }
    std::error_code ec;
    if (std::filesystem::exists(dir / "stdout", ec))
        r.out = readFileBytes(dir / "stdout");
    r.err = readFileBytes(dir / "stderr");
    return r;
}

} // namespace topicraft::testing
