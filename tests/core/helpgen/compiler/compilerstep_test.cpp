/*
 * Drives the compiler step and the help viewer launcher with real processes, using small shell
 * scripts in a temporary directory in place of the compiler, the batch runner, Wine and the
 * viewer. A test sets the file associations and the expected message boxes first, then calls
 * run(). On the waiting route the outcome comes from waitForCompiler() or finish(). The scripts
 * leave their arguments in files, and the tests compare those with the progress calls, the
 * messages and the files that remain. The fixture holds the folder, the settings and the current
 * build that these parts share.
 */
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/compiler/compilerstep.h"
#include "core/helpgen/compiler/testhelplauncher.h"
#include "core/platform/posix/posixprocessrunner.h"
#include "core/platform/posix/winiassociations.h"
#include "core/settings/programsettings.h"
#include "scriptedmessages.h"
#include "tempdir.h"
#include "testprograms.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace topicraft::helpgen {
namespace {

using testing::readFileBytes;
using testing::ScriptedMessages;
using testing::TempDir;
using testing::writeFileBytes;
using testing::writeScript;

// Keeps what the step reports so that a test can look at it afterwards. It never cancels.
class RecordingProgress : public IBuildProgress {
public:
    void setPhase(std::string_view t) override { phases.emplace_back(t); }
    void setDetail(std::string_view t) override { details.emplace_back(t); }
    bool cancelled() override { return false; }
    void compilerStarted(bool waiting) override { startedWaiting = waiting; }
    void close() override { ++closed; }

    bool hasPhase(int id) const {
        return std::find(phases.begin(), phases.end(), StringTable::text(id)) != phases.end();
    }

