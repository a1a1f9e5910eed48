#pragma once
// Runs another program as a child process and waits for it, timed from the
// spawn to the reaped exit: the baselines (cat, cp) are real processes, and
// the memory probe must be a fresh process image of its own.

#include <benchmark/benchmark.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace topicraft::bench {

struct ChildRedirects {
    std::filesystem::path stdoutPath = "/dev/null";
    // Empty: the child writes to our stderr.
    std::filesystem::path stderrPath;
};

// Wall seconds from spawn to exit, or a negative value when the program could
// not be started or did not exit with status 0 (the reason in `error`).
double runChild(const std::vector<std::string>& argv, const ChildRedirects& io, std::string& error);

// A benchmark of one process, timed from spawn to exit, its output to
// /dev/null; `prepare` (when given) runs untimed before each run.
void timeProcess(benchmark::State& state, std::vector<std::string> argv,
                 std::function<void()> prepare);

} // namespace topicraft::bench
