#pragma once
// Out of memory has one channel: an operation's boundary catches it, shows
// message 5 once and reports failure. Containers and helpers below the
// boundary let std::bad_alloc pass; they never show messages themselves.

#include "core/base/messageservice.h"

#include <new>
#include <type_traits>

namespace topicraft {

// Runs `operation`; when memory runs out inside it, message 5 and `failed`.
template <class F, class R = std::invoke_result_t<F>> R guardMemory(F&& operation, R failed = R{}) {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        messages().memoryShortage();
        return failed;
    }
}

} // namespace topicraft
