// The folder window on a folder of 100,000 topics: the time from "open" to
// the first painted list beside the core's open of the same file (goal at
// most 2x), and the memory the window adds beside the memory the open folder
// itself takes (goal at most 2x), each measured in a fresh process. Runs on
// the offscreen platform unless another is set.
//
//   topicraft_folderwindow_bench [--workdir=DIR] [--repetitions=N]
//   topicraft_folderwindow_bench --probe=core|window FOLDER SCRATCHDIR
#include "app/editors/editorservices.h"
#include "app/editors/idocumenthost.h"
#include "app/editors/topiclistview.h"
#include "app/folder/folderwindow.h"
#include "app/folder/folderwindowfactory.h"
#include "benchworkspace.h"
#include "childprocess.h"
#include "core/folder/folder.h"
#include "core/settings/preferences.h"
#include "core/settings/programsettings.h"
#include "foldergenerator.h"
#include "processmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace topicraft;

namespace {

using Clock = std::chrono::steady_clock;

constexpr bench::FolderShape kShape{100'000, 4000};
constexpr double kTimeGoal = 2.0;
constexpr double kMemoryGoal = 2.0;

// The frame as far as a folder window needs one: nothing is asked, nothing
// is opened beside the folder.
class BenchHost : public app::IDocumentHost, public platform::IPrompts {
public:
    explicit BenchHost(QMdiArea& area, fs::path config) : m_area(area), m_settings(config) {}
    platform::IPrompts& prompts() override { return *this; }
    std::optional<fs::path> saveFileName(const platform::SaveFileRequest&) override { return {}; }
    bool openExternally(const QString&) override { return false; }
    void documentRenamed(app::QzMDIChild*) override {}
    app::EditorServices& editorServices() override { return m_services; }
    const settings::Preferences& preferences() const override { return m_preferences; }
    const settings::ProgramSettings& programSettings() const override { return m_settings; }
    bool windowLimitAllows() const override { return true; }
    void addChild(app::QzMDIChild* child) override {
        m_area.addSubWindow(child);
        child->show();
        m_area.setActiveSubWindow(child);
    }

private:
    QMdiArea& m_area;
    app::EditorServices m_services;
    settings::Preferences m_preferences;
    settings::ProgramSettings m_settings;
};

// Notes that a widget has been painted.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A probe: the seconds of the open and the resident memory it added, in a
// process of its own, printed as "seconds KB".
int probe(const std::string& kind, const fs::path& file, const fs::path& scratch, int argc,
          char** argv) {
    QApplication application(argc, argv);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    QApplication::processEvents();
    BenchHost host(area, scratch);
    app::FolderWindowFactory factory(host);
    const long before = bench::currentProcessMemory().residentKb;
    const auto start = Clock::now();
    std::size_t topics = 0;
    std::unique_ptr<folder::Folder> core;
    if (kind == "core") {
        core = std::make_unique<folder::Folder>(scratch);
        if (!core->open(file))
            return 1;
        topics = core->index().count();
    } else {
        app::QzMDIChild* child = factory.createFolderWindow(file, scratch, {});
        auto* window = qobject_cast<app::FolderWindow*>(child);
        if (!window)
            return 1;
        PaintWatch watch;
        window->listView()->viewport()->installEventFilter(&watch);
        host.addChild(window);
        factory.windowAdded(window);
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        topics = window->folder().index().count();
    }
    const double seconds = secondsSince(start);
    const long after = bench::currentProcessMemory().residentKb;
    std::printf("%.6f %ld %zu\n", seconds, after - before, topics);
    std::fflush(stdout);
    // The window goes with the application; its scratch files with it.
    area.closeAllSubWindows();
    return 0;
}

struct Sample {
    double seconds = 0;
    long kb = 0;
};

bool runProbe(const char* self, const std::string& kind, const fs::path& file,
              const fs::path& scratch, const fs::path& out, Sample& sample) {
    std::string error;
    bench::ChildRedirects io;
    io.stdoutPath = out;
    if (bench::runChild({self, "--probe=" + kind, file.string(), scratch.string()}, io, error) <
        0) {
        std::fprintf(stderr, "probe %s: %s\n", kind.c_str(), error.c_str());
        return false;
    }
    std::ifstream in(out);
    std::size_t topics = 0;
    in >> sample.seconds >> sample.kb >> topics;
    if (!in || topics != static_cast<std::size_t>(kShape.topics)) {
        std::fprintf(stderr, "probe %s: the folder did not open with all its topics\n",
                     kind.c_str());
        return false;
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string kind;
    fs::path workParent = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    int repetitions = 5;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--probe=", 0) == 0)
            kind = a.substr(8);
        else if (a.rfind("--workdir=", 0) == 0)
            workParent = a.substr(10);
        else if (a.rfind("--repetitions=", 0) == 0)
            repetitions = std::max(3, std::atoi(a.c_str() + 14));
        else
            rest.push_back(a);
    }
    if (!kind.empty()) {
        if (rest.size() != 2) {
            std::fprintf(stderr, "usage: %s --probe=core|window FOLDER SCRATCHDIR\n", argv[0]);
            return 2;
        }
        return probe(kind, rest[0], rest[1], argc, argv);
    }

    bench::BenchWorkspace work;
    std::string error;
    if (!work.create(workParent, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const fs::path file = work / "WINDOW.QXN";
    std::printf("generating %s (%s)...\n", file.c_str(), kShape.label().c_str());
    if (!bench::FolderGenerator(kShape).write(file, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // The probes read the settings of a private configuration.
    setenv("TOPICRAFT_HOME", work.scratch().c_str(), 1);
    std::vector<double> coreTimes, windowTimes, coreKb, windowKb;
    for (int r = 0; r < repetitions; ++r) {
        Sample core, window;
        // One warm-up pass is the first repetition's core run reading the
        // file into the page cache; both meet it warm from then on.
        if (!runProbe(argv[0], "core", file, work.scratch(), work / "core.out", core) ||
            !runProbe(argv[0], "window", file, work.scratch(), work / "window.out", window))
            return 1;
        if (r == 0 && repetitions > 3)
            continue;
        coreTimes.push_back(core.seconds);
        windowTimes.push_back(window.seconds);
        coreKb.push_back(static_cast<double>(core.kb));
        windowKb.push_back(static_cast<double>(window.kb));
    }
    const double ct = median(coreTimes), wt = median(windowTimes);
    const double cm = median(coreKb), wm = median(windowKb);
    const double timeRatio = wt / ct, memoryRatio = wm / cm;
    std::printf("%-44s %10s %10s %7s %5s\n", "figure (median)", "window", "core", "ratio", "goal");
    std::printf("%-44s %8.1fms %8.1fms %7.2f %5.1f %s\n",
                ("open to first painted list " + kShape.label()).c_str(), wt * 1000, ct * 1000,
                timeRatio, kTimeGoal, timeRatio <= kTimeGoal ? "ok" : "MISSED");
    std::printf("%-44s %8.0fKB %8.0fKB %7.2f %5.1f %s\n",
                ("resident memory added " + kShape.label()).c_str(), wm, cm, memoryRatio,
                kMemoryGoal, memoryRatio <= kMemoryGoal ? "ok" : "MISSED");
    return timeRatio <= kTimeGoal && memoryRatio <= kMemoryGoal ? 0 : 1;
}
