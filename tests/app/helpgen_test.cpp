// Create Help in the desktop program on the offscreen platform: the options
// dialog and its rules, the build with its progress window, and real
// processes as help compilers (shell scripts written by the test).
#include "app/editors/topiceditor.h"
#include "app/folder/folderwindow.h"
#include "app/helpgen/helpgendialog.h"
#include "app/helpgen/helpprogresswindow.h"
#include "app/shell/textviewerdialog.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpgenoptions.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"
#include "tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace topicraft;
using namespace topicraft::testing;
using app::FolderWindow;
using app::HelpGenDialog;
using app::HelpProgressWindow;

namespace {

// Runs `action` on the first widget that `find` returns, polled from the
// event loop (inside whatever modal loop runs then); fails after `ms`.
void whenFound(std::function<QWidget*()> find, std::function<void(QWidget*)> action,
               int ms = 20000) {
    // Both objects live on the heap because this function returns before the first tick. The
    // lambda holds copies of the pointers and of the two functions, so nothing in it refers to
    // this call's own variables.
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* found = find();
        // Polling goes on only while nothing is found and time is left. Once the time is over the
        // code falls through with a null `found` and reports the failure.
        if (!found && clock->elapsed() <= ms)
            return;
        // The timer stops before the action runs, because an action may enter another event loop,
        // where a further tick would start it twice. deleteLater() is needed since this code runs
        // inside the timer's own signal; a plain delete would destroy the running lambda.
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (found)
            action(found);
        else
            ADD_FAILURE() << "the awaited window did not appear";
    });
    timer->start(5);
}

// Only top-level windows are searched, and hidden ones are passed over, so a closed dialog that
// still exists is not returned. With several of the type visible, the first in Qt's list is taken.
template <class T> T* visibleWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

HelpProgressWindow* progressWindow() {
    return visibleWindow<HelpProgressWindow>();
}

// `action` on the progress window once it waits for the compiler.
void whenWaiting(std::function<void(HelpProgressWindow&)> action) {
    whenFound(
        [] {
            // The Stop Waiting button is the sign of the phase: the progress window alone is not
            // enough, since it is already there while topics are being written.
            HelpProgressWindow* p = progressWindow();
            return p && p->stopWaitingButton()->isVisible() ? p : nullptr;
        },
        [action](QWidget* p) { action(*static_cast<HelpProgressWindow*>(p)); });
}

