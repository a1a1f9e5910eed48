// topicraft_openpeak FOLDER SCRATCHDIR: opens one folder in a fresh process
// and prints its memory before and after, so that the peak of a process that
// opens a folder is measured apart from everything the benchmark holds.
#include "core/folder/folder.h"
#include "processmemory.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER SCRATCHDIR\n", argv[0]);
        return 2;
    }
    using topicraft::bench::currentProcessMemory;
    const auto before = currentProcessMemory();
    topicraft::folder::Folder folder{std::filesystem::path(argv[2])};
    const bool ok = folder.open(argv[1]);
    // Read while the folder is still open: the peak of holding it counts.
    const auto after = currentProcessMemory();
    std::printf("topics %zu\npeak_before_kb %ld\nresident_before_kb %ld\nmaxrss_before_kb %ld\n"
                "peak_after_kb %ld\nresident_after_kb %ld\nmaxrss_after_kb %ld\n",
                folder.index().count(), before.peakKb, before.residentKb, before.maxRssKb,
                after.peakKb, after.residentKb, after.maxRssKb);
    return ok ? 0 : 1;
}
