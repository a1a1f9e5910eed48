// The built program as separate processes: one instance per user, a second
// start hands its file over and ends, and a termination signal closes the
// frame like Exit (preference file written), cleanly under the sanitizers.
#include "appfixture.h"
#include "core/settings/preferencefile.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <csignal>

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

} // namespace
} // namespace topicraft::testing
