#pragma once
// Memory for the few large arrays of an open folder (the index's slots and
// entries, the list's rows and sort keys). From 256 KB on it comes straight
// from the kernel; from half the size of a huge page on, aligned to huge pages
// and marked for them, so that filling a hundred thousand entries takes a
// few dozen page faults rather than thousands. Released regions, up to 64 MB
// of them, are kept for the next request of their size: closing a folder and
// opening another finds the pages in place. Smaller requests go to operator
// new.

#include <cstddef>

namespace topicraft::folder {

class LargeMemory {
public:
    static constexpr std::size_t kMapped = std::size_t(256) << 10;
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

    // Throws std::bad_alloc.
    static void* allocate(std::size_t bytes);
    // `bytes` as given to allocate().
    static void release(void* p, std::size_t bytes) noexcept;
};

} // namespace topicraft::folder
