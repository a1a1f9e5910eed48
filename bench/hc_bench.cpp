// The help compiler's speed, memory and compression: topicraft-hc on a
// generated project of 10,000 topics (about 2 KB of text each, context, title
// and keyword footnotes, jumps between topics), once with COMPRESS=0 and once
// with COMPRESS=1, beside Debian's halibut writing a WinHelp file from the
// same text in the same run; and on 100,000 such topics in ten RTF files.
// See README.md, section "Help compiler".
#include "benchoptions.h"
#include "benchworkspace.h"
#include "childprocess.h"
#include "goaltable.h"
#include "processmemory.h"
#include "resultcollector.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace topicraft::bench;

namespace {

constexpr int kTopics = 10'000;
constexpr int kLargeTopics = 100'000;
// An RTF file holds at most 64 MB: the large project has ten.
constexpr int kTopicsPerFile = 10'000;
constexpr std::size_t kTextSize = 2000;
constexpr int kParagraphs = 5;

struct Options {
    fs::path workParent;
    // Each repetition is one compile of several seconds per program.
    int repetitions = 5;
    // Compiles whose peak memory is read; the highest counts.
    int memoryRuns = 1;
};

using topicraft::bench::OptionReader;

bool parseOptions(int& argc, char** argv, Options& o) {
    OptionReader reader(o.workParent, o.repetitions);
    reader.add("--memory-runs", o.memoryRuns);
    reader.read(argc, argv);
    if (o.memoryRuns < 1) {
        std::fprintf(stderr, "--memory-runs must be at least 1\n");
        return false;
    }
    if (o.repetitions < 3) {
        std::fprintf(stderr, "--repetitions must be at least 3\n");
        return false;
    }
    return true;
}

// One topic's content, written out once as RTF and once as halibut input.
struct Topic {
    std::string id; // context string and halibut keyword
    std::string title;
    std::string group; // a keyword shared by a hundred topics
    // Each paragraph: text before the jump, the jump's target, text after it.
    struct Paragraph {
        std::string before;
        int target;
        std::string after;
    };
    std::vector<Paragraph> paragraphs;
};

std::string topicId(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "T%05d", n);
    return buf;
}

std::string topicTitle(int n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "Topic %05d", n);
    return buf;
}

// Plain words only: nothing that either input format would have to escape.
class Words {
public:
    explicit Words(std::uint32_t seed) : m_state(seed | 1u) {}
    // Words up to about `bytes`, with a line break every few words so the
    // files read like hand-written sources.
    std::string text(std::size_t bytes) {
        static const char* const kWords[] = {
            "the",      "help",   "window",  "topic",   "select",  "choose",   "menu",
            "file",     "open",   "save",    "print",   "button",  "dialog",   "box",
            "option",   "text",   "page",    "list",    "folder",  "name",     "click",
            "press",    "key",    "enter",   "change",  "setting", "you",      "can",
            "when",     "then",   "from",    "into",    "with",    "each",     "every",
            "document", "author", "project", "compile", "build",   "index",    "search",
            "keyword",  "jump",   "popup",   "macro",   "browse",  "sequence", "contents",
            "screen",   "mouse",  "command", "display", "report",  "table",    "column",
            "format",   "style",  "font",    "size",    "bold",    "italic",   "line",
            "picture"};
        constexpr std::uint32_t kCount = sizeof kWords / sizeof kWords[0];
        std::string out;
        int onLine = 0;
        while (out.size() < bytes) {
            if (!out.empty())
                out += (++onLine % 10 == 0) ? '\n' : ' ';
            out += kWords[next() % kCount];
        }
        return out;
    }
    std::uint32_t next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

private:
    std::uint32_t m_state;
};

Topic makeTopic(int n, int topics) {
    Words words(static_cast<std::uint32_t>(n) * 2654435761u);
    Topic t;
    t.id = topicId(n);
    t.title = topicTitle(n);
    t.group = "group " + std::to_string(n % 100);
    const std::size_t half = kTextSize / kParagraphs / 2;
    for (int p = 0; p < kParagraphs; ++p) {
        int target = static_cast<int>(words.next() % static_cast<std::uint32_t>(topics));
        if (target == n)
            target = (n + 1) % topics;
        t.paragraphs.push_back({words.text(half), target, words.text(half)});
    }
    return t;
}

