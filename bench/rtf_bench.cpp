// The help RTF writer's speed: the attribute analysis and the RTF of
// generated folders of 1,000 and 10,000 topics (2 KB of text each, a
// HelpTopic statement for every topic, jumps between them), beside pandoc
// turning the same text, as Markdown, into RTF in the same run. See README.md, section "Help RTF".
#include "benchoptions.h"
#include "benchworkspace.h"
#include "childprocess.h"
#include "core/base/bytesink.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/rtf/helprtfwriter.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "goaltable.h"
#include "helpfolder.h"
#include "resultcollector.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace topicraft;
using namespace topicraft::bench;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSmallTopics = 1'000;
constexpr int kLargeTopics = 10'000;
constexpr std::size_t kTextSize = 2000;

struct Options {
    fs::path workParent;
    int repetitions = 9;
    double minTime = 0.5;
    // pandoc takes seconds per run; a median of a few is enough beside it.
    int pandocRepetitions = 3;
};

using topicraft::bench::OptionReader;

bool parseOptions(int& argc, char** argv, Options& o) {
    OptionReader reader(o.workParent, o.repetitions);
    reader.add("--min-time", o.minTime);
    reader.add("--pandoc-repetitions", o.pandocRepetitions);
    reader.read(argc, argv);
    if (o.repetitions < 3 || o.pandocRepetitions < 1 || o.minTime <= 0) {
        std::fprintf(stderr, "--repetitions must be at least 3, --pandoc-repetitions and "
                             "--min-time positive\n");
        return false;
    }
    return true;
}

// A folder as an author builds it: saved, opened again from its file, every
// text read from the file (a folder keeps working copies only of the topics
// open in editors).
struct PreparedBuild {
    std::unique_ptr<folder::Folder> folder;
    helpgen::WindowsFontCatalogue fonts;
    std::size_t textBytes = 0;
};

bool prepare(PreparedBuild& p, int topics, const fs::path& scratch, const fs::path& markdown) {
    const fs::path file = scratch / "BENCH.QXN";
    fs::create_directories(scratch / "made");
    fs::create_directories(scratch / "open");
    {
        folder::Folder made(scratch / "made");
        std::ofstream md(markdown, std::ios::binary);
        p.textBytes = addHelpFolderTopics(made, topics, kTextSize, &md);
        if (p.textBytes == 0 || !made.saveAs(file))
            return false;
    }
    p.folder = std::make_unique<folder::Folder>(scratch / "open");
    return p.folder->open(file);
}

// A build of the folder, as the help build dialog starts one.
std::unique_ptr<helpgen::HelpBuild> newBuild(PreparedBuild& p) {
    const folder::Folder& f = *p.folder;
    auto build = std::make_unique<helpgen::HelpBuild>(
        *p.folder, helpgen::BuildMode::Help,
        helpgen::BuildPaths::forFolder(f.path(), f.untitled(), f.scratchDirectory()));
    build->setFonts(&p.fonts);
    return build;
}

