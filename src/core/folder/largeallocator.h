#pragma once
// LargeMemory as a standard allocator, for the vectors that hold an open
// folder's large arrays.

#include "core/folder/largememory.h"

#include <cstddef>
#include <new>

namespace topicraft::folder {

template <class T> class LargeAllocator {
public:
    using value_type = T;
    LargeAllocator() = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(LargeMemory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { LargeMemory::release(p, n * sizeof(T)); }

    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

} // namespace topicraft::folder
