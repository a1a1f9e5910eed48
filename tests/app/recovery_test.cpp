// Recovery copies in the desktop program: written when the user leaves an
// edit window and on the autosave, gone once the change is saved or
// declined, kept when the program is ended from outside, and offered back
// at the next start.
#include "app/editors/textfileeditor.h"
#include "app/shell/isessionmanager.h"
#include "app/shell/recoverykeeper.h"
#include "app/shell/shutdownwatchdog.h"
#include "app/shell/terminationnotifier.h"
#include "appfixture.h"
#include "core/base/termination.h"
#include "core/folder/recoverystore.h"

#include <QDialog>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace topicraft::testing {
namespace {

namespace fs = std::filesystem;
using folder::RecoveryEntry;
using folder::RecoveryStore;

// Runs a real frame against the recovery store under the configuration directory and checks the
// entry files, the editors and the messages. Copies come about in two ways: a test types into an
// editor of the running frame, or a forked child writes entries through the store before a frame
// starts and offers them. Scripted answers are set before the start or the close that asks for
// them. The last two tests stand apart from the frame: one sends real signals to this process, the
// other watches a child process end.
class Recovery : public AppFixture {
protected:
    fs::path storeDir() const { return configDir() / "RECOVERY"; }

    // Every entry file in the store, read as the next start would.
    std::vector<RecoveryEntry> entries() const {
        std::vector<RecoveryEntry> out;
        // A store folder that was not made yet counts as an empty store, so tests may ask before
        // the first copy is written.
        if (!fs::exists(storeDir()))
            return out;
        for (const auto& f : fs::directory_iterator(storeDir())) {
            // Files under other names are passed over, so they do not count in the sizes that the
            // tests compare.
            if (!RecoveryStore::isEntryName(f.path().filename().string()))
                continue;
            auto e = RecoveryEntry::fromBytes(readFileBytes(f.path()));
            // A file with an entry name that cannot be parsed fails the test here, but the reading
            // goes on and returns the others.
            EXPECT_TRUE(e.has_value()) << f.path();
            if (e)
                out.push_back(*e);
        }
        // A directory is listed in no particular order; sorting by text gives the callers a stable
        // one.
        std::sort(out.begin(), out.end(),
                  [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.text < b.text; });
        return out;
    }

    // The entries as a run that has ended left them.
    void leaveBehind(const std::vector<RecoveryEntry>& left) const {
        // The child is a process of its own and is gone by the time a frame starts. It ends with
        // _exit, so neither the store's destructor nor the copied test fixture cleans up anything
        // on the way out.
        const pid_t pid = ::fork();
        // A failed assert here leaves only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RecoveryStore::Problem problem{};
            RecoveryStore store = RecoveryStore::open(storeDir(), problem);
            for (const RecoveryEntry& e : left)
                if (!store.write(RecoveryStore::newEntryName(), e))
                    ::_exit(3);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // An empty path gives an entry without a document, which is how a text that had no file yet is
    // described.
    static RecoveryEntry textEntry(const fs::path& file, std::string text, std::int64_t at) {
        RecoveryEntry e;
        e.kind = RecoveryEntry::Kind::TextFile;
        e.document = file.string();
        e.text = std::move(text);
        e.savedAt = at;
        return e;
    }

    app::TextFileEditor* typeInto(const fs::path& path, const QString& text) {
        auto* editor = frame().openTextEditor(path);
        if (editor) {
            // The insertion replaces the selection, so the editor holds just the new text: "old a"
            // becomes "typed", not "typedold a".
            editor->editor()->selectAll();
            editor->editor()->insertPlainText(text);
        }
        return editor;
    }

    // The text file editors of the frame, by their text.
    std::map<std::string, app::TextFileEditor*> editorsByText() {
        // The text is the key, so two editors with equal text would show up as one; the tests give
        // each a text of its own.
        std::map<std::string, app::TextFileEditor*> out;
        for (app::QzMDIChild* c : frame().documentWindows(app::ChildKind::TextEditor)) {
            // The cast relies on the list above being limited to the text editor kind.
            auto* e = static_cast<app::TextFileEditor*>(c);
            out[e->currentText()] = e;
        }
        return out;
    }
};

TEST_F(Recovery, ACopyIsWrittenWhenTheUserLeavesTheWindowAndOnTheAutosave) {
    auto& f = startFrame();
    const auto a = file("a.txt", "old a");
    const auto b = file("b.txt", "old b");
    auto* ea = typeInto(a, QStringLiteral("typed"));
    ASSERT_TRUE(ea);
    // Typing by itself writes nothing; the window has to be left first.
    EXPECT_TRUE(entries().empty());

    // Opening the second file activates its window, which is the leaving that triggers the copy.
    // The second file is unchanged, so the store holds one entry and not two.
    auto* eb = f.openTextEditor(b);
    ASSERT_TRUE(eb);
    ASSERT_EQ(f.activeChild(), eb);
    auto kept = entries();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].kind, RecoveryEntry::Kind::TextFile);
    EXPECT_EQ(kept[0].document, a.string());
    EXPECT_EQ(kept[0].text, "typed");