    std::vector<std::string> phases;
    std::vector<std::string> details;
    // Empty until compilerStarted is called, which tells "nothing was started" apart from "started
    // without waiting" (false).
    std::optional<bool> startedWaiting;
    int closed = 0;
};

// The lines a test program wrote with printf '%s\n' "$@".
std::vector<std::string> linesOf(const std::string& text) {
    // Text after the last line end is dropped: "a\nb\n" gives two lines, "a\nb" only the first.
    // The scripts end each line, so nothing of theirs is lost.
    std::vector<std::string> lines;
    std::size_t b = 0;
    for (std::size_t e; (e = text.find('\n', b)) != std::string::npos; b = e + 1)
        lines.push_back(text.substr(b, e - b));
    return lines;
}

// A PE file, as a Windows help compiler is.
std::string peExecutable() {
    // The smallest content that passes as a Windows program: "MZ" at the start, 0x40 as the
    // relocation offset at byte 24, and at byte 60 the offset 0x80, where "PE" stands. The rest is
    // zero, so the file cannot really run.
    std::string b(0x100, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    b[24] = 0x40;
    b[60] = static_cast<char>(0x80);
    b[0x80] = 'P';
    b[0x81] = 'E';
    return b;
}

// Gives every test a folder, settings and a build for GUIDE.QXN in a temporary directory. Scripts
// go into bin, the INI files into config, and scratch stays empty of programs.
class HelpCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir / "scratch");
        std::filesystem::create_directories(m_dir / "config");
        std::filesystem::create_directories(m_dir / "bin");
        m_folder = std::make_unique<folder::Folder>(m_dir / "scratch");
        newBuild();
        // The project file is written here and not in newBuild(), so a test that removes it still
        // lacks it after making a new build.
        writeFileBytes(m_build->paths.hpj, "[OPTIONS]\r\n");
    }

    void newBuild() {
        // The folder object is reused, so options that one build stored in it are there for the
        // next one. The other build state starts afresh.
        m_build = std::make_unique<HelpBuild>(
            *m_folder, BuildMode::Help, BuildPaths::forFolder(m_dir / "GUIDE.QXN", false, {}));
        m_build->setProgress(&m_progress);
        // Assigning a new value clears the records but keeps the object's address, so the pointer
        // just given to the build stays valid.
        m_progress = RecordingProgress{};
    }

    // The callbacks capture the fixture, so they may be called as long as the test runs, and the
    // fixture's members decide what they answer.
    CompilerServices services() {
        CompilerServices s;
        s.runner = &m_runner;
        s.associations = &m_associations;
        s.settings = &m_settings;
        s.writeBatchFile = [this](HelpBuild& b) {
            // Counted before the result is looked at, so a failed attempt counts too. The file
            // itself appears only on success.
            ++m_batchWrites;
            if (m_batchResult)
                writeFileBytes(b.paths.bat, "ECHO OFF\r\n");
            return m_batchResult;
        };
        s.showTextFile = [this](std::string_view caption, const std::filesystem::path& file) {
            // The call is recorded even when the scripted result is 0, the value that stands for a
            // viewer that could not be made.
            m_viewed.emplace_back(caption, file);
            return m_viewerResult;
        };
        return s;
    }

    void associate(std::string_view extension, const std::string& command) {
        // A failed ASSERT leaves only this helper, not the test that called it. The test then goes
        // on without the association and is marked as failed.
        ASSERT_TRUE(m_settings.mainIni().writeString("Extensions", extension, command));
    }

    // A stand-in compiler: records its arguments, writes the results (none
    // when absent) and the help file into its working directory, and exits.
    std::filesystem::path compiler(std::optional<std::string> results, bool writesHelp,
                                   int exitCode = 0) {
        // One argument per line, so a path with spaces stays recognisable as one argument. The
        // file names in the script are relative: the output lands in the fixture's directory only
        // if the process was started there.
        std::string body = "printf '%s\\n' \"$@\" > args.txt\n";
        // The quoted END keeps the shell from expanding anything in the results. The results must
        // end with a line end, or END would not stand alone on its line.
        if (results)
            body += "cat > GUIDE.HPO <<'END'\n" + *results + "END\n";
        if (writesHelp)
            body += ": > GUIDE.HLP\n";
        // The exit comes last, so the arguments are on disk even for the codes 126 and 127.
        body += "exit " + std::to_string(exitCode) + "\n";
        const auto path = m_dir / "bin" / "hc31";
        writeScript(path, body);
        return path;
    }

    std::vector<std::string> arguments() const {
        return linesOf(readFileBytes(m_dir / "args.txt"));
    }

    // The directory is declared first because the settings and associations below are built from
    // its path. The build comes after the folder it was made from and is therefore destroyed
    // before it.
    TempDir m_dir;
    settings::ProgramSettings m_settings{m_dir / "config"};
    platform::WinIniAssociations m_associations{m_dir / "config" / "WIN.INI"};
    platform::PosixProcessRunner m_runner;
    RecordingProgress m_progress;
    std::unique_ptr<folder::Folder> m_folder;
    std::unique_ptr<HelpBuild> m_build;
    int m_batchWrites = 0;
    bool m_batchResult = true;
    std::vector<std::pair<std::string, std::filesystem::path>> m_viewed;
    int m_viewerResult = 1;
};

