// The smart build's reason to exist: after one topic of a large folder
// changed, a smart build (analysis reloaded, unchanged topics linked from
// their RTF files) against a full build of the same folder, both just-RTF
// builds to disk through the driver, in the same run; and the same as whole
// topicraft-cli processes (with --cli), the smart one reusing the cache an
// earlier process left after the folder was saved with one topic changed.
// See README.md, section "Smart build".
#include "benchoptions.h"
#include "benchworkspace.h"
#include "childprocess.h"
#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/build/helpbuilddriver.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/platform/posix/posixprocessrunner.h"
#include "core/platform/posix/winiassociations.h"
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
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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
        helpgen::HelpBuild b(*folder, helpgen::BuildMode::Help,
                             helpgen::BuildPaths::forFolder(dir / "BENCH.QXN", false, {}));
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

// The same kind of folder as a file, built by topicraft-cli processes: the
// folder is saved as an author saves it (a new file, the save counter one
// up) between the smart builds, untimed.
struct CliBench {
    fs::path cli, dir, scratch;
    int edits = 0;

    fs::path file() const { return dir / "CLI.QXN"; }

    bool prepare(const fs::path& program, const fs::path& workDir) {
        cli = program;
        dir = workDir;
        scratch = dir / "scratch";
        fs::create_directories(scratch);
        fs::create_directories(dir / "config");
        // The builds keep their settings and their cache in the run's directory.
        ::setenv("TOPICRAFT_HOME", (dir / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        // Whole builds compile with our own compiler.
        std::ofstream ini(dir / "config" / "WIN.INI", std::ios::binary | std::ios::trunc);
        ini << "[Extensions]\r\nhpj=" << TOPICRAFT_HC << " ^.hpj\r\n";
        // The project file itself is compiled, not the batch file.
        std::ofstream flags(dir / "config" / "TOPICRFT.INI", std::ios::binary | std::ios::trunc);
        flags << "[RareUsageFlags]\r\nRunHpjCompile=Y\r\n";
        std::ofstream but(halibutInput(), std::ios::binary | std::ios::trunc);
        folder::Folder f(scratch);
        return ini.good() && flags.good() && writeHalibutTopics(but, kTopics, kTextSize) &&
               but.flush() && addHelpFolderTopics(f, kTopics, kTextSize, nullptr) > 0 &&
               f.saveAs(file());
    }

    fs::path halibutInput() const { return dir / "bench.but"; }

    bool saveWithOneTopicChanged() {
        folder::Folder f(scratch);
        if (!f.open(file()))
            return false;
        folder::QzAssociation* t = f.index().find(helpTopicName(kChangedTopic));
        if (!t || !f.makeWorkingCopy(*t, false))
            return false;
        {
            std::ofstream out(t->value().workingCopyName(), std::ios::binary | std::ios::trunc);
            out << helpTopicText(kChangedTopic + ++edits, kTopics, kTextSize).folder;
            if (!out.good())
                return false;
        }
        f.setModified();
        return f.save(folder::Folder::SaveMode::IfModified);
    }

    // Seconds of one `topicraft-cli build --just-rtf` with `extra`; negative
    // when it failed or (`converted` >= 0) converted another number of topics.
    double build(std::vector<std::string> extra, long converted, std::string& error) {
        std::vector<std::string> argv{cli.string(), "build", "--just-rtf"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(file().string());
        ChildRedirects io;
        io.stderrPath = dir / "stderr";
        const double seconds = runChild(argv, io, error);
        std::string said;
        if (seconds < 0) {
            // What the program said is the only clue to why it failed.
            if (fileio::readWholeFile(io.stderrPath, said) && !said.empty())
                error += ": " + said;
            return seconds;
        }
        if (converted < 0)
            return seconds;
        fileio::readWholeFile(io.stderrPath, said);
        if (said.find("Smart build: " + std::to_string(converted) + " topics converted") ==
            std::string::npos) {
            error = "the smart build did not convert exactly the changed topic: " + said;
            return -1;
        }
        return seconds;
    }
};

// Before each timed CLI build, untimed: the disk gets done with what came
// before (a save's new file, a replaced file freed in the background), so
// that the full and the smart build both start on a quiet disk.
void settle() {
    ::sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void benchCliFull(benchmark::State& state, CliBench* c) {
    for (auto _ : state) {
        settle();
        std::string error;
        const double seconds = c->build({}, -1, error);
        if (seconds < 0) {
            state.SkipWithError(("the full CLI build failed: " + error).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void benchCliSmart(benchmark::State& state, CliBench* c) {
    std::string error;
    if (c->build({"--smart"}, -1, error) < 0) {
        state.SkipWithError(("the first smart CLI build failed: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        if (!c->saveWithOneTopicChanged()) {
            state.SkipWithError("the folder could not be saved with one topic changed");
            break;
        }
        settle();
        const double seconds = c->build({"--smart"}, 1, error);
        if (seconds < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The whole build as an author runs it (analysis, RTF, project files and
// the compile by our own compiler), and halibut turning the same topics
// into a WinHelp file: processes, spawned to exit, each on a quiet disk.
void benchSettledProcess(benchmark::State& state, std::vector<std::string> argv) {
    for (auto _ : state) {
        settle();
        std::string error;
        const double seconds = runChild(argv, {}, error);
        if (seconds < 0) {
            state.SkipWithError((argv.front() + ": " + error).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

bool halibutInstalled() {
    std::string error;
    return runChild({"sh", "-c", "command -v halibut"}, {}, error) >= 0;
}

// The program started, the folder opened and the program ended: what every
// CLI build pays before it builds anything.
void benchCliInfo(benchmark::State& state, CliBench* c) {
    for (auto _ : state) {
        std::string error;
        const double seconds = runChild({c->cli.string(), "info", c->file().string()}, {}, error);
        if (seconds < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

using topicraft::bench::OptionReader;

} // namespace

int main(int argc, char** argv) {
    fs::path workParent;
    int repetitions = 9;
    double minTime = 0.5;
    fs::path cli;
    OptionReader reader(workParent, repetitions);
    reader.add("--min-time", minTime);
    reader.add("--cli", cli);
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
    CliBench c;
    if (!cli.empty() && !c.prepare(cli, ws.scratch() / "cli")) {
        std::fprintf(stderr, "build bench: the folder file could not be prepared\n");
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

    if (!cli.empty()) {
        using CliRun = void (*)(benchmark::State&, CliBench*);
        const std::pair<const char*, CliRun> cliRuns[] = {
            {"cli/full", benchCliFull}, {"cli/smart", benchCliSmart}, {"cli/info", benchCliInfo}};
        for (const auto& [name, run] : cliRuns)
            benchmark::RegisterBenchmark(name, run, &c)
                ->UseManualTime()
                ->Repetitions(repetitions)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        std::vector<std::pair<const char*, std::vector<std::string>>> processes = {
            {"cli/compile", {c.cli.string(), "build", c.file().string()}}};
        if (halibutInstalled())
            processes.push_back({"halibut/10k",
                                 {"halibut", "--winhelp=" + (c.dir / "halibut.hlp").string(),
                                  c.halibutInput().string()}});
        for (const auto& [name, argv] : processes)
            benchmark::RegisterBenchmark(name, benchSettledProcess, argv)
                ->UseManualTime()
                ->Repetitions(repetitions)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }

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
    // The smart build's floor is its RTF written, synced and the one it
    // replaces freed; beside the full build it is shown for information.
    table.addRatio(figure("build/smart", "smart build 10k x 2KB, one topic changed"),
                   figure("build/rtf-write-sync-free", "write+sync+free, its RTF"), 1.25);
    table.addRatio(figure("build/smart", "smart build 10k x 2KB, one topic changed"),
                   figure("build/full", "full build 10k x 2KB"), std::nullopt);
    table.addRatio(figure("build/smart", "smart build 10k x 2KB, one topic changed"),
                   figure("build/rtf-write-sync", "write+sync of its RTF"), std::nullopt);
    table.addRatio(figure("build/rtf-write-sync", "write+sync of its RTF"),
                   figure("build/full", "full build 10k x 2KB"), std::nullopt);
    if (!cli.empty()) {
        const Figure smart = figure("cli/smart", "cli build --smart, one topic changed");
        // The floor under the smart CLI build comes in two parts, added up:
        // the program started with the folder opened, and its RTF replaced.
        const Figure info = figure("cli/info", "cli info 10k x 2KB");
        const Figure replaced = figure("build/rtf-write-sync-free", "write+sync+free, its RTF");
        Figure floor{"cli info + write+sync+free", {}, info.missing + replaced.missing, {}};
        if (info.value && replaced.value)
            floor.value = *info.value + *replaced.value;
        table.addRatioAboveFloor(smart, figure("cli/full", "cli build, full"), 0.20, floor);
        Figure halibut = figure("halibut/10k", "halibut --winhelp 10k");
        if (!halibut.value && !halibutInstalled())
            halibut.missing = "halibut is not installed";
        table.addRatio(figure("cli/compile", "cli build 10k, compiled"), halibut, 0.30,
                       GoalTable::AbsentBaseline::Skips);
        table.addRatio(smart, figure("build/smart", "smart build 10k x 2KB, one topic changed"),
                       std::nullopt);
        table.addRatio(smart, figure("build/rtf-write-sync-free", "write+sync+free, its RTF"),
                       std::nullopt);
        table.addRatio(figure("cli/info", "cli info 10k x 2KB"), smart, std::nullopt);
        // The floor under the smart CLI build, in two parts to add up: the
        // program started with the folder opened, and its RTF replaced.
        table.addRatio(figure("cli/info", "cli info 10k x 2KB"),
                       figure("cli/full", "cli build, full"), std::nullopt);
        table.addRatio(figure("build/rtf-write-sync-free", "write+sync+free, its RTF"),
                       figure("cli/full", "cli build, full"), std::nullopt);
    }
    table.addNote(
        "both: just-RTF builds through the driver, RTF, project and batch files "
        "written to disk; full: attribute analysis and every topic converted; smart: "
        "analysis reloaded from SMARTINF.SYM, one topic converted, the others linked; cli: "
        "whole topicraft-cli processes, the smart one after the folder was saved with "
        "one topic changed, reusing the cache the build before left");
    return table.print() ? 1 : 0;
}
