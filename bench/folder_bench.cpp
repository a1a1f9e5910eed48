// The folder store's speed and memory goals, measured against baselines
// taken in the same run on the same bytes: opening against the folder's size
// and against cat reading the file, saving against cp copying it, the peak
// memory of a process that opens the largest folder. See README.md.
#include "benchoptions.h"
#include "benchworkspace.h"
#include "childprocess.h"
#include "core/base/fileio.h"
#include "core/folder/folder.h"
#include "foldergenerator.h"
#include "foldersave.h"
#include "goaltable.h"
#include "processmemory.h"
#include "resultcollector.h"
#include "syncedwrite.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using topicraft::folder::Folder;
using namespace topicraft::bench;

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// A record adds 56 bytes to its text and the file starts with 838, so kMedium is 838 + 10,000 x
// 4,056 = 40,560,838 bytes and kLarge about 405.6 MB. kLongTexts, about 400.6 MB, is nearly as
// large as kLarge with a tenth of its topics, which separates the cost per topic from the cost per
// byte.
constexpr FolderShape kSmall{100, 4000};
constexpr FolderShape kMedium{10'000, 4000};
constexpr FolderShape kLarge{100'000, 4000};
// 40,000 bytes: 40 KiB would not fit a topic, whose text holds 40,767 bytes at most.
constexpr FolderShape kLongTexts{10'000, 40'000};
// The command-line program's whole run, start to exit, against cat of the file.
constexpr FolderShape kCliInfo{50'000, 4000};

// In KiB like the probe's figures: 65,536, that is 64 MiB.
constexpr double kPeakLimitKb = 64 * 1024;

// Defaults for a run without arguments. TOPICRAFT_OPENPEAK is a macro the build must define as the
// path of the memory probe.
struct Options {
    fs::path workParent;
    int repetitions = 9;
    double minTime = 0.5;
    int memoryRuns = 3;
    fs::path openPeak = TOPICRAFT_OPENPEAK;
    // Empty switches off the command-line program's folder, benchmarks, memory run and table rows
    // together.
    fs::path cli;
};

using topicraft::bench::OptionReader;

// Takes our own options out of argv; the rest goes to Google Benchmark.
bool parseOptions(int& argc, char** argv, Options& o) {
    OptionReader reader(o.workParent, o.repetitions);
    reader.add("--min-time", o.minTime);
    reader.add("--memory-runs", o.memoryRuns);
    reader.add("--openpeak", o.openPeak);
    reader.add("--cli", o.cli);
    // The values are checked after this call, when the command line has replaced the defaults.
    reader.read(argc, argv);
    // Fewer than three repetitions give no median worth the name.
    if (o.repetitions < 3 || o.minTime <= 0 || o.memoryRuns < 1) {
        std::fprintf(stderr,
                     "--repetitions must be at least 3, --min-time and --memory-runs positive\n");
        return false;
    }
    return true;
}

// Reads the whole file once, so both the program and the baseline meet it in
// the page cache.
bool warm(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::vector<char> buf(1 << 20);
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0) {
    }
    ::close(fd);
    // read gives 0 at the end of the file and -1 on an error, so a file read halfway counts as a
    // failure.
    return r == 0;
}

void benchOpen(benchmark::State& state, fs::path file, fs::path scratch, int topics) {
    for (auto _ : state) {
        const auto start = Clock::now();
        // A new Folder for each iteration, its construction inside the timed part, so no iteration
        // starts from a folder that is already open.
        auto folder = std::make_unique<Folder>(scratch);
        const bool ok = folder->open(file);
        const auto end = Clock::now();
        // The count is checked after the clock has stopped. `ok` comes first, so a failed open
        // does not go on to ask for the index.
        if (!ok || folder->index().count() != static_cast<std::size_t>(topics)) {
            state.SkipWithError("the folder did not open with all its topics");
            break;
        }
        state.SetIterationTime(secondsBetween(start, end));
        folder.reset(); // closing is not part of opening
    }
}

// The floor under any reader of the format: one read per topic record, to
// learn where the next one starts, and nothing else (no index, no list). What
// opening costs above this is the program's own work.
void benchWalk(benchmark::State& state, fs::path file, int topics) {
    for (auto _ : state) {
        const auto start = Clock::now();
        // A failed open needs no branch of its own: the loop is not entered, `found` stays 0 and
        // the count check below reports it.
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        unsigned char buf[512];
        // The first record follows 4 bytes and the 834-byte header, at offset 838.
        std::int64_t pos = 4 + 834;
        int found = 0;
        while (fd >= 0) {
            // One read must cover the name and the 44 fixed bytes around it, so names of up to 468
            // bytes fit the 512-byte buffer. At the end of the file pread returns 0 and the walk
            // stops.
            ssize_t got = pread(fd, buf, sizeof buf, pos);
            if (got < 2)
                break;
            // Lengths are two bytes, low byte first: 0C 00 is 12, the length of a generated name.
            std::size_t nameLength = buf[0] | (buf[1] << 8);
            // A record cut short by the end of the file ends the walk before its length bytes are
            // used; the topic count then shows the loss.
            if (nameLength == 0 || static_cast<std::size_t>(got) < nameLength + 44)
                break;
            // The text's length is in the last two bytes before the text. With a 12-byte name
            // these are bytes 54 and 55; A0 0F there gives 160 + 15 x 256 = 4000.
            std::size_t contentLength = buf[nameLength + 42] | (buf[nameLength + 43] << 8);
            // Steps over the text without reading it through: 12 + 44 + 4000 = 4056, so the second
            // record of such a folder starts at 838 + 4056 = 4894.
            pos += static_cast<std::int64_t>(nameLength + 44 + contentLength);
            ++found;
        }
        if (fd >= 0)
            ::close(fd);
        const auto end = Clock::now();
        if (found != topics) {
            state.SkipWithError("the walk did not find every topic");
            break;
        }
        state.SetIterationTime(secondsBetween(start, end));
    }
}

// Manual time means the loops must call SetIterationTime themselves; the library then uses those
// seconds, not its own clock, to reach the minimum time. The repetitions supply the medians and
// variations for the table.
benchmark::internal::Benchmark* configure(benchmark::internal::Benchmark* b, const Options& o) {
    return b->UseManualTime()
        ->Repetitions(o.repetitions)
        ->MinTime(o.minTime)
        ->Unit(benchmark::kMillisecond);
}

// A figure without a value carries the reason in its `missing` text, so a failed measurement still
// has something to show in the table.
struct MemoryResult {
    Figure peak{"peak RSS open 100k x 4KB", std::nullopt, ""};
    Figure before{"RSS before open", std::nullopt, ""};
    std::optional<double> timePeakKb; // /usr/bin/time -f %M of the probe
    std::string timeMissing;
    std::optional<double> cliPeakKb;
    std::string cliMissing;
};

// Reads pairs of a word and a whole number until one does not parse. A file that cannot be opened
// gives an empty map, and a repeated key keeps its last value.
std::map<std::string, long> readKeyValues(const fs::path& file) {
    std::map<std::string, long> out;
    std::ifstream in(file);
    std::string key;
    long value;
    while (in >> key >> value)
        out[key] = value;
    return out;
}

// Opens the folder in `memoryRuns` separate probe processes and keeps the extremes, then measures
// one more probe run, and the command-line program when given, through /usr/bin/time. The first
// probe run that fails ends the measurement with its reason in `peak`.
MemoryResult measureOpenMemory(const Options& o, const BenchWorkspace& ws,
                               const fs::path& folderFile, int topics) {
    MemoryResult m;
    const fs::path report = ws / "openpeak.out";
    const fs::path errors = ws / "openpeak.err";
    // Both start at -1 for "no run yet". The highest peak and the lowest starting size are kept,
    // so they may come from different runs: peaks of 30,000 and 31,000 KB give 31,000.
    double worstPeak = -1;
    double lowestBefore = -1;
    for (int run = 0; run < o.memoryRuns; ++run) {
        std::string error;
        // The report file is truncated when the child starts, so no figure of an earlier run can
        // be read as this one's.
        if (runChild({o.openPeak.string(), folderFile.string(), ws.scratch().string()},
                     {report, errors}, error) < 0) {
            m.peak.missing = error;
            return m;
        }
        auto kv = readKeyValues(report);
        // A key absent from the report reads as 0 through operator[], so an empty or partial
        // report fails here too.
        if (kv["topics"] != topics || kv["peak_after_kb"] <= 0) {
            m.peak.missing = "the probe did not open the folder";
            return m;
        }
        worstPeak = std::max(worstPeak, static_cast<double>(kv["peak_after_kb"]));
        double before = static_cast<double>(kv["resident_before_kb"]);
        lowestBefore = lowestBefore < 0 ? before : std::min(lowestBefore, before);
    }
    m.peak.value = worstPeak;
    m.before.value = lowestBefore;

    // GNU time reads the probe's peak through wait4 from a small parent: an
    // independent check of the figure above.
    const fs::path timeOut = ws / "time.err";
    std::string error;
    // The time program writes its figure to stderr after the measured program has ended, hence
    // that stream goes to a file and the probe's own output is dropped.
    if (runChild({"/usr/bin/time", "-f", "%M", o.openPeak.string(), folderFile.string(),
                  ws.scratch().string()},
                 {"/dev/null", timeOut}, error) >= 0)
        m.timePeakKb = lastNumber(timeOut);
    // runChild leaves `error` empty on success, so an empty text here means the run worked but its
    // output held no number.
    if (!m.timePeakKb)
        m.timeMissing = error.empty() ? "no figure from /usr/bin/time" : error;

    if (!o.cli.empty()) {
        // A failure left over from the probe would otherwise be given as the reason for a missing
        // figure of the command-line program.
        error.clear();
        if (runChild({"/usr/bin/time", "-f", "%M", o.cli.string(), "info", folderFile.string()},
                     {"/dev/null", timeOut}, error) >= 0)
            m.cliPeakKb = lastNumber(timeOut);
        if (!m.cliPeakKb)
            m.cliMissing = error.empty() ? "no figure from /usr/bin/time" : error;
    }
    return m;
}

} // namespace

// Prepares the folders, registers the benchmarks, runs them, measures memory and prints the table.
// The exit code is 2 when the setup fails, 1 when the table reports missed goals, and 0 otherwise.
int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return 2;
    BenchWorkspace ws;
    if (!ws.start(argc, argv, o.workParent, "bench"))
        return 2;
    std::fprintf(stderr, "bench: generated folders in %s\n", ws.path().c_str());

    std::string error;
    // Two small folders with the two text sizes used below are cheap to build whole in memory; a
    // generator that fails here would make the later figures meaningless.
    for (FolderShape check : {FolderShape{100, 4000}, FolderShape{5, 40'000}}) {
        if (!streamMatchesFolderBytes(check, ws / "check.qxn", error)) {
            std::fprintf(stderr, "bench: generator check %s: %s\n", check.label().c_str(),
                         error.c_str());
            return 2;
        }
    }

    std::vector<FolderShape> shapes{kSmall, kMedium, kLarge, kLongTexts};
    if (!o.cli.empty())
        shapes.push_back(kCliInfo);
    // Later lookups use operator[], which would quietly give an empty path, so a shape must be
    // generated here before a benchmark may name it.
    std::map<std::string, fs::path> files;
    for (FolderShape shape : shapes) {
        const fs::path file = ws / (shape.key() + ".QXN");
        const auto start = Clock::now();
        FolderGenerator gen(shape);
        // write() fills `error` itself; an empty text after a failure therefore means that warm()
        // failed.
        if (!gen.write(file, error) || !warm(file)) {
            if (error.empty())
                error = "cannot read it back";
            std::fprintf(stderr, "bench: generating %s: %s\n", file.c_str(), error.c_str());
            return 2;
        }
        // MB is a million bytes here, unlike in the table's note, and the seconds include the sync
        // and the read back.
        std::fprintf(stderr, "bench: %-11s %6.1f MB in %.1f s\n", shape.label().c_str(),
                     static_cast<double>(fs::file_size(file)) / 1e6,
                     secondsBetween(start, Clock::now()));
        files[shape.key()] = file;
    }

    // Builds names such as "open/10kx4KB". The table finds its results by the same names, so
    // registration and lookup must both go through this function.
    auto name = [](const char* what, FolderShape s) { return std::string(what) + "/" + s.key(); };
    // The three benchmarks of a shape are registered together, so in the default order a program
    // and its baselines run close to one another.
    for (FolderShape shape : {kSmall, kMedium, kLarge, kLongTexts}) {
        const fs::path file = files[shape.key()];
        configure(benchmark::RegisterBenchmark(name("open", shape).c_str(), benchOpen, file,
                                               ws.scratch(), shape.topics),
                  o);
        configure(benchmark::RegisterBenchmark(name("walk", shape).c_str(), benchWalk, file,
                                               shape.topics),
                  o);
        configure(benchmark::RegisterBenchmark(name("cat", shape).c_str(), timeProcess,
                                               std::vector<std::string>{"cat", file.string()},
                                               std::function<void()>()),
                  o);
    }
    if (!o.cli.empty()) {
        const fs::path file = files[kCliInfo.key()];
        configure(benchmark::RegisterBenchmark(
                      name("cli info", kCliInfo).c_str(), timeProcess,
                      std::vector<std::string>{o.cli.string(), "info", file.string()},
                      std::function<void()>()),
                  o);
        configure(benchmark::RegisterBenchmark(name("cat", kCliInfo).c_str(), timeProcess,
                                               std::vector<std::string>{"cat", file.string()},
                                               std::function<void()>()),
                  o);
    }
    // The save benchmark works on its own copy in the save directory, so this file stays as
    // generated for cp and the floor measurement.
    const fs::path saveSource = files[kMedium.key()];
    configure(benchmark::RegisterBenchmark(name("save", kMedium).c_str(), benchFolderSave,
                                           saveSource, ws.saveDir(), ws.scratch(),
                                           static_cast<std::size_t>(kMedium.topics)),
              o);
    // Beside the source, so that cp reads and writes in the same directory.
    const fs::path copy = saveSource.parent_path() / "COPY.QXN";
    configure(benchmark::RegisterBenchmark(
                  name("cp", kMedium).c_str(), timeProcess,
                  std::vector<std::string>{"cp", saveSource.string(), copy.string()},
                  std::function<void()>([copy] {
                      // On the first run there is no copy yet; the form with an error code does
                      // not throw.
                      std::error_code ec;
                      fs::remove(copy, ec); // cp makes a new file each time
                  })),
              o);

    // What cp costs when it leaves the copy on disk as a save must: the same
    // copy, then `sync FILE` (fsync of the copy) as a second process.
    configure(benchmark::RegisterBenchmark(
                  name("cp+sync", kMedium).c_str(), timeProcess,
                  std::vector<std::string>{"sh", "-c", "cp -- \"$1\" \"$2\" && sync -- \"$2\"",
                                           "cp+sync", saveSource.string(), copy.string()},
                  std::function<void()>([copy] {
                      // Left in place, the old copy would be truncated by cp, and freeing its
                      // blocks would be added to the measured time.
                      std::error_code ec;
                      fs::remove(copy, ec);
                  })),
              o);

    // What the save cannot go below: its new file's bytes written and synced.
    auto saveBytes = std::make_shared<std::string>();
    // Loaded once, before any timing; both variants below share this one buffer of about 40.6 MB,
    // which the shared pointer keeps alive for them.
    if (!topicraft::fileio::readWholeFile(saveSource, *saveBytes)) {
        std::fprintf(stderr, "bench: cannot read %s\n", saveSource.c_str());
        return 2;
    }
    // The variant that also frees an old file is the floor for the save's goal; the other appears
    // in the comparison rows below.
    for (const bool freeOld : {false, true})
        configure(benchmark::RegisterBenchmark(
                      name(freeOld ? "write+sync+free" : "write+sync", kMedium).c_str(),
                      benchSyncedWrite, std::shared_ptr<const std::string>(saveBytes),
                      ws.saveDir() / "FLOOR.QXN", freeOld),
                  o);

    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();

    std::fprintf(stderr, "bench: peak memory of opening %s in a fresh process (%d runs)\n",
                 kLarge.label().c_str(), o.memoryRuns);
    // Runs after the timed benchmarks have finished, so the probes do not compete with them for
    // processor or memory.
    MemoryResult memory = measureOpenMemory(o, ws, files[kLarge.key()], kLarge.topics);

    // Turns a benchmark and shape into a table entry: the median, the failure text and the
    // variation are looked up under the registered name.
    auto figure = [&](const char* what, FolderShape s) {
        std::string n = name(what, s);
        return Figure{std::string(what) + " " + s.label(), results.medianSeconds(n),
                      results.failure(n), results.variation(n)};
    };
    GoalTable table;
    // The last argument is the highest ratio allowed: with cat at 20 ms, opening may take 30 ms.
    table.addRatio(figure("open", kMedium), figure("cat", kMedium), 1.5);
    table.addRatio(figure("open", kLarge), figure("cat", kLarge), 2.0);
    // Ten times the topics may cost at most twelve times the time, which leaves 20% above linear
    // growth.
    table.addRatio(figure("open", kLarge), figure("open", kMedium), 12.0);
    table.addRatio(figure("open", kLongTexts), figure("walk", kLongTexts), 1.3);
    // The save's floor is its new file written and synced and the file it
    // replaces freed; an unsynced cp leaves its copy in the page cache.
    table.addRatio(figure("save", kMedium), figure("write+sync+free", kMedium), 1.15);
    table.addMemory(memory.peak, memory.before, kPeakLimitKb);
    if (!o.cli.empty())
        table.addRatio(figure("cli info", kCliInfo), figure("cat", kCliInfo), 2.0);
    // The ratios from here on have no limit; they are there to help explain the ones above.
    table.addRatio(figure("save", kMedium), figure("cp+sync", kMedium), std::nullopt);
    table.addRatio(figure("write+sync", kMedium), figure("cp", kMedium), std::nullopt);
    table.addRatio(figure("save", kMedium), figure("write+sync", kMedium), std::nullopt);
    table.addRatio(figure("save", kMedium), figure("cp", kMedium), std::nullopt);
    table.addRatio(figure("open", kSmall), figure("cat", kSmall), std::nullopt);
    // Same number of topics, ten times the text: shows how far opening depends on the size of
    // texts.
    table.addRatio(figure("open", kLongTexts), figure("open", kMedium), std::nullopt);
    table.addRatio(figure("open", kLongTexts), figure("cat", kLongTexts), std::nullopt);
    table.addRatio(figure("walk", kLongTexts), figure("cat", kLongTexts), std::nullopt);
    // The walk's own growth from 10,000 to 100,000 topics, to set beside the growth of opening.
    table.addRatio(figure("walk", kLarge), figure("walk", kMedium), std::nullopt);
    table.addRatio(figure("open", kLarge), figure("walk", kLarge), std::nullopt);
    table.addRatio(figure("open", kMedium), figure("walk", kMedium), std::nullopt);
    table.addMemory(Figure{"/usr/bin/time %M probe", memory.timePeakKb, memory.timeMissing},
                    memory.before, std::nullopt);
    if (!o.cli.empty())
        table.addMemory(Figure{"/usr/bin/time %M cli info", memory.cliPeakKb, memory.cliMissing},
                        memory.before, std::nullopt);
    char note[200];
    // The text takes about 150 characters with small counts; snprintf would cut anything beyond
    // the buffer.
    std::snprintf(note, sizeof note,
                  "times: medians of %d repetitions, cv = standard deviation / mean; peak RSS: "
                  "highest VmHWM of %d "
                  "fresh processes holding the open folder, MB = 1024 KiB",
                  o.repetitions, o.memoryRuns);
    table.addNote(note);
    const int missed = table.print();
    ws.remove();
    return missed ? 1 : 0;
}