// A failed assertion here returns from this helper only; the caller goes on. The click is a real
// mouse event, so a disabled button does not react to it, unlike a direct call of its slot.
void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Gives each test its own cache directory and the means to run Create Help from start to end. A
// test opens a folder, may install a shell script as the compiler, arms its pollers and then calls
// createHelp(), during which the pollers act on the windows.
class HelpGen : public FolderWindowFixture {
protected:
    HelpGen() {
        const char* old = std::getenv("XDG_CACHE_HOME");
        // The old value is copied before setenv(), because the pointer from getenv() may not
        // outlast a change of the variable. The environment belongs to the whole process, so the
        // destructor has to put it back for later tests.
        if (old)
            m_oldCache = old;
        setenv("XDG_CACHE_HOME", m_cache.path().c_str(), 1);
    }
    // The builds stored their options: the folders are saved, so that
    // closing asks nothing.
    void TearDown() override {
        // Tests that closed the frame themselves have no folder windows left to save.
        if (!hasFrame())
            return;
        for (FolderWindow* w : folderWindows())
            if (w->folder().modified())
                w->runCommand(cmd::SaveFolder);
    }
    ~HelpGen() override {
        // A variable that was not set is removed again instead of being set to an empty text,
        // which is a different state.
        if (m_oldCache)
            setenv("XDG_CACHE_HOME", m_oldCache->c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }

    // A folder HELP.QXN with a few topics, its window open in a started frame.
    // Each topic's text is its number and `filler` lines of words.
    FolderWindow* openHelpFolder(int topics = 3, int filler = 0) {
        // The frame has to be running before the folder can be opened in it.
        startFrame();
        std::vector<std::pair<std::string, std::string>> list;
        std::string words;
        for (int i = 0; i < filler; ++i)
            words += "\r\nwords that make the topic long enough to take a while";
        // With topics = 2 and filler = 1 the list holds "Topic 0" and "Topic 1", and the text of
        // the first is "Text of topic 0" followed by one line of filler.
        for (int i = 0; i < topics; ++i)
            list.emplace_back("Topic " + std::to_string(i),
                              "Text of topic " + std::to_string(i) + words);
        // The path is kept because output() derives the names of the build's files from it.
        m_folderPath = folderFile("HELP.QXN", list);
        return open(m_folderPath);
    }
    std::filesystem::path output(std::string_view ext) const {
        // Works on a copy, so m_folderPath keeps its own extension: for HELP.QXN and ".RTF" the
        // result is HELP.RTF in the same directory. It means something only after
        // openHelpFolder().
        std::filesystem::path p = m_folderPath;
        return p.replace_extension(ext);
    }

    // The DOS compiler the project file is opened with: `body` runs in the
    // folder's directory.
    void setCompiler(std::string_view body) {
        // The script's name matters beyond this function: the question about a compiler still
        // running is checked for "hc31". A second call overwrites the script, so cases in a loop
        // can each bring their own body.
        const std::filesystem::path script = m_files / "hc31";
        writeFileBytes(script, "#!/bin/sh\n" + std::string(body));
        // A newly written file has no execute permission; without this step the script could not
        // be started.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setCompilerCommand(script.string() + " ^.hpj");
    }
    void setCompilerCommand(const std::string& command) {
        const settings::ProgramSettings& s = frame().programSettings();
        // The command is written to the main ini file and the flag to the program settings, both
        // before the build, which finds its compiler through them. An assertion that fails here
        // ends this helper, not the test.
        ASSERT_TRUE(s.mainIni().writeString("Extensions", "hpj", command));
        ASSERT_TRUE(s.writeFlag(settings::kSectionRareUsageFlags, "RunHpjCompile", true));
    }

    // The dialog of Create Help, `fill` done in it, then OK; returns once
    // the dialog is gone.
    void createHelp(FolderWindow* w, std::function<void(HelpGenDialog&)> fill) {
        bool shown = false;
        // The poller must be armed first: the command below runs the dialog and returns only after
        // it has gone, so nothing after that call could fill it in.
        whenFound([] { return visibleWindow<HelpGenDialog>(); },
                  [&](QWidget* d) {
                      shown = true;
                      auto& dialog = *static_cast<HelpGenDialog*>(d);
                      // This title is set before `fill` runs, so `fill` may replace it. Some title
                      // is needed, because OK refuses a blank one.
                      dialog.edit(HelpGenDialog::kTitle)->setText("Test Help");
                      fill(dialog);
                      click(dialog.okButton());
                  });
        ASSERT_TRUE(w->runCommand(cmd::CreateHelp));
        // Tells a dialog that was filled in and has closed from one that never came up; the check
        // for no visible dialog would hold in both cases.
        EXPECT_TRUE(shown);
        EXPECT_EQ(visibleWindow<HelpGenDialog>(), nullptr);
    }
    // With Just RTF off the build goes on to the compiler, and with No Wait off it waits for the
    // compiler to end. Both are cleared outright, since the dialog starts from the folder's stored
    // options.
    static void compileOptions(HelpGenDialog& d) {
        d.box(HelpGenDialog::kJustRtf)->setChecked(false);
        d.box(HelpGenDialog::kNoWait)->setChecked(false);
    }

    // Closes the viewer of the results once it shows; `caption` receives its title.
    static void closeViewerWhenShown(std::string& caption) {
        // The caller's string is held by reference and written later from the event loop, so it
        // must live until the viewer has been closed. Call this before createHelp(), in whose
        // course the viewer appears.
        whenFound([] { return visibleWindow<app::TextViewerDialog>(); },
                  [&caption](QWidget* v) {
                      caption = v->windowTitle().toStdString();
                      static_cast<QDialog*>(v)->accept();
                  });
    }

    // Members are built before the constructor's body and destroyed after the destructor's, so the
    // directory exists for as long as XDG_CACHE_HOME points to it.
    TempDir m_cache;
    // Empty means that the variable was not set before the test.
    std::optional<std::string> m_oldCache;
    std::filesystem::path m_folderPath;
};

bool processAlive(pid_t pid) {
    // Signal 0 delivers nothing and only checks that the process can be signalled. An ended child
    // that nobody has waited for still counts as alive, so a false result means it has also been
    // collected.
    return ::kill(pid, 0) == 0;
}

pid_t pidFrom(const std::filesystem::path& file, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    // The shell creates the file before echo writes to it, so a missing or empty file is simply
    // read again 10 ms later. Waiting through QTest::qWait() keeps the program's events running.
    // After `ms` the result is 0, which callers test for.
    while (clock.elapsed() < ms) {
        std::ifstream in(file);
        pid_t pid = 0;
        if (in >> pid && pid > 0)
            return pid;
        QTest::qWait(10);
    }
    return 0;
}

} // namespace

