#pragma once
// Work that can run beside the caller's: on a thread of its own, or, where
// no thread can be started, when its result is asked for. The future waits
// for the thread when it goes, so nothing the work uses may go first.

#include <future>
#include <system_error>
#include <utility>

namespace topicraft {

template <class Work> auto runBeside(Work work) {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

} // namespace topicraft
