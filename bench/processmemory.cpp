#include "processmemory.h"

#include "childprocess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/resource.h>

namespace topicraft::bench {

ProcessMemory currentProcessMemory() {
    ProcessMemory m;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            long kb = 0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
                m.peakKb = kb;
            else if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
                m.residentKb = kb;
        }
        std::fclose(f);
    }
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        m.maxRssKb = usage.ru_maxrss;
    return m;
}

std::optional<double> lastNumber(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    char* end = nullptr;
    double v = std::strtod(last.c_str(), &end);
    if (last.empty() || (end && *end))
        return std::nullopt;
    return v;
}

std::optional<double> childPeakKb(const std::vector<std::string>& argv,
                                  const std::filesystem::path& scratch, std::string& error) {
    // The peak of a process spawned by this one would carry this one's peak
    // across exec (see above); GNU time is a small parent of its own.
    const std::filesystem::path report = scratch / "peak.txt";
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M"};
    timed.insert(timed.end(), argv.begin(), argv.end());
    if (runChild(timed, {"/dev/null", report}, error) < 0)
        return std::nullopt;
    // time's line comes last, after anything the program wrote to stderr.
    const std::optional<double> kb = lastNumber(report);
    if (!kb || *kb <= 0) {
        error = "no figure from /usr/bin/time";
        return std::nullopt;
    }
    return kb;
}

} // namespace topicraft::bench