TEST_F(HelpGen, TheShortcutBoxesHoldEachOtherInCheckAndKeepHpjWarns) {
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    ScriptedMessages sink;
    // One warning is expected although the box is clicked twice below.
    sink.expect(msg::HpjManagedWarning);
    whenFound([] { return visibleWindow<HelpGenDialog>(); },
              [&](QWidget* d) {
                  auto& dialog = *static_cast<HelpGenDialog*>(d);
                  QCheckBox* rtf = dialog.box(HelpGenDialog::kJustRtf);
                  QCheckBox* compile = dialog.box(HelpGenDialog::kJustCompile);
                  QCheckBox* inc = dialog.box(HelpGenDialog::kGenerateInc);
                  // A new folder's record: everything off and enabled.
                  EXPECT_FALSE(rtf->isChecked());
                  EXPECT_TRUE(compile->isEnabled());
                  // Just Compile blocks Just RTF and the Generate INC box, and clearing it frees
                  // both. Just RTF, tried next, blocks only Just Compile and leaves Generate INC
                  // usable.
                  click(compile);
                  EXPECT_TRUE(compile->isChecked());
                  EXPECT_FALSE(rtf->isEnabled());
                  EXPECT_FALSE(inc->isEnabled());
                  click(compile);
                  EXPECT_TRUE(rtf->isEnabled());
                  EXPECT_TRUE(inc->isEnabled());
                  click(rtf);
                  EXPECT_TRUE(rtf->isChecked());
                  EXPECT_FALSE(compile->isEnabled());
                  EXPECT_FALSE(compile->isChecked());
                  EXPECT_TRUE(inc->isEnabled());
                  // Don't overwrite HPJ warns when it is ticked, not when cleared.
                  click(dialog.box(HelpGenDialog::kKeepHpj));
                  click(dialog.box(HelpGenDialog::kKeepHpj));
                  click(dialog.cancelButton());
              });
    // The command is run directly, because createHelp() would press OK and this test has to leave
    // by Cancel.
    w->runCommand(cmd::CreateHelp);
    ASSERT_EQ(sink.recorded().size(), 1u);
    EXPECT_NE(sink.recorded()[0].text.find("internally manages HPJ"), std::string::npos);
    // Cancel stores nothing.
    EXPECT_EQ(helpgen::storedHelpGenOptions(w->folder()), helpgen::HelpGenOptions{});
}

