#pragma once
// Runs the real topicraft-cli binary the way a script does, with its stdout
// and stderr captured in files of a test directory (or stdout elsewhere).

#include "tempdir.h"

#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace topicraft::testing {

struct CliRun {
    int status = -1; // the exit status; -1 when a signal ended the program
    int signal = 0;  // that signal
    std::string out, err;
};

struct CliLaunch {
    std::vector<std::string> args;
    // Where stdout goes: the capture file (kCapture), closed (kClosed), or
    // this open descriptor of the test.
    static constexpr int kCapture = -1;
    static constexpr int kClosed = -2;
    int out = kCapture;
    std::vector<std::string> env; // NAME=VALUE, added to the test's own
    rlim_t addressSpace = 0;      // RLIMIT_AS of the program when not 0
    std::string program;          // another copy of the program; empty: the one built
};

// The programs as the build made them: topicraft-cli and our help compiler.
std::filesystem::path builtCli();
std::filesystem::path builtCompiler();

// Starts the program; waitCli collects it.
pid_t startCli(const TempDir& dir, const CliLaunch& launch);
CliRun waitCli(const TempDir& dir, pid_t pid);

inline CliRun cli(const TempDir& dir, const CliLaunch& launch) {
    return waitCli(dir, startCli(dir, launch));
}
inline CliRun cli(const TempDir& dir, std::vector<std::string> args) {
    return cli(dir, CliLaunch{std::move(args)});
}

} // namespace topicraft::testing
