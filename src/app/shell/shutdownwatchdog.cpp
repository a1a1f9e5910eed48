/*
 * Ends the process from a thread of its own: arm() starts it waiting for the limit, and the
 * destructor sets the shared flag under the mutex, wakes the thread and joins it.
 */
#include "app/shell/shutdownwatchdog.h"

#include <unistd.h>

namespace topicraft::app {

ShutdownWatchdog::~ShutdownWatchdog() {
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_disarmed = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ShutdownWatchdog::arm(std::chrono::milliseconds limit) {
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this, limit] {
        std::unique_lock lock(m_mutex);
        // True means disarmed in time; false means the limit passed.
        if (m_wake.wait_for(lock, limit, [this] { return m_disarmed; }))
            return;
        static constexpr char kNote[] = "topicraft: the orderly end took too long; ending now\n";
        (void)!::write(STDERR_FILENO, kNote, sizeof kNote - 1);
        ::_exit(kStalledExitCode);
    });
}

} // namespace topicraft::app