TEST_F(HelpGen, TheStoredRecordComesBackWithTheRulesApplied) {
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    helpgen::HelpGenOptions o;
    o.title = "Stored";
    o.justCompile = true;
    o.justRtf = true; // both: Just create RTF wins
    // The list ends with its separator, so letters typed after it start a new tag: "print" gives
    // "BETA;PRINT".
    o.tagList = "BETA;";
    o.smartBuild = true;
    // Stored past the dialog, whose boxes would not let a user tick both. That way the test
    // reaches the rule that settles a contradictory record when the dialog loads it.
    helpgen::storeHelpGenOptions(w->folder(), o);
    whenFound([] { return visibleWindow<HelpGenDialog>(); },
              [&](QWidget* d) {
                  auto& dialog = *static_cast<HelpGenDialog*>(d);
                  EXPECT_EQ(dialog.edit(HelpGenDialog::kTitle)->text(), "Stored");
                  EXPECT_EQ(dialog.edit(HelpGenDialog::kTags)->text(), "BETA;");
                  EXPECT_TRUE(dialog.box(HelpGenDialog::kSmartBuild)->isChecked());
                  EXPECT_TRUE(dialog.box(HelpGenDialog::kJustRtf)->isChecked());
                  EXPECT_FALSE(dialog.box(HelpGenDialog::kJustCompile)->isChecked());
                  EXPECT_FALSE(dialog.box(HelpGenDialog::kJustCompile)->isEnabled());
                  // Typed letters become capitals.
                  QTest::keyClicks(dialog.edit(HelpGenDialog::kTags), "print");
                  EXPECT_EQ(dialog.edit(HelpGenDialog::kTags)->text(), "BETA;PRINT");
                  dialog.reject();
              });
    w->runCommand(cmd::CreateHelp);
}

TEST_F(HelpGen, RefusedTextsKeepTheDialogOpenWithTheFieldSelected) {
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    // `text` is only the beginning of the expected message, and `field` names the line that must
    // be focused after the refusal.
    struct Case {
        const char* title;
        const char* tags;
        int message;
        int field;
        const char* text;
    } cases[] = {
        {" \t ", "", msg::TitleRequired, HelpGenDialog::kTitle, "You must enter the title"},
        {"T", "BETA-1", msg::InvalidTag, HelpGenDialog::kTags,
         "Invalid TAG: 'BETA-1'.  Use one or more words--up to 32 character in size"},
        {"T", "A;  ;B", msg::InvalidTag, HelpGenDialog::kTags, "Invalid TAG: ''."},
    };
    ScriptedMessages sink;
    for (const Case& c : cases)
        sink.expect(c.message);
    // The last message belongs to the accepted OK at the end; the three before it come from the
    // refused ones, in the order of the cases.
    sink.expect(msg::RtfFilesCreated);
    whenFound([] { return visibleWindow<HelpGenDialog>(); },
              [&](QWidget* d) {
                  auto& dialog = *static_cast<HelpGenDialog*>(d);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.text);
                      // Counting before the click shows that each refusal brings exactly one
                      // message, not a leftover from the case before.
                      const std::size_t before = sink.recorded().size();
                      dialog.edit(HelpGenDialog::kTitle)->setText(c.title);
                      dialog.edit(HelpGenDialog::kTags)->setText(c.tags);
                      click(dialog.okButton());
                      EXPECT_TRUE(dialog.isVisible());
                      ASSERT_EQ(sink.recorded().size(), before + 1);
                      // rfind() with position 0 can match only at the start, so this is a test for
                      // a prefix. In "A;  ;B" the middle entry has only blanks and is reported as
                      // the empty tag ''.
                      EXPECT_EQ(sink.recorded().back().text.rfind(c.text, 0), 0u)
                          << sink.recorded().back().text;
                      QLineEdit* field = dialog.edit(c.field);
                      EXPECT_EQ(dialog.focusWidget(), field);
                      // The whole text is selected, so that typing replaces the refused entry.
                      EXPECT_EQ(field->selectedText(), field->text());
                  }
                  // Nothing was stored by a refused OK.
                  EXPECT_EQ(helpgen::storedHelpGenOptions(w->folder()).title, "");
                  // Now valid texts that still need tidying: "  My Help " is stored as "My Help",
                  // and "beta; print" as "BETA;PRINT;", in capitals, without the blank and with a
                  // closing separator.
                  dialog.edit(HelpGenDialog::kTitle)->setText("  My Help ");
                  dialog.edit(HelpGenDialog::kTags)->setText("beta; print");
                  dialog.box(HelpGenDialog::kJustRtf)->setChecked(true);
                  click(dialog.okButton());
              });
    w->runCommand(cmd::CreateHelp);
    const helpgen::HelpGenOptions stored = helpgen::storedHelpGenOptions(w->folder());
    EXPECT_EQ(stored.title, "My Help");
    EXPECT_EQ(stored.tagList, "BETA;PRINT;");
    EXPECT_TRUE(stored.justRtf);
    // The options are kept in the folder itself, so an accepted OK leaves it to be saved.
    EXPECT_TRUE(w->folder().modified());
    // Just RTF skips the compiler but still writes the project file beside the RTF file.
    EXPECT_TRUE(std::filesystem::exists(output(".RTF")));
    EXPECT_TRUE(std::filesystem::exists(output(".HPJ")));
}

