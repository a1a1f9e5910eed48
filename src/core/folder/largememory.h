#pragma once
// Memory for the few large arrays of an open folder (the index's slots and
// entries, the list's sort keys): from the size of one huge page on, it comes
// straight from the kernel, aligned to huge pages and marked for them, so
// that filling a hundred thousand entries takes a few dozen page faults
// rather than thousands. Smaller requests go to operator new. Released large
// regions, up to 64 MB of them, are kept for the next request of their size.

#include <cstddef>

namespace topicraft::folder {

class LargeMemory {
public:
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

    // Throws std::bad_alloc.
    static void* allocate(std::size_t bytes);
    // `bytes` as given to allocate().
    static void release(void* p, std::size_t bytes) noexcept;
};

} // namespace topicraft::folder
