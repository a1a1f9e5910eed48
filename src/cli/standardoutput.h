#pragma once
// The commands' output on stdout. A command whose output does not arrive
// (stdout closed, a full device, a reader gone) fails: a script must not take
// a cut-off listing for the whole one.

#include <string_view>

namespace topicraft::cli {

// At start, before any file is opened: a closed standard descriptor is held
// by /dev/null (read-only, so that writes to it still fail), because the next
// open() would hand out that number and the folder file would become stdout.
// A closed pipe is a failed write instead of SIGPIPE.
void prepareStandardStreams();

// Writes `bytes` to stdout; false after the message.
bool writeOutput(std::string_view bytes);
// Flushes stdout and checks that everything written arrived; false after the
// message (given once, however many writes failed).
bool finishOutput();

} // namespace topicraft::cli