    // Typing on in the same window waits for the autosave: a kill now
    // loses what was typed since the copy, no more.
    f.mdiArea()->setActiveSubWindow(ea);
    ea->editor()->moveCursor(QTextCursor::End);
    ea->editor()->insertPlainText(QStringLiteral(" more"));
    EXPECT_EQ(entries()[0].text, "typed");
    f.recovery()->autosave();
    kept = entries();
    // The new copy takes the place of the old one; a second entry for the same document would make
    // the size 2.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, "typed more");

    // Saved, the change needs no copy.
    ASSERT_TRUE(ea->save());
    f.recovery()->autosave();
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(readFileBytes(a), "typed more");
}

TEST_F(Recovery, AnOrderlyExitRemovesTheCopiesOfDeclinedChanges) {
    startFrame();
    const auto a = file("a.txt", "old");
    ASSERT_TRUE(typeInto(a, QStringLiteral("declined")));
    frame().recovery()->autosave();
    // Without this check the empty store at the end would prove nothing, as there might have been
    // no copy to remove.
    ASSERT_EQ(entries().size(), 1u);
    m_messages.expect(msg::FileChangedSave, platform::ResultNo);
    ASSERT_TRUE(closeFrame());
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(readFileBytes(a), "old");
}

TEST_F(Recovery, EndedFromOutsideWithABoxOpenTheBoxClosesAndTheCopiesStay) {
    auto& f = startFrame();
    const auto a = file("a.txt", "on disk");
    ASSERT_TRUE(typeInto(a, QStringLiteral("typed, never saved")));
    // The request comes while a box waits for its answer.
    QDialog box;
    // exec() runs an event loop of its own, so the timer fires while the box is open. The box must
    // then end as rejected without any click.
    QTimer::singleShot(50, &f, [&f] { f.endFromOutside(); });
    EXPECT_EQ(box.exec(), QDialog::Rejected);
    // The frame goes away through the event loop, not within the call, so the test waits up to
    // three seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.isVisible(); }, 3000));
    EXPECT_TRUE(f.documentWindows().isEmpty());
    EXPECT_TRUE(fs::exists(configDir() / "TOPICRFT.PRF"));
    EXPECT_EQ(readFileBytes(a), "on disk");
    // The edit windows have already gone without a question, so no answer is scripted; the copy
    // has to outlast this close as well.
    ASSERT_TRUE(closeFrame());
    const auto kept = entries();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, "typed, never saved");
    EXPECT_EQ(kept[0].document, a.string());
}

TEST_F(Recovery, EndedFromOutsideBeforeStartUpTheStartUpNeverRuns) {
    // The frame is built by hand here so that the request can arrive between show() and startUp().
    app::TOrganizerFrame early({.startupNotice = false, .installMessageSink = false});
    early.show();
    early.endFromOutside();
    EXPECT_TRUE(QTest::qWaitFor([&early] { return !early.isVisible(); }, 3000));
    EXPECT_FALSE(early.startUp({}));
    EXPECT_FALSE(early.started());
    // Not even the store's folder is made when the start-up is refused.
    EXPECT_FALSE(fs::exists(storeDir()));
}

// The desktop session manager that never lets the program ask.
struct NoQuestions : app::ISessionManager {
    bool allowsInteraction() override { return false; }
    void release() override { ++released; }
    void cancel() override { ++cancelled; }
    int released = 0, cancelled = 0;
};