// The results file is judged before anything else: errors end the step, warnings are shown and the
// step goes on, and only then does the presence of the help file count. The exit code matters when
// no results were written: 126 and 127 mean not started, 1 means failed, and 0 means it ran
// without leaving results.
TEST_F(HelpCompilerTest, ADosCompilerRunsThroughTheBatchFileAndItsResultsDecide) {
    struct Case {
        const char* what;
        std::optional<std::string> results;
        bool writesHelp;
        int exitCode;
        std::vector<int> messages; // in order; the test question is answered No
        int viewerResult;
        CompileOutcome outcome;
    } cases[] = {
        {"clean",
         "Compiling GUIDE.RTF\nNo errors.\n",
         true,
         0,
         {msg::TestHelpQuestion},
         1,
         CompileOutcome::Created},
        {"errors",
         "Error 1234: GUIDE.RTF bad\n",
         true,
         1,
         {msg::CompileErrors},
         1,
         CompileOutcome::Errors},
        {"warnings only go on",
         "WARNING 4113: jump\n",
         true,
         0,
         {msg::CompileWarnings, msg::TestHelpQuestion},
         2,
         CompileOutcome::Created},
        {"viewer cannot be made",
         "Warning 1\n",
         true,
         0,
         {msg::CompileWarnings, msg::MemoryShortage},
         0,
         CompileOutcome::ViewerFailed},
        {"clean but no help file",
         "Done\n",
         false,
         0,
         {msg::HelpFileNotCreated},
         1,
         CompileOutcome::NoHelpFile},
        // Only a start that failed inside what was started (the shell's
        // codes for a missing program and for a file that is none) means
        // the compiler could not be run.
        {"the batch could not find the compiler",
         std::nullopt,
         false,
         127,
         {msg::CantRunCompiler},
         1,
         CompileOutcome::NotStarted},
        {"the batch could not execute the compiler",
         std::nullopt,
         false,
         126,
         {msg::CantRunCompiler},
         1,
         CompileOutcome::NotStarted},
        {"ran cleanly but never wrote results",
         std::nullopt,
         true,
         0,
         {msg::CompilerWroteNoResults},
         1,
         CompileOutcome::NoResults},
        // It ran: saying it could not be started would send the author
        // looking for the wrong fault.
        {"failed without results",
         std::nullopt,
         false,
         1,
         {msg::CompilerFailedNoResults},
         1,
         CompileOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newBuild();
        m_viewed.clear();
        m_viewerResult = c.viewerResult;
        // This association only supplies the compiler's name. What really runs is the BAT entry,
        // where "^" is replaced by the path without its extension, so "^.BAT" becomes the full
        // path of GUIDE.BAT.
        associate("HPJ", "HC31.EXE ^.HPJ");
        associate("BAT", compiler(c.results, c.writesHelp, c.exitCode).string() + " ^.BAT");
        // What an earlier build left must not pass for this build's output.
        writeFileBytes(m_build->paths.hpo, "Error from the last build\n");
        // If this file were left in place, the case without a help file would end as Created
        // instead of NoHelpFile.
        writeFileBytes(m_build->paths.hlp, "old help file");

        ScriptedMessages messages;
        // The boxes are scripted in the order they must appear. No to the test question keeps a
        // help viewer from being started.
        for (int id : c.messages)
            messages.expect(id, platform::ResultNo);
        CompilerStep hc(*m_build, services());
        ASSERT_TRUE(hc.run());
        EXPECT_EQ(m_build->compiler.name, "HC31.EXE");
        EXPECT_FALSE(m_build->compiler.windows);
        // run() returns while the batch file is still the step's business; the outcome exists only
        // after the wait below.
        EXPECT_TRUE(hc.waiting());
        EXPECT_EQ(m_progress.startedWaiting, true);
        EXPECT_TRUE(m_progress.hasPhase(msg::RunningDosCompile));
        EXPECT_EQ(m_progress.details.back(),
                  "Waiting for the BAT program 'GUIDE.BAT' to finish...");

        EXPECT_EQ(hc.waitForCompiler(), c.outcome);
        EXPECT_FALSE(hc.waiting());
        EXPECT_GE(m_progress.closed, 1);
        // Started in the folder's directory with the batch file as its argument.
        EXPECT_EQ(arguments(), std::vector<std::string>{m_build->paths.bat.string()});
        // The first scripted message tells whether the results were worth showing. The case with
        // the failing viewer counts as well, since the viewer was asked for before it failed.
        const bool viewed =
            c.messages.front() == msg::CompileErrors || c.messages.front() == msg::CompileWarnings;
        ASSERT_EQ(m_viewed.size(), viewed ? 1u : 0u);
        if (viewed) {
            EXPECT_EQ(m_viewed[0].first, "Help Compilation Results: from file GUIDE.HPO");
            EXPECT_EQ(m_viewed[0].second, m_build->paths.hpo);
        }
    }
    // newBuild() does not reset this counter, so it must equal the number of cases: one batch file
    // written for each.
    EXPECT_EQ(m_batchWrites, static_cast<int>(std::size(cases)));
}

TEST_F(HelpCompilerTest, RunHpjCompileOpensTheProjectFileThroughItsAssociation) {
    associate("HPJ", compiler("clean\n", true).string() + " ^.HPJ");
    m_build->iniFlags.runHpjCompile = true;
    ScriptedMessages messages;
    messages.expect(msg::TestHelpQuestion, platform::ResultNo);
    CompilerStep hc(*m_build, services());
    ASSERT_TRUE(hc.run());
    EXPECT_EQ(m_progress.details.back(), "Waiting for the 'GUIDE.HPJ' compilation to finish...");
    EXPECT_EQ(hc.waitForCompiler(), CompileOutcome::Created);
    EXPECT_EQ(arguments(), std::vector<std::string>{m_build->paths.hpj.string()});
    // The batch file is still written, although the project file is what gets opened.
    EXPECT_EQ(m_batchWrites, 1);
}

TEST_F(HelpCompilerTest, AForcedDosCompilerIgnoresRunHpjCompileAndRunsTheBatchFile) {
    // No HPJ association at all: a forced compiler needs none.
    m_build->globals.forceHelpCompilerToUse = compiler("ok\n", true).string();
    associate("BAT", m_build->globals.forceHelpCompilerToUse + " ^.BAT");
    m_build->iniFlags.runHpjCompile = true;
    ScriptedMessages messages;
    // The notice about the ignored setting must come before the compiler starts, and the question
    // about testing the help after it ends.
    messages.expect(msg::IgnoringRunHpjCompile).expect(msg::TestHelpQuestion, platform::ResultNo);
    CompilerStep hc(*m_build, services());
    ASSERT_TRUE(hc.run());
    EXPECT_TRUE(m_build->compiler.forced);
    // The flag is cleared in the build itself, so later code that reads it also takes the batch
    // route.
    EXPECT_FALSE(m_build->iniFlags.runHpjCompile);
    EXPECT_EQ(hc.waitForCompiler(), CompileOutcome::Created);
    EXPECT_EQ(arguments(), std::vector<std::string>{m_build->paths.bat.string()});
}

// The codes are those of ShellExecute: 31 means no association for the file type, 2 means file not
// found. The closing bracket in the searched text keeps "error 2)" from matching a longer number.
TEST_F(HelpCompilerTest, FailuresToFindOrStartTheCompilerEndTheStep) {
    struct Case {
        const char* what;
        const char* hpj; // association values, nullptr: none
        const char* bat;
        int message;
        const char* code; // what the message says of the code
    } cases[] = {
        {"no HPJ association", nullptr, "/bin/true", msg::NoHpjAssociation, nullptr},
        {"no BAT association", "HC31.EXE ^.HPJ", nullptr, msg::ShellExecuteError, "error 31)"},
        {"compiler not there", "HC31.EXE ^.HPJ", "/no/such/runner ^.BAT", msg::ShellExecuteError,
         "error 2)"},
    };
    // Each case names at least the associations of the one before, so an entry left by an earlier
    // case cannot stand in for one that should be missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newBuild();
        writeFileBytes(m_dir / "config" / "WIN.INI", "");
        if (c.hpj)
            associate("HPJ", c.hpj);
        if (c.bat)
            associate("BAT", c.bat);
        ScriptedMessages messages;
        messages.expect(c.message);
        CompilerStep hc(*m_build, services());
        EXPECT_FALSE(hc.run());
        EXPECT_FALSE(hc.waiting());
        // The progress display must be closed on failure too, although no compiler ever reported
        // its end.
        EXPECT_GE(m_progress.closed, 1);
        if (c.code) {
            EXPECT_NE(messages.recorded().at(0).text.find(c.code), std::string::npos)
                << messages.recorded().at(0).text;
        }
    }
}

