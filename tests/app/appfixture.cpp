/*
 * Gives a test a desktop of its own: the constructor points the environment at temporary
 * directories and puts fake desktop tools first on the PATH, before any frame exists to read them.
 * startFrame then builds, prepares, shows and starts a frame, and the destructor closes it before
 * the saved variables are put back. The fakes that log append a line per call to files in m_bin,
 * which shellToolCalls and xdgOpenCalls poll. whenModal answers dialogs from a timer that fires
 * inside their event loops.
 */
#include "appfixture.h"

#include "core/settings/programsettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace topicraft::testing {

namespace {

void writeExecutable(const std::filesystem::path& path, std::string_view script) {
    writeFileBytes(path, script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

} // namespace

AppFixture::AppFixture() {
    setenv("TOPICRAFT_HOME", m_config.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
    // The start-up writes the desktop's file-type entries here, never into
    // the real user's data directory.
    const char* data = std::getenv("XDG_DATA_HOME");
    // An optional keeps "unset" apart from "set but empty", so the destructor can restore either.
    m_oldDataHome = data ? std::optional<std::string>(data) : std::nullopt;
    setenv("XDG_DATA_HOME", m_data.path().c_str(), 1);
    // ... and the default application for the type here.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    m_oldConfigHome = config ? std::optional<std::string>(config) : std::nullopt;
    setenv("XDG_CONFIG_HOME", m_desktopConfig.path().c_str(), 1);
    // The XDG rules want the runtime directory open to its owner only, mode 0700.
    std::filesystem::permissions(m_runtime.path(), std::filesystem::perms::owner_all);
    settings::ProgramSettings::forgetLongFileNames();
    // Not the first start of this version: that one opens the welcome help.
    writeIni("[INIT]\r\nVersionName=TOPICRAFT PRO 3.0\r\n");
    // The desktop: xdg-mime knows a handler for everything, xdg-open notes
    // what it is given.
    const std::string log = (m_bin.path() / "xdg-open.log").string();
    // A call made in /tmp with the argument a.txt is logged as "/tmp|a.txt".
    writeExecutable(m_bin / "xdg-open",
                    "#!/bin/sh\nprintf '%s|%s\\n' \"$PWD\" \"$*\" >> '" + log + "'\n");
    writeExecutable(m_bin / "xdg-mime", "#!/bin/sh\necho handler.desktop\n");
    // The desktop's database tools note that they ran, and on what.
    const std::string tools = (m_bin.path() / "shell-tools.log").string();
    for (const char* tool : {"update-mime-database", "update-desktop-database"})
        writeExecutable(m_bin / tool,
                        std::string("#!/bin/sh\necho \"") + tool + " $*\" >> '" + tools + "'\n");
    const char* path = std::getenv("PATH");
    m_oldPath = path ? path : "";
    // Being first, the fakes hide real tools of the same names; the old PATH stays behind them for
    // everything else.
    setenv("PATH", (m_bin.path().string() + ":" + m_oldPath).c_str(), 1);
    const char* tmp = std::getenv("TMPDIR");
    m_oldTmp = tmp ? tmp : "";
    setenv("TMPDIR", m_tmp.path().c_str(), 1);
}

AppFixture::~AppFixture() {
    // The frame closes while its directories and the fake tools are still in force.
    if (m_frame)
        closeFrame();
    setenv("PATH", m_oldPath.c_str(), 1);
    if (m_oldDataHome)
        setenv("XDG_DATA_HOME", m_oldDataHome->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (m_oldConfigHome)
        setenv("XDG_CONFIG_HOME", m_oldConfigHome->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // Here an empty saved value stands for unset, unlike the two optionals above.
    if (m_oldTmp.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", m_oldTmp.c_str(), 1);
}

app::TOrganizerFrame& AppFixture::startFrame(const QStringList& arguments, bool socket,
                                             bool notice) {
    app::TOrganizerFrame::Options options;
    options.startupNotice = notice;
    options.installMessageSink = false;
    if (socket)
        options.socketPath = socketPath();
    m_frame = std::make_unique<app::TOrganizerFrame>(options);
    // The hook runs before show and startUp, so what a test installs is in place for both.
    prepareFrame(*m_frame);
    m_frame->show();
    // Keys reach the frame's shortcuts only while it is the active window.
    QApplication::setActiveWindow(m_frame.get());
    m_frame->startUp(arguments);
    return *m_frame;
}

bool AppFixture::closeFrame() {
    // A frame that ended its own start-up has closed already.
    const bool closed = !m_frame->isVisible() || m_frame->close();
    // A frame that refuses to close is kept, and the test can go on using it.
    if (closed) {
        m_frame.reset();
        QApplication::processEvents();
    }
    return closed;
}

QString AppFixture::socketPath() const {
    return QString::fromStdString((m_runtime.path() / "topicraft.socket").string());
}

std::filesystem::path AppFixture::file(std::string_view name, std::string_view bytes) {
    const auto path = m_files / name;
    writeFileBytes(path, bytes);
    return path;
}

void AppFixture::writeIni(std::string_view text) {
    writeFileBytes(m_config / "TOPICRFT.INI", text);
}

std::string AppFixture::shellToolCalls(std::size_t lines, int ms) const {
    const auto log = m_bin / "shell-tools.log";
    QElapsedTimer clock;
    clock.start();
    std::string calls;
    while (true) {
        calls = std::filesystem::exists(log) ? readFileBytes(log) : std::string();
        // Lines are counted by their newline, so one still being written does not end the wait.
        // After ms the calls so far are returned, and it is for the test to compare them.
        if (std::count(calls.begin(), calls.end(), '\n') >= static_cast<long>(lines) ||
            clock.elapsed() > ms)
            return calls;
        // qWait keeps the event loop running, so the program can go on working meanwhile.
        QTest::qWait(20);
    }
}

std::string AppFixture::xdgOpenCalls(bool wait) const {
    const auto log = m_bin / "xdg-open.log";
    QElapsedTimer clock;
    clock.start();
    std::string calls;
    // The log is read before wait is looked at: without wait this is a single look, with it the
    // first newline or 10 seconds ends the loop.
    while ((calls = readFileBytes(log)).find('\n') == std::string::npos && wait &&
           clock.elapsed() < 10000)
        QTest::qWait(20);
    return calls;
}

void AppFixture::removeDesktopApplications() {
    // Replaces the constructor's script: success with no output names no handler.
    writeExecutable(m_bin / "xdg-mime", "#!/bin/sh\nexit 0\n");
}

void whenModal(std::function<void(QWidget*)> action, int ms) {
    // Both objects are on the heap because this function returns before the dialog opens; the
    // lambda releases them whichever way it ends.
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, ms] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The timer is stopped before the action, which may run an event loop of its own and
            // would otherwise be started again from there. It is deleted later because its own
            // signal is being handled.
            timer->stop();
            timer->deleteLater();
            delete clock;
            action(modal);
        } else if (clock->elapsed() > ms) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "no modal dialog appeared";
        }
    });
    timer->start(10);
}

} // namespace topicraft::testing
