// The smart build's reason to exist: after one topic of a large folder
// changed, a smart build (analysis reloaded, unchanged topics linked from
// their RTF files) against a full build of the same folder, both just-RTF
// builds to disk through the driver, in the same run. See README.md,
// section "Smart build".
#include "benchoptions.h"
#include "benchworkspace.h"
#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/helpbuild.h"
#include "core/helpgen/helpbuilddriver.h"
#include "core/helpgen/smartbuildstate.h"
#include "core/helpgen/windowsfontcatalogue.h"
#include "core/platform/posixprocessrunner.h"
#include "core/platform/winiassociations.h"
#include "core/settings/programsettings.h"
#include "goaltable.h"
#include "helpfolder.h"
#include "resultcollector.h"
#include "syncedwrite.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using namespace topicraft;
using namespace topicraft::bench;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTopics = 10'000;
constexpr std::size_t kTextSize = 2000;
constexpr int kChangedTopic = kTopics / 2;

// Counts errors and warnings; the builds must show none but their success box.
class CountingSink : public platform::IMessageSink {
public:
    int showBox(BoxKind kind, int, std::string_view, std::string_view text) override {
        if (kind == BoxKind::Error || kind == BoxKind::Warning) {
            ++problems;
            std::fprintf(stderr, "build bench: %.*s\n", static_cast<int>(text.size()), text.data());
        }
        return platform::ResultNo;
    }
    int problems = 0;
};

struct Workbench {
    fs::path dir;
    std::unique_ptr<settings::ProgramSettings> settings;
    std::unique_ptr<platform::WinIniAssociations> associations;
    platform::PosixProcessRunner runner;
    helpgen::WindowsFontCatalogue fonts;
    std::unique_ptr<folder::Folder> folder;
    std::unique_ptr<helpgen::SmartBuildState> smart;
    CountingSink sink;
    int edits = 0;

    bool prepare(const fs::path& workDir) {
        dir = workDir;
        fs::create_directories(dir / "config");
        fs::create_directories(dir / "scratch");
        settings = std::make_unique<settings::ProgramSettings>(dir / "config");
        // Just-RTF builds choose a compiler without starting it.
        if (!settings->mainIni().writeString("Extensions", "hpj", "/bin/true ^.hpj"))
            return false;
        associations = std::make_unique<platform::WinIniAssociations>(dir / "config" / "WIN.INI");
        folder = std::make_unique<folder::Folder>(dir / "scratch");
        smart = std::make_unique<helpgen::SmartBuildState>(dir / "scratch");
        messages().setSink(&sink);
        return addHelpFolderTopics(*folder, kTopics, kTextSize, nullptr) > 0;
    }

    // One build; the conversions it made, or -1 when it failed.
    long build(bool smartBuild) {
        helpgen::HelpBuild b(*folder, helpgen::BuildMode::Help);
        b.paths = helpgen::BuildPaths::forFolder(dir / "BENCH.QXN", false, {});
        b.options.title = "Bench";
        b.options.justRtf = true;
        b.options.smartBuild = smartBuild;
        b.setFonts(&fonts);
        helpgen::CompilerServices services;
        services.runner = &runner;
        services.associations = associations.get();
        services.settings = settings.get();
        helpgen::HelpBuildDriver driver(b, *smart, services);
        if (!driver.run() || sink.problems)
            return -1;
        return static_cast<long>(driver.conversions());
    }

    // The author edits one topic, as a saved topic editor does.
    bool editOneTopic() {
        folder::QzAssociation* t = folder->index().find(helpTopicName(kChangedTopic));
        if (!t || !folder->makeWorkingCopy(*t, false))
            return false;
        std::ofstream out(t->value().workingCopyName(), std::ios::binary | std::ios::trunc);
        out << helpTopicText(kChangedTopic + ++edits, kTopics, kTextSize).folder;
        smart->topicTextChanged(t->name());
        return out.good();
    }
};