TEST_F(HelpGen, ACleanCompilationOffersTheTestAndClosesWithOk) {
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    // It takes a while, so that the wait can be seen.
    setCompiler("sleep 1\n: > HELP.HPO\necho help > HELP.HLP\n");
    ScriptedMessages sink;
    // An empty results file counts as a clean compilation, so the question about testing is the
    // only message; it is answered with No.
    sink.expect(msg::TestHelpQuestion, platform::ResultNo);
    bool sawStopWaiting = false;
    whenWaiting([&](HelpProgressWindow& p) {
        HelpProgressWindow* progress = &p;
        sawStopWaiting = true;
        // While the compiler runs, Cancel gives way to Stop Waiting and the animation stands
        // still.
        EXPECT_FALSE(progress->cancelButton()->isVisible());
        EXPECT_FALSE(progress->animating());
        // The dialog waits with its buttons off.
        HelpGenDialog* dialog = visibleWindow<HelpGenDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->okButton()->isEnabled());
        EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    });
    createHelp(w, compileOptions);
    // The checks above sit in a callback; without this flag they could be missed unnoticed if the
    // callback never ran.
    EXPECT_TRUE(sawStopWaiting);
    ASSERT_EQ(sink.recorded().size(), 1u);
    EXPECT_EQ(sink.recorded()[0].text, "HELP file '" + output(".HLP").string() +
                                           "' was successfully created. Do you want to test it?");
    EXPECT_EQ(readFileBytes(output(".HLP")), "help\n");
}

TEST_F(HelpGen, ResultsWithWarningsOrErrorsAreShownInTheViewer) {
    struct Case {
        // Warnings still lead to the offer to test the help file, while errors end with their own
        // message alone.
        const char* results;
        std::vector<int> messages;
    } cases[] = {
        {"Warning 4113: some warning", {msg::CompileWarnings, msg::TestHelpQuestion}},
        {"Error 1001: some error", {msg::CompileErrors}},
    };
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.results);
        // The help file is written in both cases, so the results file alone decides whether the
        // test is offered.
        setCompiler(std::string("echo '") + c.results + "' > HELP.HPO\necho help > HELP.HLP\n");
        ScriptedMessages sink;
        for (int id : c.messages)
            sink.expect(id, platform::ResultNo);
        std::string caption;
        // Armed ahead of the build, because the viewer opens inside createHelp() and would hold it
        // up until closed.
        closeViewerWhenShown(caption);
        createHelp(w, compileOptions);
        EXPECT_EQ(caption, "Help Compilation Results: from file HELP.HPO");
        EXPECT_TRUE(sink.allMet());
    }
}