TEST_F(HelpCompilerTest, AFailedBatchFileEndsTheStepBeforeAnythingStarts) {
    associate("HPJ", "HC31.EXE ^.HPJ");
    associate("BAT", compiler("x\n", true).string());
    m_batchResult = false;
    ScriptedMessages messages; // the batch writer has shown its own message
    CompilerStep hc(*m_build, services());
    EXPECT_FALSE(hc.run());
    EXPECT_FALSE(hc.waiting());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "args.txt"));
}

TEST_F(HelpCompilerTest, AStrangeLookupErrorOffersTheDosCompilerByName) {
    // A project file that is not there: the lookup answers "file not found".
    std::filesystem::remove(m_build->paths.hpj);
    {
        ScriptedMessages messages;
        messages.expect(msg::FindExecutableError, platform::ResultNo);
        CompilerStep hc(*m_build, services());
        // Answering No gives the step up. The blank after the number in the text below keeps
        // "error 2 " from matching 20 or 31.
        EXPECT_FALSE(hc.compilerStep());
        EXPECT_NE(messages.recorded().at(0).text.find("error 2 "), std::string::npos);
    }
    // The project file is still gone, so the lookup fails in the same way and this time the offer
    // is accepted. That chooses HC31.EXE, a DOS compiler, which is why runHpjCompile must be off
    // afterwards.
    newBuild();
    m_build->iniFlags.runHpjCompile = true;
    m_build->options.justRtf = true;
    ScriptedMessages messages;
    messages.expect(msg::FindExecutableError, platform::ResultYes);
    CompilerStep hc(*m_build, services());
    EXPECT_TRUE(hc.compilerStep());
    EXPECT_EQ(m_build->compiler.name, "HC31.EXE");
    EXPECT_FALSE(m_build->iniFlags.runHpjCompile);
    // Just create RTF: the batch file is written, nothing is started.
    EXPECT_EQ(m_batchWrites, 1);
    EXPECT_FALSE(hc.waiting());
    EXPECT_FALSE(m_progress.startedWaiting.has_value());
}

