#pragma once
// The end of a help build: the old help file goes, the compiler is chosen,
// its files prepared, and it is started; the build then either ends at once
// (just create RTF, no wait) or waits for the compiler, whose end — or the
// user's Stop Waiting — delivers the compilation-finished notification. The
// results file is then read and the outcome reported.
//
// Not started → started → waiting → finished → results read. The exit
// notification reaches finish() through the handler given to
// setFinishedHandler (the desktop program posts it to the dialog); without
// one finish() runs directly from the notification.

#include "core/helpgen/compiler/compilerservices.h"
#include "core/platform/iprocessrunner.h"

#include <functional>

namespace topicraft::helpgen {

class HelpBuild;

enum class CompileOutcome {
    Pending,      // not finished yet
    Stopped,      // Stop Waiting: the results were not read
    NotStarted,   // no results file, and what was started could not start the compiler
    NoResults,    // the compiler ran and ended well, but left no results file
    Failed,       // the compiler ran, failed and left no results file
    Errors,       // the results file reports errors
    ViewerFailed, // the results viewer could not be created
    NoHelpFile,   // clean results, but no help file
    Created,      // the help file exists; the user was offered a test
};

class CompilerStep {
public:
    CompilerStep(HelpBuild& build, CompilerServices services);
    CompilerStep(const CompilerStep&) = delete;
    CompilerStep& operator=(const CompilerStep&) = delete;
    ~CompilerStep();

    // Deletes the old help file (unless just creating RTF), requires the
    // project file and runs the compiler step. False after its message.
    bool run();
    // The compiler step alone.
    bool compilerStep();

    bool waiting() const { return m_state == State::Waiting; }
    CompileOutcome outcome() const { return m_outcome; }

    // Where the compilation-finished notification goes; it carries the low
    // byte of the exit code.
    void setFinishedHandler(std::function<void(int)> handler) { m_finished = std::move(handler); }
    // The Stop Waiting button: the notification is delivered without the
    // compiler having ended.
    void stopWaiting();
    // Compilation finished: reads the results and reports them.
    CompileOutcome finish(int exitCode);
    // For the command line: blocks until the compiler ends; a termination
    // request is reported, ends the compiler's process group and then acts
    // as Stop Waiting.
    CompileOutcome waitForCompiler();

private:
    enum class State { NotStarted, Waiting, Finished };

    bool chooseCompiler();
    bool startCompiler();
    bool startWindowsCompiler(platform::StartResult& started);
    bool startDosCompiler(platform::StartResult& started);
    bool fail();
    void deliver(int exitCode);

    HelpBuild& m_build;
    CompilerServices m_services;
    std::function<void(int)> m_finished;
    State m_state = State::NotStarted;
    CompileOutcome m_outcome = CompileOutcome::Pending;
    platform::ProcessId m_process = 0;
    bool m_stopped = false;
};

} // namespace topicraft::helpgen
