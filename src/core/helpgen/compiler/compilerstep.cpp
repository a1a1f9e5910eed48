/*
 * Takes a help build from its prepared project file to a CompileOutcome. run() goes through
 * compilerStep() to startCompiler(), which either finishes at once or leaves the object Waiting
 * with a watch on the process. The end of that process, or stopWaiting(), comes back through
 * deliver() to finish(), which judges the run by the results file first and the help file last.
 * The build object carries the choices between these stages: compiler, options, INI flags and
 * paths. When run() or compilerStep() gives false, the progress display is already closed.
 */
#include "core/helpgen/compiler/compilerstep.h"

#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/softassert.h"
#include "core/base/termination.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/compiler/compilercommand.h"
#include "core/helpgen/compiler/compilerresults.h"
#include "core/helpgen/compiler/executableheader.h"
#include "core/helpgen/compiler/testhelplauncher.h"
#include "core/platform/iassociations.h"
#include "core/platform/iprocessrunner.h"
#include "core/settings/programsettings.h"

namespace topicraft::helpgen {

namespace {

// The compiler that the old association default named, tried when the
// lookup fails in a way it should not.
constexpr std::string_view kFallbackCompiler = "HC31.EXE";
constexpr std::string_view kWine = "wine";
// The exit codes by which a shell (or any program that starts another)
// says that the program it was to start is not there, or is no program.
constexpr int kCommandNotFound = 127;
constexpr int kCommandNotExecutable = 126;

std::string_view text(int id) {
    return StringTable::text(id);
}

// The error_code overload keeps a failed lookup from throwing: an unreadable path counts as no
// file, and so does a directory.
bool fileExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

CompilerStep::CompilerStep(HelpBuild& build, CompilerServices services)
    : m_build(build), m_services(std::move(services)) {}

// The watch handler holds `this`, so it must be dropped before the object goes. The compiler
// itself is not ended here.
CompilerStep::~CompilerStep() {
    if (m_state == State::Waiting && m_services.runner)
        m_services.runner->unwatch(m_process);
}

// Closes the progress display and gives false, so that a failing path can end in `return fail()`
// once its message is out.
bool CompilerStep::fail() {
    m_build.progress().close();
    return false;
}

bool CompilerStep::run() {
    // finish() takes a help file that exists as the work of this run, so the old one must go
    // first. With justRtf no compiler runs and the old file stays. A caller that goes straight to
    // compilerStep() skips this removal.
    if (!m_build.options.justRtf)
        fileio::removeFile(m_build.paths.hlp);
    if (!fileExists(m_build.paths.hpj)) {
        messages().error(msg::ProjectFileMissing);
        return fail();
    }
    return compilerStep();
}

// A compiler named in the globals wins without a look at the associations. Otherwise the program
// associated with the project file is taken; having no association ends the step, while another
// lookup error lets the user go on with the fallback.
bool CompilerStep::chooseCompiler() {
    CompilerChoice& c = m_build.compiler;
    c.forced = !m_build.globals.forceHelpCompilerToUse.empty();
    if (c.forced) {
        c.name = m_build.globals.forceHelpCompilerToUse;
    } else {
        const platform::AssociationResult found =
            m_services.associations->commandFor(m_build.paths.hpj);
        if (found.found()) {
            c.name = found.program();
        } else if (found.code == platform::kNoAssociation) {
            messages().error(msg::NoHpjAssociation);
            return false;
        } else {
            const int answer = messages().question(MessageService::errorCaption(),
                                                   msg::FindExecutableError, found.code);
            if (answer != platform::ResultYes)
                return false;
            c.name = kFallbackCompiler;
            // The lookup for the project file has just failed, so a DOS compiler must be started
            // through the batch file instead. If the fallback proves to be a Windows compiler,
            // compilerStep() sets the flag again.
            m_build.iniFlags.runHpjCompile = false;
        }
    }
    c.windows = ExecutableHeader::isWindowsHelpCompiler(c.name, *m_services.runner);
    return true;
}

bool CompilerStep::compilerStep() {
    // These three are used below without further checks. The two callbacks may be empty and are
    // tested where they are needed; without writeBatchFile a DOS compiler cannot be prepared and
    // the step fails.
    TOPICRAFT_ASSERT(m_services.runner && m_services.associations && m_services.settings,
                     return fail());
    if (!chooseCompiler())
        return fail();

    HelpGenOptions& options = m_build.options;
    if (m_build.compiler.windows) {
        m_build.progress().setPhase(text(msg::AvoidingBatFile));
        fileio::removeFile(m_build.paths.bat);
        if (!options.noWait) {
            const std::string program = MessageService::programName();
            messages().information(program, msg::ForcingNoWait, program,
                                   MessageService::formatFromTable(msg::ForcedSwitchC, program));
            options.noWait = true;
            // The folder keeps it, so the box comes once and not at every build.
            HelpGenOptions stored = storedHelpGenOptions(m_build.folder());
            // Only this one option is changed in the stored set, so other differences in this
            // build's options are not written to the folder.
            stored.noWait = true;
            storeHelpGenOptions(m_build.folder(), stored);
        }
        m_build.iniFlags.runHpjCompile = true;
    } else {
        if (!m_services.writeBatchFile || !m_services.writeBatchFile(m_build))
            return fail();
    }

    // A results file of an earlier run must not pass for this one's.
    fileio::removeFile(m_build.paths.hpo);

    // The files are prepared but nothing is started: the state stays NotStarted, the outcome stays
    // Pending, and waitForCompiler() would return at once.
    if (options.justRtf)
        return true;
    messages().processPending();
    return startCompiler();
}

bool CompilerStep::startCompiler() {
    HelpGenOptions& options = m_build.options;
    const CompilerChoice& compiler = m_build.compiler;
    // Opening the project file would start the program associated with it, not the forced one.
    // Clearing the flag makes startDosCompiler() open the batch file.
    if (m_build.iniFlags.runHpjCompile && compiler.forced && !compiler.windows) {
        messages().warning(msg::IgnoringRunHpjCompile);
        m_build.iniFlags.runHpjCompile = false;
    }

    IBuildProgress& progress = m_build.progress();
    progress.setPhase(text(compiler.windows ? msg::InvokingHcw : msg::RunningDosCompile));
    if (options.noWait)
        progress.setDetail(text(msg::NotWaiting));
    else if (m_build.iniFlags.runHpjCompile)
        progress.setDetail(MessageService::formatFromTable(msg::WaitingCompilation,
                                                           displayName(m_build.paths.hpj)));
    else
        progress.setDetail(
            MessageService::formatFromTable(msg::WaitingBatch, displayName(m_build.paths.bat)));
    progress.compilerStarted(!options.noWait);

    platform::StartResult started;
    const bool ok = compiler.windows ? startWindowsCompiler(started) : startDosCompiler(started);
    if (!ok)
        return fail();

    // Without a watch nobody calls finish(), and a call would do nothing in this state, so the
    // outcome remains Pending.
    if (options.noWait) {
        progress.close();
        m_state = State::Finished;
        return true;
    }
    // The handler must not reach finish() before m_state is Waiting, a few lines down, because
    // finish() does nothing in any other state.
    if (!m_services.runner->watch(started.id, [this](int code) { deliver(code); })) {
        messages().error(msg::CantMonitorTask, fullName(m_build.paths.hpo));
        return fail();
    }
    m_process = started.id;
    m_state = State::Waiting;
    return true;
}

bool CompilerStep::startWindowsCompiler(platform::StartResult& started) {
    const settings::ProgramSettings& settings = *m_services.settings;
    const std::string switches =
        CompilerCommand::switches(settings.readString(settings::kHcwCmdLineSwitches));
    const std::string& name = m_build.compiler.name;
    const auto wine = m_services.runner->findProgram(kWine, platform::SearchFor::Executable);
    // Wine looks a program up along its own search path, not ours.
    const auto file = m_services.runner->findProgram(name, platform::SearchFor::AnyFile);
    CompilerCommand command =
        CompilerCommand::forWindowsCompiler(name, switches, m_build.paths.hpj, wine);
    // Under wine the first argument is the compiler's name; it is replaced by the path found here.
    // A name that was not found stays as it is. command.shown was built before this and is not
    // changed.
    if (wine && file)
        command.request.arguments.front() = file->string();
    command.request.ownProcessGroup = true;
    started = m_services.runner->start(command.request);
    if (!started.ok()) {
        messages().error(msg::HcwStartError, fullName(settings.programIni().path()), started.code,
                         command.shown);
        return false;
    }
    return true;
}

bool CompilerStep::startDosCompiler(platform::StartResult& started) {
    const std::filesystem::path& document =
        m_build.iniFlags.runHpjCompile ? m_build.paths.hpj : m_build.paths.bat;
    const platform::AssociationResult found = m_services.associations->commandFor(document);
    if (!found.found()) {
        messages().error(msg::ShellExecuteError, found.code);
        return false;
    }
    platform::ProcessRequest request = found.request(m_build.paths.hpj.parent_path());
    // A batch file is run by another program, so the compiler may be a child of what is started.
    // The group lets waitForCompiler() end them together.
    request.ownProcessGroup = true;
    started = m_services.runner->start(request);
    if (!started.ok()) {
        messages().error(msg::ShellExecuteError, started.code);
        return false;
    }
    return true;
}

// A handler takes over the duty to call finish(); until it does, the state stays Waiting.
void CompilerStep::deliver(int exitCode) {
    if (m_finished)
        m_finished(exitCode);
    else
        finish(exitCode);
}

void CompilerStep::stopWaiting() {
    if (m_state != State::Waiting || m_stopped)
        return;
    // With a handler that calls finish() later the state is still Waiting, so this flag is what
    // keeps a second call from delivering twice. The 0 passed on is never judged, since finish()
    // looks at the flag first.
    m_stopped = true;
    m_services.runner->unwatch(m_process);
    deliver(0);
}

CompileOutcome CompilerStep::finish(int exitCode) {
    // Beside a results file the compiler's exit code says nothing the file
    // does not; without one it tells a failed run from one that never began.
    if (m_state != State::Waiting)
        return m_outcome;
    // Set before any message, so that a call arriving while one is shown returns at once and
    // nothing is reported twice.
    m_state = State::Finished;
    m_build.progress().close();
    m_services.runner->unwatch(m_process);

    if (m_stopped)
        return m_outcome = CompileOutcome::Stopped;

    const std::filesystem::path& hpo = m_build.paths.hpo;
    // With no results file, exit code 127 gives NotStarted, 1 gives Failed and 0 gives NoResults.
    // With one, even 127 is ignored and the lines of the file decide.
    const CompilerResults results = CompilerResults::scan(hpo);
    // The compiler never ran only when what was started says so: a batch
    // runner or a wrapper exits 127 when the program it was to start is not
    // there, 126 when that file is no program.
    if (!results.opened && (exitCode == kCommandNotFound || exitCode == kCommandNotExecutable)) {
        messages().information(MessageService::errorCaption(), msg::CantRunCompiler,
                               m_build.compiler.name);
        return m_outcome = CompileOutcome::NotStarted;
    }
    if (!results.opened && exitCode != 0) {
        messages().error(msg::CompilerFailedNoResults, m_build.compiler.name, exitCode,
                         fullName(hpo));
        return m_outcome = CompileOutcome::Failed;
    }
    if (!results.opened) {
        messages().error(msg::CompilerWroteNoResults, m_build.compiler.name, fullName(hpo));
        return m_outcome = CompileOutcome::NoResults;
    }
    // Errors end here, after the viewer. Warnings alone go on to the help file check and can still
    // end as Created.
    if (results.errors || results.warnings) {
        if (results.errors)
            messages().error(msg::CompileErrors, displayName(hpo));
        else
            messages().error(msg::CompileWarnings, displayName(hpo));
        if (m_services.showTextFile) {
            const std::string caption =
                MessageService::formatFromTable(msg::ResultsViewerTitle, displayName(hpo));
            // Only 0 is a failure; 2, a viewer that closed itself, counts as shown. ViewerFailed
            // takes the place of Errors, and warnings then do not reach the help file check.
            if (m_services.showTextFile(caption, hpo) == 0) {
                messages().memoryShortage();
                return m_outcome = CompileOutcome::ViewerFailed;
            }
        }
        if (results.errors)
            return m_outcome = CompileOutcome::Errors;
    }

    const std::filesystem::path& hlp = m_build.paths.hlp;
    if (!fileExists(hlp)) {
        messages().error(msg::HelpFileNotCreated, fullName(hlp));
        return m_outcome = CompileOutcome::NoHelpFile;
    }
    const std::string caption =
        MessageService::formatFromTable(msg::HelpCreationCaption, MessageService::programName());
    // The launcher's result is not used: it shows its own message, and the help file was created
    // whether or not a viewer starts.
    if (messages().question(caption, msg::TestHelpQuestion, fullName(hlp)) == platform::ResultYes)
        TestHelpLauncher::open(hlp, *m_services.associations, *m_services.runner);
    return m_outcome = CompileOutcome::Created;
}

// The state changes only when a dispatched notification leads to finish(). After a termination
// request the loop is left at once, so a handler that puts finish() off makes this return Pending.
CompileOutcome CompilerStep::waitForCompiler() {
    while (m_state == State::Waiting) {
        if (terminationRequested()) {
            messages().error(msg::CompilerStoppedOnRequest, m_build.compiler.name);
            m_services.runner->terminate(m_process);
            stopWaiting();
            break;
        }
        m_services.runner->dispatch(true);
    }
    return m_outcome;
}

} // namespace topicraft::helpgen