TEST_F(HelpGen, StopWaitingEndsTheWaitWithoutReadingTheResultsAndExitAsksAboutTheCompiler) {
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    // The script writes its number with echo $$ and then turns into sleep through exec, which
    // keeps the process id. The number in the file is therefore that of the sleeping process
    // itself, not of a shell above it.
    const std::filesystem::path pidFile = m_files / "compiler.pid";
    // It writes results that would be reported if they were read.
    setCompiler("echo $$ > '" + pidFile.string() +
                "'\necho 'Error 1: late' > HELP.HPO\nexec sleep 60\n");
    // Nothing is expected yet: a message about the results file during the build would be recorded
    // and fail the check after createHelp().
    ScriptedMessages sink;
    whenWaiting([&](HelpProgressWindow& p) {
        // Waiting for the number first makes sure the script is really running before the wait is
        // ended.
        ASSERT_GT(pidFrom(pidFile), 0);
        click(p.stopWaitingButton());
    });
    createHelp(w, compileOptions);
    EXPECT_TRUE(sink.recorded().empty());
    const pid_t pid = pidFrom(pidFile);
    ASSERT_GT(pid, 0);
    // The compiler hangs on, left to the user ...
    EXPECT_TRUE(processAlive(pid));
    // ... who is asked about it when the program ends: Yes ends it.
    sink.expect(msg::CompilerStillRunning, platform::ResultYes);
    // The accepted OK stored its options in the folder. Saving it keeps the question about unsaved
    // changes from mixing with the one about the compiler.
    ASSERT_TRUE(w->runCommand(cmd::SaveFolder));
    ASSERT_TRUE(closeFrame());
    ASSERT_EQ(sink.recorded().size(), 1u);
    EXPECT_NE(sink.recorded()[0].text.find("hc31"), std::string::npos);
    // There is no delay before this check, so closing must have ended the process and collected it
    // by the time it returns.
    EXPECT_FALSE(processAlive(pid));
}

TEST_F(HelpGen, NoAtExitLeavesTheHangingCompilerRunning) {
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    const std::filesystem::path pidFile = m_files / "compiler.pid";
    setCompiler("echo $$ > '" + pidFile.string() + "'\nexec sleep 60\n");
    ScriptedMessages sink;
    whenWaiting([&](HelpProgressWindow& p) {
        ASSERT_GT(pidFrom(pidFile), 0);
        p.reject(); // Escape: Stop Waiting
    });
    createHelp(w, compileOptions);
    const pid_t pid = pidFrom(pidFile);
    ASSERT_GT(pid, 0);
    sink.expect(msg::CompilerStillRunning, platform::ResultNo);
    ASSERT_TRUE(w->runCommand(cmd::SaveFolder));
    ASSERT_TRUE(closeFrame());
    // Gives an ending that comes late the time to show, so that the next check does not pass too
    // early.
    QTest::qWait(100);
    // The process would sleep on for up to a minute after the test, so it is killed next. The
    // negative number addresses the process group led by the compiler, not just one process.
    EXPECT_TRUE(processAlive(pid));
    ::kill(-pid, SIGKILL);
}

TEST_F(HelpGen, ACompilerThatNeverStartsEndsTheBuildWithItsMessage) {
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    struct Case {
        std::string command;
        int message;
        const char* text;
    } cases[] = {
        // Nothing there to start.
        {(m_files / "missing" / "hc31").string() + " ^.hpj", msg::ShellExecuteError,
         "Error occurred when starting the Help Compiler (ShellExecute: returned error 2)!"},
        // A wrapper that starts and finds no compiler: the shell's 127.
        {"", msg::CantRunCompiler, "Can't run the help compiler"},
    };
    // An empty command marks the case that goes through a script. That script starts properly and
    // exits with 127, while the other command points to a path where nothing exists, so starting
    // itself fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        if (c.command.empty())
            setCompiler("exit 127\n");
        else
            setCompilerCommand(c.command);
        ScriptedMessages sink;
        sink.expect(c.message);
        createHelp(w, compileOptions);
        ASSERT_EQ(sink.recorded().size(), 1u);
        EXPECT_EQ(sink.recorded()[0].text.rfind(c.text, 0), 0u) << sink.recorded()[0].text;
        // The progress window must not stay behind when the compiler fails to run.
        EXPECT_EQ(progressWindow(), nullptr);
    }
}