// The attribute analysis, the RTF macros and the RTF document, into memory;
// with `writerAlone` the analysis and macros run untimed first, so that only
// the writer is timed (for information).
void benchRtfRun(benchmark::State& state, PreparedBuild* p, bool writerAlone) {
    std::string rtf;
    rtf.reserve(p->textBytes * 2);
    for (auto _ : state) {
        rtf.clear();
        const std::unique_ptr<helpgen::HelpBuild> made = newBuild(*p);
        helpgen::HelpBuild& build = *made;
        auto prepare = [&build] {
            return helpgen::analyzeAttributes(build) && helpgen::loadRtfMacros(build);
        };
        if (writerAlone && !prepare()) {
            state.SkipWithError("the attributes were not analyzed");
            break;
        }
        const auto start = Clock::now();
        MemoryByteSink sink(rtf);
        const bool ok = (writerAlone || prepare()) && helpgen::writeHelpRtf(build, sink, {});
        const auto end = Clock::now();
        if (!ok || rtf.size() < p->textBytes) {
            state.SkipWithError("the RTF was not written");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void benchRtf(benchmark::State& state, PreparedBuild* p) {
    benchRtfRun(state, p, false);
}

void benchRtfWriteOnly(benchmark::State& state, PreparedBuild* p) {
    benchRtfRun(state, p, true);
}

// The floor under the writer: the bytes it writes for the folder (one run's
// RTF, made untimed first), copied into memory through the same byte sink
// in pieces of a few kilobytes, as the writer hands over its buffer.
void benchSinkCopy(benchmark::State& state, PreparedBuild* p) {
    std::string bytes;
    {
        const std::unique_ptr<helpgen::HelpBuild> made = newBuild(*p);
        helpgen::HelpBuild& build = *made;
        MemoryByteSink sink(bytes);
        if (!helpgen::analyzeAttributes(build) || !helpgen::loadRtfMacros(build) ||
            !helpgen::writeHelpRtf(build, sink, {})) {
            state.SkipWithError("the RTF was not written");
            return;
        }
    }
    constexpr std::size_t kPiece = 4096;
    std::string copy;
    copy.reserve(p->textBytes * 2);
    for (auto _ : state) {
        copy.clear();
        const auto start = Clock::now();
        MemoryByteSink sink(copy);
        for (std::size_t at = 0; at < bytes.size(); at += kPiece)
            sink.write(bytes.data() + at, std::min(kPiece, bytes.size() - at));
        const auto end = Clock::now();
        if (!sink.ok() || copy.size() != bytes.size()) {
            state.SkipWithError("the copy fell short");
            break;
        }
        benchmark::DoNotOptimize(copy.data());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

benchmark::internal::Benchmark* configure(benchmark::internal::Benchmark* b, int repetitions,
                                          double minTime) {
    return b->UseManualTime()
        ->Repetitions(repetitions)
        ->MinTime(minTime)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return 2;
    BenchWorkspace ws;
    if (!ws.start(argc, argv, o.workParent, "rtf bench"))
        return 2;
    PreparedBuild small, large;
    const fs::path markdown = ws / "small.md";
    if (!prepare(small, kSmallTopics, ws.scratch() / "small", markdown) ||
        !prepare(large, kLargeTopics, ws.scratch() / "large", ws / "large.md")) {
        std::fprintf(stderr, "rtf bench: the folders could not be prepared\n");
        return 2;
    }
    configure(benchmark::RegisterBenchmark("rtf/1k", benchRtf, &small), o.repetitions, o.minTime);
    configure(benchmark::RegisterBenchmark("rtf/10k", benchRtf, &large), o.repetitions, o.minTime);
    configure(benchmark::RegisterBenchmark("rtfwrite/10k", benchRtfWriteOnly, &large),
              o.repetitions, o.minTime);
    configure(benchmark::RegisterBenchmark("sinkcopy/10k", benchSinkCopy, &large), o.repetitions,
              o.minTime);
    configure(benchmark::RegisterBenchmark(
                  "pandoc/1k", timeProcess,
                  std::vector<std::string>{"pandoc", "-f", "markdown", "-t", "rtf", "-s",
                                           markdown.string(), "-o", "/dev/null"},
                  std::function<void()>()),
              o.pandocRepetitions, 0.001);

    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();

    auto figure = [&](const char* key, const char* label) {
        return Figure{label, results.medianSeconds(key), results.failure(key),
                      results.variation(key)};
    };
    GoalTable table;
    table.addRatio(figure("rtf/1k", "help RTF 1k x 2KB"), figure("pandoc/1k", "pandoc md->rtf 1k"),
                   1.0 / 50);
    table.addRatio(figure("rtf/10k", "help RTF 10k x 2KB"),
                   figure("sinkcopy/10k", "its bytes through the sink"), 4.0);
    table.addRatio(figure("rtf/10k", "help RTF 10k x 2KB"), figure("rtf/1k", "help RTF 1k x 2KB"),
                   10.5);
    table.addRatio(figure("rtfwrite/10k", "writeHelpRtf alone 10k"),
                   figure("sinkcopy/10k", "its bytes through the sink"), std::nullopt);
    table.addNote(
        "help RTF: attribute analysis (a HelpTopic statement per topic), RTF macros "
        "and writeHelpRtf into memory; pandoc: the same texts as one Markdown file, a process");
    return table.print() ? 1 : 0;
}
