/*
 * Guards the commands' output: the streams are prepared at start, writeOutput() hands bytes to
 * stdio, and finishOutput() finds the failures that show up only at the flush. Both report through
 * outputFailed(), whose flag keeps a second failure silent.
 */
#include "cli/standardoutput.h"

#include "cli/cliapp.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace topicraft::cli {

namespace {

bool g_reported = false;

bool outputFailed(int error) {
    if (!g_reported) {
        g_reported = true;
        std::string text = "cannot write the output";
        if (error) {
            text += ": ";
            text += std::strerror(error);
        }
        fail(text);
    }
    return false;
}

} // namespace

void prepareStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() returns the lowest free number, and the lower ones are normally held by now, so
        // this is usually fd itself and needs no dup2().
        int held = open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

bool writeOutput(std::string_view bytes) {
    if (bytes.empty())
        return true;
    // Cleared so that a short write without an error code adds no stale reason to the message.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        return outputFailed(errno);
    return true;
}

bool finishOutput() {
    errno = 0;
    // ferror() also recalls a write that failed earlier, even when this flush succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return outputFailed(errno);
    return true;
}

} // namespace topicraft::cli
