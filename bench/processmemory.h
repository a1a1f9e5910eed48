#pragma once
// The memory figures of the calling process, in KiB.
//
// The peak is the kernel's high-water mark of the current address space
// (VmHWM). getrusage's ru_maxrss is read too, but it is not the peak of this
// program alone: exec carries the spawning process's high-water mark over
// into it, so a probe started by a large process would report that one.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::bench {

struct ProcessMemory {
    long peakKb = -1;     // VmHWM
    long residentKb = -1; // VmRSS
    long maxRssKb = -1;   // getrusage(RUSAGE_SELF).ru_maxrss
};

ProcessMemory currentProcessMemory();

// The last line of a file as a number (how GNU time ends its report).
std::optional<double> lastNumber(const std::filesystem::path& file);

// The peak resident set (KiB) of the program `argv` run once to its end, as
// GNU time reads it through wait4 from a small parent of its own; nothing,
// with the reason in `error`, when it could not be run or failed. `scratch`
// is a directory for time's report.
std::optional<double> childPeakKb(const std::vector<std::string>& argv,
                                  const std::filesystem::path& scratch, std::string& error);

} // namespace topicraft::bench