TEST_F(Recovery, EndOfSessionWithoutLeaveToAskKeepsCopiesAndEnds) {
    auto& f = startFrame();
    const auto a = file("a.txt", "on disk");
    ASSERT_TRUE(typeInto(a, QStringLiteral("at logout")));
    NoQuestions session;
    f.commitSession(session);
    // Cancelling would stop the logout; lacking leave to ask, the frame must end on its copies
    // alone.
    EXPECT_EQ(session.cancelled, 0);
    EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.isVisible(); }, 3000));
    ASSERT_TRUE(closeFrame());
    const auto kept = entries();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, "at logout");
    EXPECT_EQ(readFileBytes(a), "on disk");
}

TEST_F(Recovery, TheNextStartOffersWhatAnEndedRunLeft) {
    const struct {
        const char* what;
        int answer;
        bool restored;
        // Five entries are left behind each time. Restoring gives four copies of the new run plus
        // the topic that stayed, 5 again; discarding leaves 0; putting it off leaves the 5
        // untouched.
        std::size_t storeAfter; // entries left in the store
    } cases[] = {
        // Restored copies become the new run's own; the topic, whose folder
        // cannot open here, stays for the next start.
        {"restore", platform::ResultYes, true, 5},
        {"discard", platform::ResultNo, false, 0},
        {"later", platform::ResultCancel, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own five entries, not from what the case before left over.
        fs::remove_all(storeDir());
        const auto kept = file("kept.txt", "on disk");
        const auto folderFile = file("HELP.QXN", "not opened");
        RecoveryEntry topic;
        topic.kind = RecoveryEntry::Kind::Topic;
        topic.document = folderFile.string();
        topic.topic = "Intro";
        topic.text = "4 topic text";
        topic.savedAt = 4;
        // A topic of a folder that never had a name has nowhere to go back
        // to but an untitled window.
        RecoveryEntry unnamed = topic;
        unnamed.document.clear();
        unnamed.topic = "Draft";
        unnamed.text = "5 topic of an unnamed folder";
        unnamed.savedAt = 5;
        leaveBehind(
            {textEntry(kept, "1 recovered into its file", 1), textEntry({}, "2 untitled words", 2),
             textEntry(m_files / "removed.txt", "3 from a removed file", 3), topic, unnamed});

        ScriptedMessages script;
        script.expect(msg::RecoveryOffer, c.answer);
        // The order matters: first the attempt to open the topic's folder fails, then the summary
        // says that something was not restored.
        if (c.restored)
            script.expect(msg::FolderWindowsUnavailable).expect(msg::RecoveryNotRestored);
        auto& f = startFrame();
        EXPECT_TRUE(script.allMet());
        ASSERT_FALSE(script.recorded().empty());
        const std::string& offer = script.recorded()[0].text;
        for (const char* named : {"kept.txt", "Untitled text file", "removed.txt", "\"Intro\"",
                                  "\"Draft\" of a ZestFolder never saved"})
            EXPECT_NE(offer.find(named), std::string::npos) << named;

        auto editors = editorsByText();
        if (c.restored) {
            // Four of the five: the topic "Intro" needs its folder, while the topic of the unnamed
            // folder comes back as a plain untitled text.
            ASSERT_EQ(editors.size(), 4u);
            auto* intoFile = editors["1 recovered into its file"];
            // Looking up a missing text adds a null editor to the map. The assert ends the test
            // then, so the map's size can still be used for the close below.
            ASSERT_TRUE(intoFile);
            EXPECT_EQ(intoFile->documentPath(), kept);
            EXPECT_TRUE(intoFile->modified());
            for (const char* text :
                 {"2 untitled words", "3 from a removed file", "5 topic of an unnamed folder"}) {
                ASSERT_TRUE(editors[text]) << text;
                EXPECT_TRUE(editors[text]->untitled());
                EXPECT_TRUE(editors[text]->modified());
            }
        } else {
            EXPECT_TRUE(editors.empty());
        }
        // Restoring changes the window only; the file keeps its old content until the user saves.
        EXPECT_EQ(readFileBytes(kept), "on disk");
        EXPECT_EQ(entries().size(), c.storeAfter);

        // The copies of this run go with the declined changes; what was
        // kept for later is offered again.
        for (std::size_t i = 0; i < editors.size(); ++i)
            script.expect(i == 0 ? msg::FileChangedSave : msg::UntitledFileChanged,
                          platform::ResultNo);
        if (c.restored) {
            // Close order is creation order: the file, then the untitled ones.
            ASSERT_TRUE(closeFrame());
            // The four declined changes take their copies with them, 5 - 4 = 1, and the topic
            // remains.
            ASSERT_EQ(entries().size(), 1u);
            EXPECT_EQ(entries()[0].topic, "Intro");
        } else {
            ASSERT_TRUE(closeFrame());
            EXPECT_EQ(entries().size(), c.storeAfter);
        }
    }
}

TEST_F(Recovery, ADamagedCopyIsReportedOnceAndTheOthersAreStillOffered) {
    const auto a = file("a.txt", "on disk");
    leaveBehind({textEntry(a, "sound", 1), textEntry(a, "to be damaged", 2)});
    for (const auto& f : fs::directory_iterator(storeDir())) {
        const std::string bytes = readFileBytes(f.path());
        // Three bytes off the end are enough to make the entry incomplete, while its name still
        // marks it as an entry.
        if (bytes.find("to be damaged") != std::string::npos)
            writeFileBytes(f.path(), bytes.substr(0, bytes.size() - 3));
    }
    {
        // The script covers the first start only; it goes out of scope before the second start
        // gets one of its own.
        ScriptedMessages script;
        script.expect(msg::RecoveryDamaged).expect(msg::RecoveryOffer, platform::ResultCancel);
        startFrame();
        ASSERT_EQ(script.recorded().size(), 2u);
        EXPECT_NE(script.recorded()[0].text.find("it is cut short"), std::string::npos);
        EXPECT_NE(script.recorded()[0].text.find(".damaged"), std::string::npos);
        ASSERT_TRUE(closeFrame());
    }
    ScriptedMessages script;
    // Only the offer is expected this time, since the damaged copy was reported at the start
    // before.
    script.expect(msg::RecoveryOffer, platform::ResultNo);
    startFrame();
    ASSERT_TRUE(closeFrame());
    EXPECT_TRUE(entries().empty());
}

TEST(TerminationNotifier, EachSignalReachesTheEventLoopOfAnOpenBox) {
    app::TerminationNotifier notifier;
    // This has to hold before the signals are sent: by default either of them would end the test
    // process.
    ASSERT_TRUE(notifier.active());
    std::vector<std::pair<int, int>> seen;
    QDialog box;
    QObject::connect(&notifier, &app::TerminationNotifier::requested, &box,
                     [&](int signal, int count) {
                         seen.emplace_back(signal, count);
                         if (count == 2)
                             box.done(QDialog::Accepted);
                     });
    QTimer::singleShot(20, &box, [] {
        ::kill(::getpid(), SIGTERM);
        ::kill(::getpid(), SIGHUP);
    });
    // Without the notices the box would wait for good.
    QTimer::singleShot(5000, &box, [&box] { box.done(QDialog::Rejected); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    // The count runs on across different signals: SIGTERM arrives as 1 and SIGHUP as 2, and the
    // second one closes the box.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{SIGTERM, 1}, {SIGHUP, 2}}));
    // The request outlives the notifier's test, so it is cleared for whatever runs next in this
    // process.
    clearTerminationRequest();
}

TEST(ShutdownWatchdog, EndsAStalledProcessAndLetsAFinishedOneEndItsOwnWay) {
    const struct {
        const char* what;
        bool stall;
        int status;
    } cases[] = {
        {"stalled", true, app::ShutdownWatchdog::kStalledExitCode},
        {"finished in time", false, 0},
    };
    for (const auto& c : cases) {
        // The watchdog ends the whole process, so it is tried in a child and judged by the exit
        // status.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            {
                app::ShutdownWatchdog watchdog;
                // The stalled child sleeps up to 20 seconds against a limit of 100 ms, so only the
                // watchdog can give the expected status; without it the child would end with 0.
                // The other child leaves the block at once, and the watchdog is destroyed long
                // before its 2000 ms are over.
                watchdog.arm(std::chrono::milliseconds(c.stall ? 100 : 2000));
                if (c.stall)
                    ::sleep(20);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what;
    }
}

} // namespace
} // namespace topicraft::testing
