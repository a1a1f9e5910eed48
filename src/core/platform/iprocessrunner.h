#pragma once
// Starting outside programs and learning when they end. A program is started
// from an argument list, never through a shell: a file name from a setting or
// a folder stays one argument whatever characters it holds.
//
// The command line waits for a program by blocking in dispatch(); the desktop
// program delivers the same exit notification from its event loop. Results
// keep the codes of the Windows start functions: above 32 is success, 2 file
// not found, 3 path not found, 5 access denied, 8 out of memory, 11 not an
// executable, 31 no association.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::platform {

inline constexpr int kStartSucceeded = 33;
inline constexpr int kNoAssociation = 31;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kBadFormat = 11;

inline bool startSucceeded(int code) {
    return code > 32;
}

struct ProcessRequest {
    // A path, or a bare name looked up along PATH.
    std::string program;
    // Everything after the program name, one entry an argument.
    std::vector<std::string> arguments;
    // Empty: the current directory.
    std::filesystem::path workingDirectory;
    // The program leads a process group of its own, so that terminate()
    // ends what it started too (a batch file's compiler, Wine's processes).
    bool ownProcessGroup = false;
    // A program started for the user to look at (a viewer), not for us to
    // wait for: it runs in a session of its own with its standard streams
    // on /dev/null and inherits no other descriptor, so that whoever reads
    // our output is not kept waiting until the user closes it.
    bool detached = false;
};

enum class SearchFor {
    AnyFile,   // a file to be read (an executable header; a Windows program run through wine)
    Executable // a file this system can start
};

// Identifies one started program for as long as the runner knows it; 0 is none.
using ProcessId = std::uint64_t;

struct StartResult {
    int code = 0;
    ProcessId id = 0;
    bool ok() const { return startSucceeded(code); }
};

class IProcessRunner {
public:
    // Receives the low byte of the exit code (128 + the signal for a program
    // that a signal ended).
    using ExitHandler = std::function<void(int exitCode)>;

    virtual ~IProcessRunner() = default;

    virtual StartResult start(const ProcessRequest& request) = 0;
    // Asks to be told once when the program ends. False when the runner knows
    // no such running program, so nobody could ever be told.
    virtual bool watch(ProcessId id, ExitHandler handler) = 0;
    // No longer told; the program runs on and is collected when it ends.
    virtual void unwatch(ProcessId id) = 0;
    // Asks the program to end (SIGTERM), with its whole process group when
    // it was started with one of its own. Nothing for an unknown program.
    virtual void terminate(ProcessId id) = 0;
    // Delivers the notifications of watched programs that have ended and
    // returns how many. With `block`, first waits until one has ended or a
    // signal interrupts the wait (the caller polls its termination request).
    virtual int dispatch(bool block) = 0;
    // The file start() would take for `name`: a name with a directory part
    // as it is, a bare name along the search path the runner starts with.
    virtual std::optional<std::filesystem::path> findProgram(std::string_view name,
                                                             SearchFor kind) const = 0;
};

} // namespace topicraft::platform
