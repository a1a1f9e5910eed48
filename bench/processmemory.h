#pragma once
// The memory figures of the calling process, in KiB.
//
// The peak is the kernel's high-water mark of the current address space
// (VmHWM). getrusage's ru_maxrss is read too, but it is not the peak of this
// program alone: exec carries the spawning process's high-water mark over
// into it, so a probe started by a large process would report that one.

namespace topicraft::bench {

struct ProcessMemory {
    long peakKb = -1;     // VmHWM
    long residentKb = -1; // VmRSS
    long maxRssKb = -1;   // getrusage(RUSAGE_SELF).ru_maxrss
};

ProcessMemory currentProcessMemory();

} // namespace topicraft::bench
