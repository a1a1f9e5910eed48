#pragma once
// A request to end the program (SIGTERM, SIGINT, SIGHUP) must not kill it in
// the middle of a save: that would leave the temporary file and the scratch
// directory behind. The handlers only note the request; long operations poll
// it like the Escape key, abandon their work cleanly, and the program ends
// once the operation has returned.
//
// A file size limit (SIGXFSZ) is ignored as well, so that a write beyond it
// fails like a full disk instead of ending the process.

namespace topicraft {

// Installs the handlers; safe to call more than once.
void installTerminationHandlers();
// The signal that asked the program to end, 0 while none did.
int terminationSignal();
inline bool terminationRequested() {
    return terminationSignal() != 0;
}
// Forgets a request (tests).
void clearTerminationRequest();
// Records a request as the handler would (tests, and the app's own quit paths).
void requestTermination(int signal);
// From now on the handler also writes the signal's number, one byte a signal,
// to `fd` (non-blocking; -1: none), so that an event loop waiting on the
// other end of a pipe sees each request at once, nested loops included.
void setTerminationWakeFd(int fd);

} // namespace topicraft