TEST_F(HelpGen, CancelDuringTheRtfOfTenThousandTopicsEndsTheBuildWhileTheWindowLives) {
    // Texts of about 3 KB, so that writing them lasts past the window's
    // first frames, also with the topics converted ahead.
    FolderWindow* w = openHelpFolder(10000, 50);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* how;
        std::function<void(HelpProgressWindow&)> cancel;
    } cases[] = {
        {"the Cancel button", [](HelpProgressWindow& p) { click(p.cancelButton()); }},
        // Escape in the dialog, or the program ended from outside (which
        // rejects every modal dialog): the build ends as by Cancel instead
        // of running on under a dialog that has gone.
        {"the dialog's reject",
         [](HelpProgressWindow&) {
             HelpGenDialog* dialog = visibleWindow<HelpGenDialog>();
             ASSERT_NE(dialog, nullptr);
             dialog->reject();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedMessages sink;
        sink.expect(msg::OperationCanceled);
        // Ticks count only while `building` is set, from just before OK until createHelp()
        // returns. Timer events from opening the folder or the dialog thus cannot make a blocked
        // event loop look alive.
        int ticks = 0;
        bool building = false;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] { ticks += building ? 1 : 0; });
        heartbeat.start(1);
        int frames = 0;
        std::string detail;
        // Armed before createHelp() with a limit of two minutes instead of the usual twenty
        // seconds, since ten thousand topics may take long to reach the writing phase.
        whenFound(
            [] {
                HelpProgressWindow* p = progressWindow();
                // Cancelled once the window has been animated while it ran.
                return p && p->phaseLine()->text() == "Writing Topics" && p->framesShown() > 0
                           ? p
                           : nullptr;
            },
            [&](QWidget* p) {
                auto* progress = static_cast<HelpProgressWindow*>(p);
                // The line is copied before cancelling, while it still shows the progress of the
                // running build.
                detail = progress->detailLine()->text().toStdString();
                c.cancel(*progress);
                // The animation must stop at once, within the cancelling call, and not only when
                // the build has wound up.
                EXPECT_FALSE(progress->animating());
                frames = progress->framesShown();
            },
            120000);
        createHelp(w, [&](HelpGenDialog& d) {
            d.box(HelpGenDialog::kJustRtf)->setChecked(true);
            building = true;
        });
        building = false;
        EXPECT_TRUE(sink.allMet());
        // The build ran in the event loop: timers fired and the window was
        // painted while it ran.
        EXPECT_GT(ticks, 0);
        EXPECT_GT(frames, 0);
        // The detail line counts the topics as they are written (and the
        // contents topic the build makes).
        EXPECT_EQ(detail.rfind("Topic ", 0), 0u) << detail;
        // The total is the folder's 10000 topics plus the one contents topic, hence 10001.
        EXPECT_NE(detail.find(" of 10001"), std::string::npos) << detail;
        // No project file exists, so the build ended before the step that writes it; a cancel that
        // only closed the windows would leave one behind.
        EXPECT_FALSE(std::filesystem::exists(output(".HPJ")));
    }
}