void benchFull(benchmark::State& state, Workbench* w) {
    for (auto _ : state) {
        const auto start = Clock::now();
        const long converted = w->build(false);
        const auto end = Clock::now();
        if (converted < kTopics) {
            state.SkipWithError("the full build failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void benchSmart(benchmark::State& state, Workbench* w) {
    // A smart build first, whose state the measured ones start from; a full
    // build in between leaves the state invalid.
    if (!w->smart->valid() && w->build(true) < kTopics) {
        state.SkipWithError("the first smart build failed");
        return;
    }
    for (auto _ : state) {
        if (!w->editOneTopic()) {
            state.SkipWithError("the topic could not be changed");
            break;
        }
        const auto start = Clock::now();
        const long converted = w->build(true);
        const auto end = Clock::now();
        if (converted != 1) {
            state.SkipWithError("the smart build did not convert exactly the changed topic");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

using topicraft::bench::OptionReader;

} // namespace

int main(int argc, char** argv) {
    fs::path workParent;
    int repetitions = 9;
    double minTime = 0.5;
    OptionReader reader(workParent, repetitions);
    reader.add("--min-time", minTime);
    reader.read(argc, argv);
    if (repetitions < 3 || minTime <= 0) {
        std::fprintf(stderr, "--repetitions must be at least 3, --min-time positive\n");
        return 2;
    }
    BenchWorkspace ws;
    if (!ws.start(argc, argv, workParent, "build bench"))
        return 2;
    Workbench w;
    if (!w.prepare(ws.scratch() / "build")) {
        std::fprintf(stderr, "build bench: the folder could not be prepared\n");
        return 2;
    }
    using Run = void (*)(benchmark::State&, Workbench*);
    const std::pair<const char*, Run> runs[] = {{"build/full", benchFull},
                                                {"build/smart", benchSmart}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run, &w)
            ->UseManualTime()
            ->Repetitions(repetitions)
            ->MinTime(minTime)
            ->Unit(benchmark::kMillisecond);

    // What no build of this RTF can go below: its bytes (the first build's,
    // read once it stands) written into a new file and synced.
    auto rtfBytes = std::make_shared<std::string>();
    for (const bool freeOld : {false, true})
        benchmark::RegisterBenchmark(freeOld ? "build/rtf-write-sync-free" : "build/rtf-write-sync",
                                     [&w, rtfBytes, freeOld](benchmark::State& state) {
                                         if (rtfBytes->empty())
                                             fileio::readWholeFile(w.dir / "BENCH.RTF", *rtfBytes);
                                         benchSyncedWrite(state, rtfBytes, w.dir / "FLOOR.RTF",
                                                          freeOld);
                                     })
            ->UseManualTime()
            ->Repetitions(repetitions)
            ->MinTime(minTime)
            ->Unit(benchmark::kMillisecond);

    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();
    messages().setSink(nullptr);

    auto figure = [&](const char* key, const char* label) {
        return Figure{label, results.medianSeconds(key), results.failure(key),
                      results.variation(key)};
    };
    GoalTable table;
    table.addRatio(figure("build/smart", "smart build 10k x 2KB, one topic changed"),
                   figure("build/full", "full build 10k x 2KB"), 0.10);
    table.addRatio(figure("build/smart", "smart build 10k x 2KB, one topic changed"),
                   figure("build/rtf-write-sync", "write+sync of its RTF"), std::nullopt);
    table.addRatio(figure("build/rtf-write-sync", "write+sync of its RTF"),
                   figure("build/full", "full build 10k x 2KB"), std::nullopt);
    table.addRatio(figure("build/smart", "smart build 10k x 2KB, one topic changed"),
                   figure("build/rtf-write-sync-free", "write+sync+free, its RTF"), std::nullopt);
    table.addNote("both: just-RTF builds through the driver, RTF, project and batch files "
                  "written to disk; full: attribute analysis and every topic converted; smart: "
                  "analysis reloaded from SMARTINF.SYM, one topic converted, the others linked");
    return table.print() ? 1 : 0;
}
