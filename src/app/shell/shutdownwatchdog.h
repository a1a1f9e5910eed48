#pragma once
// The last guarantee of an end from outside: once armed, the process ends
// after the given time whatever the program is doing (a stalled close, a
// dialog that would not go), without running anything of the program's.
// The recovery copies are written before it is armed.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace topicraft::app {

class ShutdownWatchdog {
public:
    // The status the process ends with when the watchdog ends it.
    static constexpr int kStalledExitCode = 3;

    ShutdownWatchdog() = default;
    ~ShutdownWatchdog();
    ShutdownWatchdog(const ShutdownWatchdog&) = delete;
    ShutdownWatchdog& operator=(const ShutdownWatchdog&) = delete;

    // Starts the countdown; a second call leaves the first one running.
    void arm(std::chrono::milliseconds limit);
    bool armed() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_disarmed = false;
};

} // namespace topicraft::app