TEST_F(HelpCompilerTest, AWindowsCompilerRunsUnderWineWithoutWaitingAndTheFolderKeepsNoWait) {
    writeFileBytes(m_dir / "bin" / "HCW.EXE", peExecutable());
    // The script writes under a temporary name and renames at the end, so once wine.txt exists it
    // is complete. The test polls for that file and would otherwise be able to read half of it.
    writeScript(m_dir / "bin" / "wine",
                "printf '%s\\n' \"$@\" > wine.tmp\nmv wine.tmp \"$(dirname \"$0\")/wine.txt\"\n");
    // The bin directory comes first so that this wine and this HCW.EXE are the ones found. The
    // system directories stay on the path because the script needs mv and dirname.
    testing::ScopedPath path((m_dir / "bin").string() + ":/usr/bin:/bin");
    associate("HPJ", "HCW.EXE ^.HPJ");
    // Both files are left over on purpose: this route writes no batch file and waits for no
    // results, so the step has to delete the old ones.
    writeFileBytes(m_build->paths.bat, "old batch file");
    writeFileBytes(m_build->paths.hpo, "Error of the last build\n");
    // Wine shows the root directory as drive Z:, so /tmp/a/GUIDE.HPJ is expected as
    // Z:\tmp\a\GUIDE.HPJ.
    const std::string winePath = "Z:" + [&] {
        std::string p = m_build->paths.hpj.string();
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    }();
    const std::filesystem::path wineArgs = m_dir / "bin" / "wine.txt";
    // Checked beforehand so that a modified folder after run() can only come from the step storing
    // the option.
    ASSERT_FALSE(m_folder->modified());

    {
        ScriptedMessages messages;
        messages.expect(msg::ForcingNoWait);
        CompilerStep hc(*m_build, services());
        ASSERT_TRUE(hc.run());
        EXPECT_TRUE(m_build->compiler.windows);
        EXPECT_FALSE(hc.waiting());
        EXPECT_TRUE(m_build->options.noWait);
        EXPECT_TRUE(m_build->iniFlags.runHpjCompile);
        EXPECT_EQ(messages.recorded().at(0).caption, MessageService::programName());
        EXPECT_NE(messages.recorded().at(0).text.find("forces the use of command line switch '/C'"),
                  std::string::npos);
    }
    // Kept means saved: only a modified folder is written back.
    EXPECT_TRUE(m_folder->modified());
    EXPECT_TRUE(storedHelpGenOptions(*m_folder).noWait);
    EXPECT_EQ(m_batchWrites, 0);
    EXPECT_FALSE(std::filesystem::exists(m_build->paths.bat));
    EXPECT_FALSE(std::filesystem::exists(m_build->paths.hpo));
    EXPECT_TRUE(m_progress.hasPhase(msg::AvoidingBatFile));
    EXPECT_TRUE(m_progress.hasPhase(msg::InvokingHcw));
    EXPECT_EQ(m_progress.details.back(), StringTable::text(msg::NotWaiting));
    EXPECT_EQ(m_progress.startedWaiting, false);
    EXPECT_GE(m_progress.closed, 1);
    // The step does not wait for a Windows compiler, so the test has to wait for the script's
    // output before reading it.
    ASSERT_TRUE(testing::waitForFile(wineArgs));
    // No switches are set in the INI file yet, which gives the default "/C /R". After "/x" is set
    // further down, the same place holds "/X /C".
    EXPECT_EQ(
        linesOf(readFileBytes(wineArgs)),
        (std::vector<std::string>{(m_dir / "bin" / "HCW.EXE").string(), "/C", "/R", winePath}));

    // The next build of the folder starts with No wait on: no box, and the
    // switches of the INI file.
    std::filesystem::remove(wineArgs);
    ASSERT_TRUE(m_settings.writeString("INIT", "HcwCmdLineSwitches", "/x"));
    newBuild();
    EXPECT_TRUE(m_build->options.noWait);
    ScriptedMessages messages;
    CompilerStep hc(*m_build, services());
    ASSERT_TRUE(hc.run());
    ASSERT_TRUE(testing::waitForFile(wineArgs));
    EXPECT_EQ(
        linesOf(readFileBytes(wineArgs)),
        (std::vector<std::string>{(m_dir / "bin" / "HCW.EXE").string(), "/X", "/C", winePath}));
}