void writeRtfTopic(std::ostream& out, const Topic& t) {
    out << "#{\\footnote " << t.id << "}\n${\\footnote " << t.title << "}\nK{\\footnote " << t.title
        << ";" << t.group << "}\n\\pard\\keepn {\\b\\fs24 " << t.title << "}\\par\n";
    for (const Topic::Paragraph& p : t.paragraphs)
        out << "\\pard " << p.before << " {\\uldb " << topicTitle(p.target) << "}{\\v "
            << topicId(p.target) << "} " << p.after << "\\par\n";
    out << "\\page\n";
}

void writeButTopic(std::ostream& out, const Topic& t) {
    // The keywords as invisible index terms, as the K footnote is.
    out << "\\C{" << t.id << "} " << t.title << "\n\n\\I{" << t.title << "}\\I{" << t.group << "}";
    bool first = true;
    for (const Topic::Paragraph& p : t.paragraphs) {
        if (!first)
            out << "\n\n";
        first = false;
        out << p.before << " \\k{" << topicId(p.target) << "} " << p.after;
    }
    out << "\n\n";
}

void writeProject(const fs::path& hpj, const std::vector<fs::path>& rtfs, bool compress) {
    std::ofstream out(hpj, std::ios::binary);
    fs::path log = hpj;
    log.replace_extension(".HPO");
    out << "[OPTIONS]\r\nTITLE=Compiler Bench\r\nCOMPRESS=" << (compress ? 1 : 0)
        << "\r\nCONTENTS=" << topicId(0) << "\r\nERRORLOG=" << log.string()
        << "\r\n\r\n[FILES]\r\n";
    for (const fs::path& rtf : rtfs)
        out << rtf.string() << "\r\n";
}

constexpr const char* kRtfHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\fs20\n";

struct Inputs {
    fs::path rtf, plainHpj, compressedHpj, but;
    std::uintmax_t textBytes = 0;
    // The 100,000 topics.
    fs::path largePlainHpj, largeCompressedHpj;
};

bool generate(const fs::path& dir, Inputs& in) {
    in.rtf = dir / "BENCH.RTF";
    in.plainHpj = dir / "PLAIN.HPJ";
    in.compressedHpj = dir / "PACKED.HPJ";
    in.but = dir / "bench.but";
    std::ofstream rtf(in.rtf, std::ios::binary);
    std::ofstream but(in.but, std::ios::binary);
    rtf << kRtfHead;
    but << "\\title Compiler Bench\n\n";
    for (int n = 0; n < kTopics; ++n) {
        const Topic t = makeTopic(n, kTopics);
        for (const Topic::Paragraph& p : t.paragraphs)
            in.textBytes += p.before.size() + p.after.size();
        writeRtfTopic(rtf, t);
        writeButTopic(but, t);
    }
    rtf << "}\n";
    rtf.close();
    but.close();
    if (!rtf || !but)
        return false;
    writeProject(in.plainHpj, {in.rtf}, false);
    writeProject(in.compressedHpj, {in.rtf}, true);
    return true;
}

// The same kind of text for 100,000 topics, ten files of 10,000; jumps lead
// anywhere among them.
bool generateLarge(const fs::path& dir, Inputs& in) {
    std::vector<fs::path> files;
    for (int first = 0; first < kLargeTopics; first += kTopicsPerFile) {
        char name[24];
        std::snprintf(name, sizeof name, "LARGE%02d.RTF", first / kTopicsPerFile);
        files.push_back(dir / name);
        std::ofstream rtf(files.back(), std::ios::binary);
        rtf << kRtfHead;
        for (int n = first; n < first + kTopicsPerFile; ++n)
            writeRtfTopic(rtf, makeTopic(n, kLargeTopics));
        rtf << "}\n";
        rtf.close();
        if (!rtf)
            return false;
    }
    in.largePlainHpj = dir / "LARGE.HPJ";
    in.largeCompressedHpj = dir / "LARGEPK.HPJ";
    writeProject(in.largePlainHpj, files, false);
    writeProject(in.largeCompressedHpj, files, true);
    return true;
}

