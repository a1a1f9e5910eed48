#include "core/base/backgroundclose.h"

#include <system_error>
#include <thread>

namespace topicraft::fileio {

void closeInBackground(UniqueFd fd) {
    if (!fd)
        return;
    try {
        std::thread([owned = std::move(fd)]() mutable { owned.reset(); }).detach();
    } catch (const std::system_error&) {
        // The descriptor went with the lambda that could not run; it closed there.
    }
}

} // namespace topicraft::fileio