TEST_F(HelpCompilerTest, AWindowsCompilerThatCannotStartShowsItsCommandLine) {
    const auto hcw = m_dir / "bin" / "HCW.EXE";
    writeFileBytes(hcw, peExecutable());
    // With the execute permission set, the start gets as far as the file's content, which is no
    // program this system can run. That is Windows error 11, bad format.
    std::filesystem::permissions(hcw, std::filesystem::perms(0755));
    // Without Wine on the path the compiler is started directly, so the command line in the
    // message has the plain path of the project file and no drive letter.
    testing::ScopedPath path((m_dir / "scratch").string()); // no wine here
    m_build->globals.forceHelpCompilerToUse = hcw.string();
    // Already on, so the box that announces the forced option does not appear and the start error
    // is the only message.
    m_build->options.noWait = true;
    ScriptedMessages messages;
    messages.expect(msg::HcwStartError);
    CompilerStep hc(*m_build, services());
    EXPECT_FALSE(hc.run());
    const std::string& text = messages.recorded().at(0).text;
    EXPECT_NE(text.find("(WinExec: returned error 11)"), std::string::npos) << text;
    EXPECT_NE(text.find("from " + (m_dir / "config" / "TOPICRFT.INI").string() + " file"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Command line used was '" + hcw.string() + " /C /R " +
                        m_build->paths.hpj.string() + "'"),
              std::string::npos)
        << text;
}

TEST_F(HelpCompilerTest, StopWaitingEndsTheWaitWithoutReadingTheResults) {
    // The results are written before pid.txt appears, so there is an error to read when the wait
    // is stopped. The exec keeps the process number, so the number in the file is that of the
    // sleep that the test kills at the end.
    writeScript(m_dir / "bin" / "slow", "echo 'Error 1' > GUIDE.HPO\necho $$ > pid.tmp\n"
                                        "mv pid.tmp pid.txt\nexec sleep 30\n");
    associate("HPJ", "HC31.EXE ^.HPJ");
    associate("BAT", (m_dir / "bin" / "slow").string());
    ScriptedMessages messages; // no results box of any kind
    CompilerStep hc(*m_build, services());
    ASSERT_TRUE(hc.run());
    ASSERT_TRUE(testing::waitForFile(m_dir / "pid.txt"));
    hc.stopWaiting();
    EXPECT_FALSE(hc.waiting());
    EXPECT_EQ(hc.outcome(), CompileOutcome::Stopped);
    // A notification that arrives late must not change the outcome or bring up the results.
    EXPECT_EQ(hc.finish(0), CompileOutcome::Stopped);
    EXPECT_GE(m_progress.closed, 1);
    ::kill(std::stoi(readFileBytes(m_dir / "pid.txt")), SIGKILL);
}

TEST_F(HelpCompilerTest, TheEndOfTheCompilerGoesToTheHandlerThatWasSet) {
    associate("HPJ", "HC31.EXE ^.HPJ");
    // The exit code 7 has to reach the handler unchanged. It does not spoil the outcome, because
    // clean results and a help file are there.
    associate("BAT", compiler("fine\n", true, 7).string());
    ScriptedMessages messages;
    CompilerStep hc(*m_build, services());
    std::optional<int> posted;
    // Set before run() so that the end of even a very quick compiler goes to it.
    hc.setFinishedHandler([&posted](int code) { posted = code; });
    ASSERT_TRUE(hc.run());
    // The handler is called from the runner's dispatch, so the test has to turn that loop itself
    // until the code arrives.
    while (!posted)
        m_runner.dispatch(true);
    EXPECT_EQ(posted, 7);
    // Still waiting until the dialog handles the posted notification.
    EXPECT_TRUE(hc.waiting());
    // Scripted only now: the question belongs to finish(), and none may appear when the process
    // ends.
    messages.expect(msg::TestHelpQuestion, platform::ResultNo);
    EXPECT_EQ(hc.finish(*posted), CompileOutcome::Created);
}

