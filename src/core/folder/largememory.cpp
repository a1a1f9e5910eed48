#include "core/folder/largememory.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace topicraft::folder {

namespace {

std::size_t mappedSize(std::size_t bytes) {
    return (bytes + LargeMemory::kHugePage - 1) / LargeMemory::kHugePage * LargeMemory::kHugePage;
}

} // namespace

void* LargeMemory::allocate(std::size_t bytes) {
    if (bytes < kHugePage)
        return ::operator new(bytes);
    if (bytes > SIZE_MAX - 2 * kHugePage)
        throw std::bad_alloc();
    // One huge page more than needed, to cut an aligned run out of it.
    const std::size_t size = mappedSize(bytes);
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (const std::uintptr_t end = start + size + kHugePage; end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* p = reinterpret_cast<void*>(aligned);
    // Only a hint: without huge pages the memory works the same, page by page.
    ::madvise(p, size, MADV_HUGEPAGE);
    return p;
}

void LargeMemory::release(void* p, std::size_t bytes) noexcept {
    if (!p)
        return;
    if (bytes < kHugePage)
        ::operator delete(p);
    else
        ::munmap(p, mappedSize(bytes));
}

} // namespace topicraft::folder
