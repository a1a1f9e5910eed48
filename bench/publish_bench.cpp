// Publishing a folder as HTML: the whole site (analysis, every page through
// the topic text walk, contents, index, word list, files renamed into place)
// of generated folders of 1,000 and 10,000 topics, beside the help RTF
// writer on the same folder and pandoc turning the same text, as Markdown,
// into HTML in the same run; and the file system's floor under it, the same
// files written again and renamed into place.
#include "benchoptions.h"
#include "benchworkspace.h"
#include "childprocess.h"
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/rtf/helprtfwriter.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/publish/publishbuild.h"
#include "core/publish/siteoutput.h"
#include "goaltable.h"
#include "helpfolder.h"
#include "resultcollector.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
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
    int repetitions = 5;
    int pandocRepetitions = 3;
};

struct PreparedFolder {
    std::unique_ptr<folder::Folder> folder;
    helpgen::WindowsFontCatalogue fonts;
    std::size_t textBytes = 0;
    fs::path site;
    // The site's files as a publishing left them: the floor's bytes.
    std::vector<std::pair<std::string, std::string>> files;
};

bool prepare(PreparedFolder& p, int topics, const fs::path& scratch, const fs::path& markdown,
             fs::path site) {
    fs::create_directories(scratch);
    p.folder = std::make_unique<folder::Folder>(scratch);
    std::ofstream md(markdown, std::ios::binary);
    p.textBytes = addHelpFolderTopics(*p.folder, topics, kTextSize, &md);
    p.site = std::move(site);
    return p.textBytes > 0;
}

std::unique_ptr<helpgen::HelpBuild> newBuild(PreparedFolder& p) {
    const folder::Folder& f = *p.folder;
    auto build = std::make_unique<helpgen::HelpBuild>(
        *p.folder, helpgen::BuildMode::Help,
        helpgen::BuildPaths::forFolder(f.path(), f.untitled(), f.scratchDirectory()));
    build->setFonts(&p.fonts);
    build->options.title = "Bench";
    return build;
}