// With justCompile on, the batch file and the results may be the author's own, so the missing
// project file ends the step before either is touched. The old help file goes all the same.
TEST_F(HelpCompilerTest, WithoutAProjectFileOnlyTheOldHelpFileIsDeleted) {
    std::filesystem::remove(m_build->paths.hpj);
    m_build->options.justCompile = true;
    writeFileBytes(m_build->paths.hlp, "old");
    writeFileBytes(m_build->paths.bat, "edited by the author");
    writeFileBytes(m_build->paths.hpo, "old results");
    ScriptedMessages messages;
    messages.expect(msg::ProjectFileMissing);
    CompilerStep hc(*m_build, services());
    EXPECT_FALSE(hc.run());
    EXPECT_FALSE(std::filesystem::exists(m_build->paths.hlp));
    EXPECT_EQ(readFileBytes(m_build->paths.bat), "edited by the author");
    EXPECT_EQ(readFileBytes(m_build->paths.hpo), "old results");
    EXPECT_EQ(m_batchWrites, 0);
}

TEST_F(HelpCompilerTest, TestHelpOpensTheHelpFileWithItsAssociation) {
    // The viewer notes its argument and then its working directory, and the rename makes both
    // appear at once.
    writeScript(m_dir / "bin" / "viewer",
                "printf '%s\\n' \"$@\" > view.tmp\npwd >> view.tmp\nmv view.tmp view.txt\n");
    // The association spells the extension in small letters, but the viewer must receive the name
    // as GUIDE.HLP.
    associate("HLP", (m_dir / "bin" / "viewer").string() + " ^.hlp");
    const auto folderFile = m_dir / "GUIDE.QXN";
    {
        ScriptedMessages messages;
        messages.expect(msg::HelpFileNotFound);
        // The launcher works out the help file from the folder file's path, and the message has to
        // name that full path.
        EXPECT_FALSE(TestHelpLauncher::command(folderFile, false, {}, m_associations, m_runner));
        EXPECT_NE(messages.recorded().at(0).text.find((m_dir / "GUIDE.HLP").string()),
                  std::string::npos);
    }
    writeFileBytes(m_dir / "GUIDE.HLP", "help");
    ScriptedMessages messages;
    EXPECT_TRUE(TestHelpLauncher::command(folderFile, false, {}, m_associations, m_runner));
    ASSERT_TRUE(testing::waitForFile(m_dir / "view.txt"));
    // The directory is compared in its resolved form, since the temporary path may lead through
    // symbolic links.
    EXPECT_EQ(linesOf(readFileBytes(m_dir / "view.txt")),
              (std::vector<std::string>{(m_dir / "GUIDE.HLP").string(),
                                        std::filesystem::canonical(m_dir.path()).string()}));
}

TEST_F(HelpCompilerTest, TestHelpSaysWhyNoViewerOpened) {
    const auto help = m_dir / "GUIDE.HLP";
    writeFileBytes(help, "help");
    // The case without an association comes first, because the entry written for the second would
    // still be there. An empty `named` is found in any text, so that check only matters for the
    // second case.
    const struct {
        std::optional<std::string> association; // none: no entry for HLP
        int message;
        std::string_view named; // in the message besides the help file
    } cases[] = {
        {std::nullopt, msg::HelpViewerMissing, ""},
        {(m_dir / "bin" / "no-such-viewer").string() + " ^.hlp", msg::HelpViewerStartError,
         "no-such-viewer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.association)
            associate("HLP", *c.association);
        ScriptedMessages messages;
        messages.expect(c.message);
        EXPECT_FALSE(TestHelpLauncher::open(help, m_associations, m_runner));
        ASSERT_EQ(messages.recorded().size(), 1u);
        const std::string& text = messages.recorded().front().text;
        EXPECT_NE(text.find(help.string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
    }
}

} // namespace
} // namespace topicraft::helpgen
