// The built program as separate processes: one instance per user, a second
// start hands its file over and ends, and a termination signal closes the
// frame like Exit (preference file written), cleanly under the sanitizers;
// with unsaved changes and a box open it still ends in time, and the next
// start gives the changes back.
#include "appfixture.h"
#include "core/base/ownedtemporary.h"
#include "core/folder/recoverystore.h"
#include "core/settings/preferencefile.h"
#include "folderbytes.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace topicraft::testing {
namespace {

class Process : public AppFixture {
protected:
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TOPICRAFT_HOME"), QString::fromStdString(configDir().string()));
        env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(m_tmp.path().string()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                   QString::fromStdString(runtimeDir().string()));
        return env;
    }
    void start(QProcess& p, const QStringList& arguments) const {
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(TOPICRAFT_APP), arguments);
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    // The first instance listens once its start-up is under way.
    bool waitForSocket() const {
        for (int i = 0; i < 300; ++i) {
            if (std::filesystem::exists(runtimeDir() / "topicraft" / "topicraft.socket"))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    // One command to the running program over its socket; its reply.
    std::string send(const std::string& command) const {
        QLocalSocket socket;
        socket.connectToServer(
            QString::fromStdString((runtimeDir() / "topicraft" / "topicraft.socket").string()));
        if (!socket.waitForConnected(5000))
            return {};
        socket.write(QByteArray::fromStdString(command + "\n"));
        socket.flush();
        std::string reply;
        while (reply.find('\n') == std::string::npos && socket.waitForReadyRead(5000))
            reply += socket.readAll().toStdString();
        return reply.substr(0, reply.find('\n'));
    }
    int endWith(QProcess& p, int signal) const {
        ::kill(static_cast<pid_t>(p.processId()), signal);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return p.exitCode();
    }
};

TEST_F(Process, SecondStartHandsItsFileToTheFirstAndEnds) {
    const auto txt = file("handed.txt", "hello");
    QProcess first;
    start(first, {});
    ASSERT_TRUE(waitForSocket());

    QProcess second;
    second.setWorkingDirectory(QString::fromStdString(m_files.path().string()));
    // A relative name: the first instance must get the file the second meant.
    start(second, {QStringLiteral("::00002 handed.txt::OPENTXTWIN")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The handed file is the one recently used when the first one ends.
    QTest::qWait(500);
    EXPECT_EQ(endWith(first, SIGTERM), 0);
    auto prefs = settings::PreferenceFile::load(configDir() / "TOPICRFT.PRF");
    ASSERT_EQ(prefs.recentFiles.size(), 1u);
    EXPECT_EQ(prefs.recentFiles[0].secondPath, txt.string());
}

TEST_F(Process, InterruptClosesLikeExitAndWritesThePreferences) {
    QProcess first;
    start(first, {});
    ASSERT_TRUE(waitForSocket());
    QTest::qWait(2500); // past the start-up notice
    EXPECT_EQ(endWith(first, SIGINT), 0);
    EXPECT_TRUE(std::filesystem::exists(configDir() / "TOPICRFT.PRF"));
    EXPECT_FALSE(std::filesystem::exists(runtimeDir() / "topicraft" / "topicraft.socket"));
}

class ProcessRecovery : public Process {
protected:
    int m_ends = 0;
    std::filesystem::path storeDir() const { return configDir() / "RECOVERY"; }
    // The entries in the store with the pid of the process that wrote them.
    std::vector<std::pair<long, folder::RecoveryEntry>> entries() const {
        std::vector<std::pair<long, folder::RecoveryEntry>> out;
        if (!std::filesystem::exists(storeDir()))
            return out;
        for (const auto& f : std::filesystem::directory_iterator(storeDir())) {
            const std::string name = f.path().filename().string();
            if (!folder::RecoveryStore::isEntryName(name))
                continue;
            const std::string tag(fileio::ownerTagOf(name));
            if (auto e = folder::RecoveryEntry::fromBytes(readFileBytes(f.path())))
                out.emplace_back(std::stol(tag.substr(tag.find('-') + 1)), *e);
        }
        return out;
    }
    // Waits until the store holds `count` entries, all written by `pid`.
    bool waitForEntriesOf(qint64 pid, std::size_t count) const {
        return QTest::qWaitFor(
            [&] {
                const auto all = entries();
                return all.size() == count &&
                       std::all_of(all.begin(), all.end(),
                                   [pid](const auto& e) { return e.first == pid; });
            },
            30000);
    }
    // The texts kept, by topic name ("" for the text file).
    std::map<std::string, std::string> keptTexts() const {
        std::map<std::string, std::string> out;
        for (const auto& [pid, e] : entries())
            out[e.topic] = e.text;
        return out;
    }
    void startAnswering(QProcess& p, const char* answer) const {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TOPICRAFT_TEST_RECOVERY_ANSWER"), QString::fromLatin1(answer));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(TOPICRAFT_APP), {});
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    // Sends SIGTERM; the milliseconds until the program had ended.
    qint64 terminate(QProcess& p) {
        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        EXPECT_TRUE(p.waitForFinished(30000));
        const qint64 took = clock.elapsed();
        // Shown with --gtest_output=xml: how long the end took.
        RecordProperty("end_after_sigterm_ms_" + std::to_string(++m_ends), std::to_string(took));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        return took;
    }
};

TEST_F(ProcessRecovery, SigtermWithAChangeAndABoxOpenEndsInTimeAndTheNextStartRestoresIt) {
    const auto txt = file("notes.txt", "as saved on disk\r\n");
    const std::string typed = "typed and never saved\r\nsecond line\r\n";
    const std::string folderBytesOnDisk =
        folderBytes(9049, 1,
                    {{"Intro", "the saved topic", newRecord36(false, false, 0)},
                     {"Other", "other", newRecord36(false, false, 1)}},
                    newHeader834());
    const auto qxn = file("HELP.QXN", folderBytesOnDisk);
    const std::string typedTopic = "a topic typed into\r\nand never saved";
    // The changes the program holds unsaved come from an earlier run that
    // was killed: the program restores them into an editor of the file and
    // a topic editor of the folder.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        folder::RecoveryStore::Problem problem{};
        auto store = folder::RecoveryStore::open(storeDir(), problem);
        folder::RecoveryEntry e;
        e.document = txt.string();
        e.text = typed;
        folder::RecoveryEntry t;
        t.kind = folder::RecoveryEntry::Kind::Topic;
        t.document = qxn.string();
        t.topic = "Intro";
        t.text = typedTopic;
        t.savedAt = 1;
        const bool ok = store.write(folder::RecoveryStore::newEntryName(), e) &&
                        store.write(folder::RecoveryStore::newEntryName(), t);
        ::_exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::map<std::string, std::string> changes = {{"", typed}, {"Intro", typedTopic}};

    QProcess first;
    startAnswering(first, "restore");
    ASSERT_TRUE(waitForEntriesOf(first.processId(), 2));
    EXPECT_EQ(keptTexts(), changes);
    // A box that waits for an answer: the socket asks to open a file in a
    // folder that does not exist, and the program says BUSY while it shows.
    ASSERT_EQ(send("OpenFile(\"" + (m_files / "no such folder" / "x.txt").string() + "\")"), "ACK");
    ASSERT_TRUE(QTest::qWaitFor([&] { return send("RestoreMin") == "BUSY"; }, 10000));

    EXPECT_LT(terminate(first), 5000);
    EXPECT_EQ(keptTexts(), changes);
    EXPECT_EQ(readFileBytes(txt), "as saved on disk\r\n");
    EXPECT_EQ(readFileBytes(qxn), folderBytesOnDisk);

    // The next start gives the change back into the file's window, whose
    // own copy then holds it: even a kill -9 does not take it.
    QProcess second;
    startAnswering(second, "restore");
    ASSERT_TRUE(waitForEntriesOf(second.processId(), 2));
    second.kill();
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(keptTexts(), changes);
    EXPECT_EQ(readFileBytes(txt), "as saved on disk\r\n");

    // Discarded, the change is gone for good.
    QProcess third;
    startAnswering(third, "discard");
    ASSERT_TRUE(waitForSocket());
    ASSERT_TRUE(QTest::qWaitFor([&] { return entries().empty(); }, 30000));
    EXPECT_LT(terminate(third), 5000);
    EXPECT_TRUE(entries().empty());
}

} // namespace
} // namespace topicraft::testing
