#include "core/folder/largememory.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace topicraft::folder {

namespace {

// Huge pages from half a huge page on: one fault and a cleared huge page cost
// less than the 256 faults of its small pages. Smaller regions in steps of
// 64 KB.
std::size_t granuleOf(std::size_t bytes) {
    return bytes >= LargeMemory::kHugePage / 2 ? LargeMemory::kHugePage : std::size_t(64) << 10;
}

std::size_t mappedSize(std::size_t bytes) {
    const std::size_t g = granuleOf(bytes);
    return (bytes + g - 1) / g * g;
}

// Released regions kept for the next request of the same size, up to a
// bound: closing a folder and opening the next one (or the same again) then
// finds its pages in place instead of faulting and clearing them anew, as a
// heap would keep them.
constexpr std::size_t kKeptLimit = std::size_t(64) << 20;

struct Region {
    void* p;
    std::size_t size;
};

struct Kept {
    std::mutex lock;
    std::vector<Region> regions;
    std::size_t total = 0;
};

Kept& kept() {
    static Kept k;
    return k;
}

void* takeKept(std::size_t size) {
    Kept& k = kept();
    std::lock_guard<std::mutex> guard(k.lock);
    for (std::size_t i = 0; i < k.regions.size(); ++i)
        if (k.regions[i].size == size) {
            void* p = k.regions[i].p;
            k.regions.erase(k.regions.begin() + static_cast<std::ptrdiff_t>(i));
            k.total -= size;
            return p;
        }
    return nullptr;
}

bool keep(void* p, std::size_t size) noexcept {
    Kept& k = kept();
    std::lock_guard<std::mutex> guard(k.lock);
    if (k.total + size > kKeptLimit)
        return false;
    try {
        k.regions.push_back({p, size});
    } catch (const std::bad_alloc&) {
        return false;
    }
    k.total += size;
    return true;
}

} // namespace

void* LargeMemory::allocate(std::size_t bytes) {
    if (bytes < kMapped)
        return ::operator new(bytes);
    if (bytes > SIZE_MAX - 2 * kHugePage)
        throw std::bad_alloc();
    const std::size_t size = mappedSize(bytes);
    if (void* p = takeKept(size))
        return p;
    const std::size_t g = granuleOf(bytes);
    // One granule more than needed, to cut an aligned run out of it.
    void* raw =
        ::mmap(nullptr, size + g, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + g - 1) & ~(g - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (const std::uintptr_t end = start + size + g; end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* p = reinterpret_cast<void*>(aligned);
    // Only a hint: without huge pages the memory works the same, page by page.
    if (g == kHugePage)
        ::madvise(p, size, MADV_HUGEPAGE);
    return p;
}

void LargeMemory::release(void* p, std::size_t bytes) noexcept {
    if (!p)
        return;
    if (bytes < kMapped)
        ::operator delete(p);
    else if (!keep(p, mappedSize(bytes)))
        ::munmap(p, mappedSize(bytes));
}

} // namespace topicraft::folder
