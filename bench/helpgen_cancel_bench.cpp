// Cancel in the desktop program's help build: the time from the click on
// Cancel while the RTF of a 10,000-topic folder is being written to the end
// of the build (the progress window gone, the dialog free again), goal at
// most 100 ms. The build runs as Create Help runs it, on the user-interface
// thread through the build session; the click is a real button click from
// a timer of the event loop. Runs on the offscreen platform unless another
// is set. See README.md, section "Cancel of a help build".
//
//   topicraft_helpgen_bench [--workdir=DIR] [--repetitions=N]
#include "app/helpgen/helpbuildsession.h"
#include "app/helpgen/helpprogresswindow.h"
#include "app/helpgen/qtprocessrunner.h"
#include "benchoptions.h"
#include "benchworkspace.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/settings/programsettings.h"
#include "goaltable.h"
#include "helpfolder.h"
#include "resultcollector.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace topicraft;
using namespace topicraft::bench;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTopics = 10'000;
// Texts long enough that writing them lasts well past the latest click:
// with the topics converted ahead, 600 bytes each were written in a few ms.
constexpr std::size_t kTextSize = 20'000;
constexpr double kGoalSeconds = 0.1;
constexpr const char* kName = "cancel/rtf-10k";

// Answers every box at once; the one box a cancelled build shows is the
// cancellation warning.
class QuietSink : public platform::IMessageSink {
public:
    int showBox(platform::BoxKind, int id, std::string_view, std::string_view text) override {
        if (id != msg::OperationCanceled) {
            ++problems;
            std::fprintf(stderr, "helpgen bench: %.*s\n", static_cast<int>(text.size()),
                         text.data());
        }
        return platform::ResultOk;
    }
    int problems = 0;
};

struct Workbench {
    fs::path dir;
    std::unique_ptr<settings::ProgramSettings> settings;
    std::unique_ptr<folder::Folder> folder;
    app::QtProcessRunner runner;
    QuietSink sink;

    bool prepare(const fs::path& workDir) {
        dir = workDir;
        fs::create_directories(dir / "config");
        fs::create_directories(dir / "scratch");
        settings = std::make_unique<settings::ProgramSettings>(dir / "config");
        folder = std::make_unique<folder::Folder>(dir / "scratch");
        messages().setSink(&sink);
        return addHelpFolderTopics(*folder, kTopics, kTextSize, nullptr) > 0;
    }

    // One build cancelled while it writes topics: the seconds from the click
    // to its end, or nothing when it never got there or did not end as
    // cancelled.
    std::optional<double> cancelledBuild() {
        helpgen::HelpGenOptions options;
        options.title = "Bench";
        options.justRtf = true;
        app::HelpGenEnvironment environment;
        environment.settings = settings.get();
        environment.runner = &runner;
        app::HelpBuildSession session(*folder, options, environment, nullptr);
        // The click comes from outside the build, as the user's does: a
        // mouse press and release posted from another thread at a moment
        // of its own, so that the wait until the build looks at its events
        // is part of the time.
        std::atomic<bool> posted{false};
        Clock::time_point clicked;
        std::thread user;
        const QString writingTopics = QString::fromUtf8(StringTable::text(msg::WritingTopics));
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            app::HelpProgressWindow* p = session.progressWindow();
            if (user.joinable() || !p || p->phaseLine()->text() != writingTopics)
                return;
            QPushButton* button = p->cancelButton();
            const QPointF at = QRectF(button->rect()).center();
            const QPointF global = button->mapToGlobal(at);
            const int delay = m_delay();
            user = std::thread([&clicked, &posted, button, at, global, delay] {
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
                clicked = Clock::now();
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        button, new QMouseEvent(type, at, global, Qt::LeftButton,
                                                type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                 : Qt::NoButton,
                                                Qt::NoModifier));
                posted = true;
            });
        });
        poll.start(1);
        const app::HelpBuildSession::Result result = session.run();
        const Clock::time_point ended = Clock::now();
        if (user.joinable())
            user.join();
        // The build must have ended in the phase the click was meant for.
        const app::HelpProgressWindow* p = session.progressWindow();
        if (!posted || result != app::HelpBuildSession::Result::Failed || sink.problems || !p ||
            p->phaseLine()->text() != writingTopics)
            return std::nullopt;
        return std::chrono::duration<double>(ended - clicked).count();
    }

private:
    // Up to 20 ms after the phase began: anywhere between two looks at the events.
    std::mt19937 m_random{20260};
    int m_delay() { return std::uniform_int_distribution<int>(0, 20'000)(m_random); }
};

void benchCancel(benchmark::State& state, Workbench* w) {
    for (auto _ : state) {
        const std::optional<double> seconds = w->cancelledBuild();
        if (!seconds) {
            state.SkipWithError("the build was not cancelled while writing topics");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    fs::path workParent;
    int repetitions = 7;
    OptionReader reader(workParent, repetitions);
    reader.read(argc, argv);
    if (repetitions < 3) {
        std::fprintf(stderr, "--repetitions must be at least 3\n");
        return 2;
    }
    BenchWorkspace ws;
    if (!ws.start(argc, argv, workParent, "helpgen bench"))
        return 2;
    Workbench w;
    if (!w.prepare(ws.scratch() / "cancel")) {
        std::fprintf(stderr, "helpgen bench: the folder could not be prepared\n");
        return 2;
    }
    benchmark::RegisterBenchmark(kName, benchCancel, &w)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->Unit(benchmark::kMillisecond);
    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);

    GoalTable table;
    table.addTimeLimit({"click to end (10k topics)", results.medianSeconds(kName),
                        results.failure(kName), results.variation(kName)},
                       kGoalSeconds);
    const int missed = table.print();
    ws.remove();
    return missed == 0 ? 0 : 1;
}
