#include "processmemory.h"

#include <cstdio>
#include <cstring>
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

} // namespace topicraft::bench