// The whole site, every file written (no record of an earlier publishing).
void benchPublish(benchmark::State& state, PreparedFolder* p) {
    for (auto _ : state) {
        const std::unique_ptr<helpgen::HelpBuild> build = newBuild(*p);
        publish::PublishBuild site(*build, {p->site, {}});
        const auto start = Clock::now();
        const bool ok = site.run();
        const auto end = Clock::now();
        if (!ok || site.pages() < 2) {
            state.SkipWithError("the site was not written");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// The floor under any publishing of these pages: the same bytes, file by
// file, made as new files beside their names in the site's directory,
// written and closed, then renamed over the files of the last run, and the
// directory synced, as a publishing does; no page made, nothing checked.
bool readSite(PreparedFolder* p) {
    if (p->files.empty()) {
        for (const fs::directory_entry& e : fs::directory_iterator(p->site)) {
            std::string bytes;
            if (e.is_regular_file() && fileio::readWholeFile(e.path(), bytes))
                p->files.emplace_back(e.path().filename().string(), std::move(bytes));
        }
    }
    return p->files.size() >= 2;
}

void benchFileFloor(benchmark::State& state, PreparedFolder* p) {
    if (!readSite(p)) {
        state.SkipWithError("no site to copy");
        return;
    }
    std::vector<fs::path> temps, targets;
    for (const auto& [name, bytes] : p->files) {
        temps.push_back(p->site / ("." + name + ".new"));
        targets.push_back(p->site / name);
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        bool ok = true;
        for (std::size_t i = 0; ok && i < temps.size(); ++i) {
            fileio::UniqueFd fd = fileio::createExclusive(temps[i], O_WRONLY, 0644);
            const std::string& bytes = p->files[i].second;
            ok = fd && fileio::writeAll(fd.get(), bytes.data(), bytes.size()) && fd.close();
        }
        for (std::size_t i = 0; ok && i < temps.size(); ++i)
            ok = fileio::renameFile(temps[i], targets[i]);
        ok = ok && fileio::syncDirectory(p->site);
        const auto end = Clock::now();
        if (!ok) {
            for (const fs::path& t : temps)
                fileio::removeFile(t);
            state.SkipWithError("the files could not be written");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// The same bytes through the program's own output: each put (digest, checks,
// new file written) and the commit (renames on several threads, directory
// synced), no page made.
void benchSiteOutput(benchmark::State& state, PreparedFolder* p) {
    if (!readSite(p)) {
        state.SkipWithError("no site to copy");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        publish::SiteOutput out;
        bool ok = out.open(p->site);
        for (std::size_t i = 0; ok && i < p->files.size(); ++i)
            ok = out.put(p->files[i].first, p->files[i].second);
        ok = ok && out.commit();
        const auto end = Clock::now();
        if (!ok) {
            state.SkipWithError("the site output failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// The help RTF of the same folder, into memory, as the RTF benchmark has it.
void benchRtf(benchmark::State& state, PreparedFolder* p) {
    std::string rtf;
    for (auto _ : state) {
        rtf.clear();
        const std::unique_ptr<helpgen::HelpBuild> build = newBuild(*p);
        const auto start = Clock::now();
        MemoryByteSink sink(rtf);
        const bool ok = helpgen::analyzeAttributes(*build) && helpgen::loadRtfMacros(*build) &&
                        helpgen::writeHelpRtf(*build, sink, {});
        const auto end = Clock::now();
        if (!ok || rtf.size() < p->textBytes) {
            state.SkipWithError("the RTF was not written");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void benchProcess(benchmark::State& state, std::vector<std::string> argv) {
    for (auto _ : state) {
        std::string error;
        const double seconds = runChild(argv, {}, error);
        if (seconds < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void configure(benchmark::internal::Benchmark* b, int repetitions) {
    b->UseManualTime()->Repetitions(repetitions)->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    OptionReader reader(o.workParent, o.repetitions);
    reader.add("--pandoc-repetitions", o.pandocRepetitions);
    reader.read(argc, argv);
    if (o.repetitions < 3 || o.pandocRepetitions < 1) {
        std::fprintf(stderr, "--repetitions must be at least 3, --pandoc-repetitions positive\n");
        return 2;
    }
    BenchWorkspace ws;
    if (!ws.start(argc, argv, o.workParent, "publish bench"))
        return 2;
    PreparedFolder small, large;
    const fs::path markdown = ws / "small.md";
    if (!prepare(small, kSmallTopics, ws.scratch() / "small", markdown, ws / "small.html") ||
        !prepare(large, kLargeTopics, ws.scratch() / "large", ws / "large.md", ws / "large.html")) {
        std::fprintf(stderr, "publish bench: the folders could not be prepared\n");
        return 2;
    }
    configure(benchmark::RegisterBenchmark("publish/1k", benchPublish, &small), o.repetitions);
    configure(benchmark::RegisterBenchmark("publish/10k", benchPublish, &large), o.repetitions);
    configure(benchmark::RegisterBenchmark("rtf/10k", benchRtf, &large), o.repetitions);
    // After the publishing of the same folder, whose files it reads and replaces.
    configure(benchmark::RegisterBenchmark("files/10k", benchFileFloor, &large), o.repetitions);
    configure(benchmark::RegisterBenchmark("output/10k", benchSiteOutput, &large), o.repetitions);
    configure(benchmark::RegisterBenchmark("files/1k", benchFileFloor, &small), o.repetitions);
    configure(
        benchmark::RegisterBenchmark(
            "pandoc/1k", benchProcess,
            std::vector<std::string>{"pandoc", "-f", "markdown", "-t", "html", "-s", "--metadata",
                                     "title=Bench", markdown.string(), "-o", "/dev/null"}),
        o.pandocRepetitions);

    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();

    auto figure = [&](const char* key, const char* label) {
        return Figure{label, results.medianSeconds(key), results.failure(key),
                      results.variation(key)};
    };
    GoalTable table;
    const Figure files10k = figure("files/10k", "create+write+rename 10k");
    const Figure files1k = figure("files/1k", "create+write+rename 1k");
    table.addRatioAboveFloor(figure("publish/10k", "publish 10k x 2KB"),
                             figure("rtf/10k", "help RTF 10k x 2KB"), 1.5, files10k);
    table.addRatio(figure("publish/10k", "publish 10k x 2KB"), files10k, std::nullopt);
    table.addRatio(figure("output/10k", "site output 10k"), files10k, std::nullopt);
    table.addRatio(figure("publish/10k", "publish 10k x 2KB"),
                   figure("output/10k", "site output 10k"), std::nullopt);
    table.addRatio(figure("rtf/10k", "help RTF 10k x 2KB"), files10k, std::nullopt);
    table.addRatio(figure("publish/1k", "publish 1k x 2KB"), files1k, std::nullopt);
    table.addRatioAboveFloor(figure("publish/1k", "publish 1k x 2KB"),
                             figure("pandoc/1k", "pandoc md->html 1k"), 1.0 / 50, files1k,
                             GoalTable::AbsentBaseline::Skips);
    table.addNote("publish: analysis, RTF macros, every page, contents, index and word list, "
                  "each file written and renamed into place; help RTF: the same "
                  "folder into memory; pandoc: the same texts as one Markdown file, a process; "
                  "create+write+rename: the site's files of a publishing, written anew "
                  "one by one over the last run's and the directory synced (the file "
                  "system's floor); site output: the same through the program's output");
    return table.print() ? 1 : 0;
}