fs::path withExtension(fs::path p, const char* ext) {
    p.replace_extension(ext);
    return p;
}

// The results file must hold no error and no warning: a warning would mean
// the generated project is not what the benchmark claims to compile.
bool cleanResults(const fs::path& hpo, std::string& problem) {
    std::ifstream in(hpo, std::ios::binary);
    if (!in) {
        problem = hpo.filename().string() + " was not written";
        return false;
    }
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Error", 0) == 0 || line.rfind("Warning", 0) == 0) {
            problem = hpo.filename().string() + ": " + line;
            return false;
        }
    return true;
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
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

// One untimed compile whose output the sizes are read from; none when it failed.
std::optional<double> compiledSize(const std::vector<std::string>& argv, const fs::path& hlp,
                                   const fs::path* hpo, std::string& problem) {
    std::error_code ec;
    fs::remove(hlp, ec);
    if (runChild(argv, {}, problem) < 0)
        return std::nullopt;
    if (hpo && !cleanResults(*hpo, problem))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(hlp, ec);
    if (ec || size == 0) {
        problem = hlp.filename().string() + " was not written";
        return std::nullopt;
    }
    return static_cast<double>(size);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return 2;
    BenchWorkspace ws;
    if (!ws.start(argc, argv, o.workParent, "hc bench"))
        return 2;
    Inputs in;
    if (!generate(ws.path(), in) || !generateLarge(ws.path(), in)) {
        std::fprintf(stderr, "hc bench: the project could not be written\n");
        return 2;
    }
    const std::string hc = TOPICRAFT_HC;
    const std::vector<std::string> plain{hc, in.plainHpj.string()};
    const std::vector<std::string> packed{hc, in.compressedHpj.string()};
    const std::vector<std::string> largePlain{hc, in.largePlainHpj.string()};
    const std::vector<std::string> largePacked{hc, in.largeCompressedHpj.string()};
    const fs::path halibutHlp = ws / "halibut.hlp";
    const std::vector<std::string> halibut{"halibut", "--winhelp=" + halibutHlp.string(),
                                           in.but.string()};
    const bool haveHalibut = onPath("halibut");

    // The sizes first, from compiles whose output is checked; a failure here
    // shows in the table and the timed runs are not made.
    std::string plainProblem, packedProblem, halibutProblem;
    if (!haveHalibut)
        halibutProblem = "halibut is not installed";
    const fs::path plainHpo = withExtension(in.plainHpj, ".HPO");
    const fs::path packedHpo = withExtension(in.compressedHpj, ".HPO");
    const auto plainSize =
        compiledSize(plain, withExtension(in.plainHpj, ".HLP"), &plainHpo, plainProblem);
    const auto packedSize =
        compiledSize(packed, withExtension(in.compressedHpj, ".HLP"), &packedHpo, packedProblem);
    std::string largePlainProblem, largePackedProblem;
    const fs::path largePlainHpo = withExtension(in.largePlainHpj, ".HPO");
    const fs::path largePackedHpo = withExtension(in.largeCompressedHpj, ".HPO");
    const auto largePlainSize = compiledSize(largePlain, withExtension(in.largePlainHpj, ".HLP"),
                                             &largePlainHpo, largePlainProblem);
    const auto largePackedSize =
        compiledSize(largePacked, withExtension(in.largeCompressedHpj, ".HLP"), &largePackedHpo,
                     largePackedProblem);
    std::optional<double> halibutSize;
    if (haveHalibut)
        halibutSize = compiledSize(halibut, halibutHlp, nullptr, halibutProblem);

    auto registerProcess = [&](const char* name, const std::vector<std::string>& args,
                               int repetitions) {
        // One process per repetition: each takes a large part of a second.
        benchmark::RegisterBenchmark(name, benchProcess, args)
            ->UseManualTime()
            ->Repetitions(repetitions)
            ->MinTime(0.001)
            ->Unit(benchmark::kMillisecond);
    };
    if (plainSize)
        registerProcess("hc/plain", plain, o.repetitions);
    if (packedSize)
        registerProcess("hc/compressed", packed, o.repetitions);
    if (halibutSize)
        registerProcess("halibut", halibut, o.repetitions);
    // Ten times the work: fewer repetitions serve.
    if (largePlainSize)
        registerProcess("hc/plain100k", largePlain, std::max(3, o.repetitions / 2));

    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();

    // Peak memory of each compile, the highest over the runs, against the
    // file it writes: the compiler may hold the file and 32 MB besides, and
    // half the file again for what it keeps of the topics.
    struct Peak {
        Figure figure, file;
        std::optional<double> limitKb;
    };
    auto peak = [&](const char* label, const char* fileLabel, const std::vector<std::string>& args,
                    const std::optional<double>& bytes, const std::string& problem) {
        Peak p{{label, {}, problem, {}}, {fileLabel, {}, problem, {}}, {}};
        if (!bytes)
            return p;
        p.file.value = *bytes / 1024;
        p.limitKb = 1.5 * *p.file.value + 32 * 1024;
        for (int run = 0; run < o.memoryRuns; ++run) {
            std::string error;
            const std::optional<double> kb = childPeakKb(args, ws.scratch(), error);
            if (!kb) {
                p.figure.value.reset();
                p.figure.missing = error;
                break;
            }
            p.figure.value = std::max(p.figure.value.value_or(0), *kb);
        }
        return p;
    };
    const Peak peaks[] = {
        peak("peak hc 10k", "HLP COMPRESS=0 10k", plain, plainSize, plainProblem),
        peak("peak hc 10k COMPRESS=1", "HLP COMPRESS=1 10k", packed, packedSize, packedProblem),
        peak("peak hc 100k", "HLP COMPRESS=0 100k", largePlain, largePlainSize, largePlainProblem),
        peak("peak hc 100k COMPRESS=1", "HLP COMPRESS=1 100k", largePacked, largePackedSize,
             largePackedProblem),
    };

    auto figure = [&](const char* key, const char* label, const std::string& problem) {
        std::optional<double> median = results.medianSeconds(key);
        return Figure{label, median, median || problem.empty() ? results.failure(key) : problem,
                      results.variation(key)};
    };
    auto size = [](const char* label, const std::optional<double>& bytes,
                   const std::string& problem) {
        return Figure{label, bytes, problem, {}};
    };
    GoalTable table;
    table.addRatio(figure("hc/plain", "topicraft-hc 10k x 2KB", plainProblem),
                   figure("halibut", "halibut --winhelp 10k", halibutProblem), 0.25,
                   haveHalibut ? GoalTable::AbsentBaseline::Misses
                               : GoalTable::AbsentBaseline::Skips);
    table.addSmaller(size("HLP size COMPRESS=1", packedSize, packedProblem),
                     size("HLP size COMPRESS=0", plainSize, plainProblem), true);
    table.addRatio(figure("hc/compressed", "topicraft-hc COMPRESS=1", packedProblem),
                   figure("halibut", "halibut --winhelp 10k", halibutProblem), std::nullopt);
    table.addRatio(figure("hc/compressed", "topicraft-hc COMPRESS=1", packedProblem),
                   figure("hc/plain", "topicraft-hc 10k x 2KB", plainProblem), 1.3);
    table.addSmaller(size("HLP size COMPRESS=0", plainSize, plainProblem),
                     size("HLP size halibut", halibutSize, halibutProblem), false);
    table.addRatio(figure("hc/plain100k", "topicraft-hc 100k x 2KB", largePlainProblem),
                   figure("hc/plain", "topicraft-hc 10k x 2KB", plainProblem), std::nullopt);
    for (const Peak& p : peaks)
        table.addMemory(p.figure, p.file, p.limitKb);
    char note[160];
    std::snprintf(note, sizeof note,
                  "input: %d topics, %.1f MB of text; topicraft-hc and halibut timed as "
                  "processes from spawn to exit",
                  kTopics, static_cast<double>(in.textBytes) / 1e6);
    table.addNote(note);
    return table.print() ? 1 : 0;
}
