// A million small topics through the command-line program: the import of a
// delimited text file (its time beside `cat` of the same file, its system
// calls beside the number of topics, the floor of writing and syncing the
// folder file it saves) and the peak memory of a just-RTF build of the
// folder it made, beside that folder's size. See README.md, "Bulk".
#include "benchoptions.h"
#include "benchworkspace.h"
#include "childprocess.h"
#include "core/base/fileio.h"
#include "foldersave.h"
#include "goaltable.h"
#include "resultcollector.h"
#include "syncedwrite.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace topicraft;
using namespace topicraft::bench;

namespace {

constexpr int kTopics = 1'000'000;
constexpr std::size_t kTextSize = 50; // the text of a topic, CR LF included
constexpr const char* kDelimiter = ".TOPIC";

// The import file: names in shuffled order (a list built one row at a time
// would show it), each text one line of kTextSize bytes.
bool writeImportFile(const fs::path& path) {
    std::vector<int> order(kTopics);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(22);
    std::shuffle(order.begin(), order.end(), random);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    char line[96];
    for (const int n : order) {
        const int head = std::snprintf(line, sizeof line, "%s\r\nTopic %07d\r\n", kDelimiter, n);
        out.write(line, head);
        std::snprintf(line, sizeof line, "The text of topic %07d, a line of words. ........", n);
        out.write(line, static_cast<std::streamsize>(kTextSize - 2));
        out.write("\r\n", 2);
    }
    return out.good();
}

struct Bulk {
    fs::path cli, dir, text, folder;

    std::vector<std::string> importCommand() const {
        return {cli.string(), "import", folder.string(), text.string(),
                std::string("--delimiter=") + kDelimiter};
    }

