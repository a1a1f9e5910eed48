#include "core/base/termination.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace topicraft {

namespace {

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_wakeFd = -1;

extern "C" void noteTermination(int signal) {
    g_signal = signal;
    if (const int fd = g_wakeFd; fd >= 0) {
        const int saved = errno;
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a request that wakes the reader.
        (void)!::write(fd, &byte, 1);
        errno = saved;
    }
}

} // namespace

void installTerminationHandlers() {
    struct sigaction sa {};
    sa.sa_handler = noteTermination;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a blocking call returns early and the operation polls.
    sa.sa_flags = 0;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &sa, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

int terminationSignal() {
    return g_signal;
}

void clearTerminationRequest() {
    g_signal = 0;
}

void requestTermination(int signal) {
    g_signal = signal;
}

void setTerminationWakeFd(int fd) {
    g_wakeFd = fd;
}

} // namespace topicraft