TEST_F(HelpGen, ASmartBuildAfterTheFolderWasClosedAndOpenedAgainReusesTheLastOne) {
    FolderWindow* w = openHelpFolder(50);
    ASSERT_NE(w, nullptr);
    // The folder keeps its options already: the builds change nothing in it.
    helpgen::HelpGenOptions o;
    o.title = "Smart";
    o.justRtf = true;
    o.smartBuild = true;
    helpgen::storeHelpGenOptions(w->folder(), o);
    ASSERT_TRUE(w->runCommand(cmd::SaveFolder));
    const auto okAsStored = [](HelpGenDialog& d) {
        // createHelp() has just typed "Test Help" over the stored title. Putting "Smart" back
        // keeps the options equal to the record, so OK changes nothing in the folder.
        d.edit(HelpGenDialog::kTitle)->setText("Smart");
        EXPECT_TRUE(d.box(HelpGenDialog::kSmartBuild)->isChecked());
    };
    {
        ScriptedMessages sink;
        sink.expect(msg::RtfFilesCreated);
        createHelp(w, okAsStored);
    }
    EXPECT_FALSE(w->folder().modified());
    // Inode and modification time are kept along with the bytes: a file rewritten with the same
    // content would match in its bytes but differ in its time, and a replaced one normally in its
    // inode.
    struct stat first {};
    ASSERT_EQ(::stat(output(".RTF").c_str(), &first), 0);
    const std::string rtf = readFileBytes(output(".RTF"));

    // Closed and opened again: a new window with a new work directory; the
    // cache is the command line's.
    ASSERT_TRUE(w->runCommand(cmd::CloseFolder));
    // Lets the closing finish in the event loop before the windows are counted. From here on the
    // old `w` must not be used; it is set anew by open().
    settle();
    ASSERT_TRUE(folderWindows().empty());
    w = open(m_folderPath);
    ASSERT_NE(w, nullptr);
    {
        ScriptedMessages sink;
        sink.expect(msg::RtfFilesCreated);
        createHelp(w, okAsStored);
    }
    // Nothing changed: the RTF file of the first build stands as it was.
    struct stat second {};
    ASSERT_EQ(::stat(output(".RTF").c_str(), &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino);
    EXPECT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
    EXPECT_EQ(second.st_mtim.tv_sec, first.st_mtim.tv_sec);
    EXPECT_EQ(readFileBytes(output(".RTF")), rtf);
}

TEST_F(HelpGen, F9InATopicEditorStoresItsTextAndBuildsTheFolder) {
    FolderWindow* w = openHelpFolder();
    ASSERT_NE(w, nullptr);
    // Exactly one topic is selected, so that the command opens one editor and the list below has a
    // single entry.
    w->folder().list().clearSelection();
    w->folder().list().setSelected(0, true);
    frame().runCommand(cmd::OpenSelectedTopics);
    const QList<app::QzMDIChild*> editors = frame().documentWindows(app::ChildKind::TopicEditor);
    ASSERT_EQ(editors.size(), 1);
    auto* editor = static_cast<app::TopicEditor*>(editors.front());
    QTest::keyClicks(editor->editor(), "Freshly typed ");
    ASSERT_TRUE(editor->modified());
    // The command at the end goes to the frame and not to the folder window, so the editor must be
    // the active child for the test to start from it.
    ASSERT_EQ(frame().activeChild(), editor);
    ScriptedMessages sink;
    sink.expect(msg::RtfFilesCreated);
    bool storedFirst = false;
    whenFound([] { return visibleWindow<HelpGenDialog>(); },
              [&](QWidget* d) {
                  auto& dialog = *static_cast<HelpGenDialog*>(d);
                  // The editor's text went into the folder before the dialog opened.
                  storedFirst = !editor->modified();
                  dialog.edit(HelpGenDialog::kTitle)->setText("Test Help");
                  dialog.box(HelpGenDialog::kJustRtf)->setChecked(true);
                  click(dialog.okButton());
              });
    frame().runCommand(cmd::CreateHelp);
    EXPECT_TRUE(storedFirst);
    // The typed words were never saved by hand, so finding them in the RTF file shows that the
    // build used the text just taken from the editor.
    EXPECT_NE(readFileBytes(output(".RTF")).find("Freshly typed"), std::string::npos);
}