    bool prepare(const fs::path& program, const fs::path& workDir) {
        cli = program;
        dir = workDir;
        text = dir / "IMPORT.TXT";
        folder = dir / "BULK.QXN";
        fs::create_directories(dir / "config");
        // Just-RTF builds choose a compiler without starting it; settings
        // and cache stay in the run's directory.
        std::ofstream ini(dir / "config" / "WIN.INI", std::ios::binary | std::ios::trunc);
        ini << "[Extensions]\r\nhpj=/bin/true ^.hpj\r\n";
        ::setenv("TOPICRAFT_HOME", (dir / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        return ini.good() && writeImportFile(text);
    }

    // Every import starts without the folder: it makes it, as a first import does.
    void removeFolder() const {
        std::error_code ec;
        fs::remove(folder, ec);
        fs::remove(fs::path(folder).replace_extension(".BAK"), ec);
    }
};

// The total of `strace -c -f` (every thread and child counted), or nothing
// when strace is not installed or the import failed under it.
std::optional<double> countSystemCalls(const Bulk& b, std::string& missing) {
    std::string error;
    if (runChild({"sh", "-c", "command -v strace"}, {}, error) < 0) {
        missing = "strace is not installed";
        return std::nullopt;
    }
    b.removeFolder();
    const fs::path report = b.dir / "strace.txt";
    std::vector<std::string> argv{"strace", "-c", "-f", "-o", report.string()};
    const std::vector<std::string> import = b.importCommand();
    argv.insert(argv.end(), import.begin(), import.end());
    if (runChild(argv, {}, error) < 0) {
        missing = "the import under strace failed: " + error;
        return std::nullopt;
    }
    std::ifstream in(report);
    std::string line;
    std::optional<double> calls;
    while (std::getline(in, line)) {
        // "100.00    0.123456           1      5300        12 total"
        if (line.find(" total") == std::string::npos)
            continue;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;)
            words.push_back(w);
        if (words.size() >= 4)
            calls = std::atof(words[3].c_str());
    }
    if (!calls)
        missing = "no total in the strace report";
    return calls;
}

// The highest resident set of a just-RTF build of the imported folder, as
// GNU time reports it for the process (KiB).
std::optional<double> buildPeak(const Bulk& b, std::string& missing) {
    ChildRedirects io;
    io.stdoutPath = b.dir / "build.out";
    io.stderrPath = b.dir / "time.txt";
    std::string error;
    const double seconds = runChild({"/usr/bin/time", "-f", "%M", b.cli.string(), "build",
                                     "--just-rtf", "--no-browse", b.folder.string()},
                                    io, error);
    std::string said;
    fileio::readWholeFile(io.stderrPath, said);
    if (seconds < 0) {
        missing = "the build failed: " + error + " " + said;
        return std::nullopt;
    }
    // The last line is GNU time's; the program's own lines come before it.
    const std::size_t end = said.find_last_not_of("\r\n");
    const std::size_t start = said.find_last_of('\n', end);
    const std::string last =
        said.substr(start == std::string::npos ? 0 : start + 1, end == std::string::npos ? 0 : end);
    const double kb = std::atof(last.c_str());
    if (kb <= 0) {
        missing = "no figure from /usr/bin/time";
        return std::nullopt;
    }
    return kb;
}

} // namespace

int main(int argc, char** argv) {
    fs::path workParent;
    int repetitions = 5;
    fs::path cli;
    OptionReader reader(workParent, repetitions);
    reader.add("--cli", cli);
    reader.read(argc, argv);
    if (repetitions < 3) {
        std::fprintf(stderr, "--repetitions must be at least 3\n");
        return 2;
    }
    BenchWorkspace ws;
    if (!ws.start(argc, argv, workParent, "bulk bench"))
        return 2;
    GoalTable table;
    if (cli.empty()) {
        // Every figure here is the command-line program's.
        const Figure none{"cli import 1M x 50B", std::nullopt, "no --cli=PATH given", {}};
        table.addRatio(none, none, 20.0);
        return table.print() ? 1 : 0;
    }
    Bulk b;
    if (!b.prepare(cli, ws.scratch() / "bulk")) {
        std::fprintf(stderr, "bulk bench: the import file could not be written\n");
        return 2;
    }
    // One import untimed first: the folder it leaves is the floor's bytes
    // and the build's input.
    std::string error;
    b.removeFolder();
    if (runChild(b.importCommand(), {}, error) < 0) {
        std::fprintf(stderr, "bulk bench: the first import failed: %s\n", error.c_str());
        return 2;
    }
    auto folderBytes = std::make_shared<std::string>();
    if (!fileio::readWholeFile(b.folder, *folderBytes)) {
        std::fprintf(stderr, "bulk bench: the imported folder could not be read\n");
        return 2;
    }
    const double folderSize = static_cast<double>(folderBytes->size());
    std::string peakMissing;
    const std::optional<double> peak = buildPeak(b, peakMissing);

    auto configure = [&](benchmark::internal::Benchmark* bm) {
        bm->UseManualTime()->Repetitions(repetitions)->Iterations(1)->Unit(benchmark::kMillisecond);
    };
    configure(benchmark::RegisterBenchmark("cli import", timeProcess, b.importCommand(),
                                           std::function<void()>([&b] { b.removeFolder(); })));
    configure(benchmark::RegisterBenchmark("cat import text", timeProcess,
                                           std::vector<std::string>{"cat", b.text.string()},
                                           std::function<void()>()));
    benchmark::RegisterBenchmark("folder write+sync+free",
                                 [folderBytes, &b](benchmark::State& state) {
                                     benchSyncedWrite(state, folderBytes, b.dir / "FLOOR.QXN",
                                                      true);
                                 })
        ->UseManualTime()
        ->Repetitions(repetitions)
        ->Unit(benchmark::kMillisecond);

    // The folder the import made, opened and saved again: the save of a
    // million entries visited in list order.
    benchmark::RegisterBenchmark("folder save", benchFolderSave, b.folder, b.dir / "save",
                                 b.dir / "scratch", static_cast<std::size_t>(kTopics))
        ->UseManualTime()
        ->Repetitions(repetitions)
        ->Unit(benchmark::kMillisecond);

    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();
    std::string callsMissing;
    const std::optional<double> calls = countSystemCalls(b, callsMissing);

    auto figure = [&](const char* key, const char* label) {
        return Figure{label, results.medianSeconds(key), results.failure(key),
                      results.variation(key)};
    };
    const Figure import = figure("cli import", "cli import 1M x 50B");
    table.addRatio(import, figure("cat import text", "cat of the text file"), 20.0);
    using Unit = GoalTable::Unit;
    table.addRatioOf(Figure{"system calls, import", calls, callsMissing, {}}, Unit::Count,
                     Figure{"topics / 100", kTopics / 100.0, {}, {}}, Unit::Count, 1.0);
    table.addRatioOf(Figure{"peak RSS build --just-rtf", peak, peakMissing, {}}, Unit::Kb,
                     Figure{"folder file size", folderSize, {}, {}}, Unit::Bytes, 3.0);
    // The floor under any import that must leave this folder file on disk.
    table.addRatio(import, figure("folder write+sync+free", "write+sync+free, its folder"),
                   std::nullopt);
    table.addRatio(figure("folder write+sync+free", "write+sync+free, its folder"),
                   figure("cat import text", "cat of the text file"), std::nullopt);
    table.addRatio(figure("folder save", "save 1M x 50B"),
                   figure("folder write+sync+free", "write+sync+free, its folder"), std::nullopt);
    char note[200];
    std::snprintf(note, sizeof note,
                  "import: %d topics of %zu bytes, names shuffled, into a new folder (%.1f MB), "
                  "saved; build: the same folder, just RTF, no browse sequence",
                  kTopics, kTextSize, folderSize / 1e6);
    table.addNote(note);
    return table.print() ? 1 : 0;
}
