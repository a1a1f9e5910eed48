#include "core/base/termination.h"

#include <csignal>
#include <initializer_list>

namespace topicraft {

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void noteTermination(int signal) {
    g_signal = signal;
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

} // namespace topicraft
