// The ways a run of topicraft-cli can end other than by its own doing: output
// that does not arrive, memory that runs out, a request to terminate.
#include "clirunner.h"
#include "folderbytes.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace topicraft::testing;

namespace {

// A folder of `count` small topics and "Big", whose text is `bigText`.
std::string manyTopics(int count, const std::string& bigText = "big\r\n") {
    std::vector<TopicBytes> topics;
    topics.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "T%07d", i);
        topics.push_back({name, "text\r\n", {}});
    }
    topics.push_back({"Big", bigText, {}});
    return folderBytes(9049, 1, topics, newHeader834());
}

int countLines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

} // namespace

TEST(CliOutput, EveryCommandFailsWhenItsOutputCannotBeWritten) {
    TempDir dir;
    // Outputs larger than a stdio buffer, so that writes reach the
    // descriptor while the folder is open.
    const std::string folder = manyTopics(2000, std::string(20000, 'x'));
    writeFileBytes(dir / "f.qxn", folder);
    const std::string f = (dir / "f.qxn").string();
    const std::vector<std::vector<std::string>> commands = {
        {"info", f}, {"list", f}, {"show", f, "Big"}};
    enum Sink { Closed, Full, ClosedPipe };
    for (Sink sink : {Closed, Full, ClosedPipe}) {
        for (const auto& args : commands) {
            CliLaunch launch{args};
            int fd = -1;
            if (sink == Closed) {
                launch.out = CliLaunch::kClosed;
            } else if (sink == Full) {
                fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
            } else {
                int ends[2];
                ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
                close(ends[0]); // the reader is gone before the first byte
                fd = ends[1];
            }
            if (fd >= 0)
                launch.out = fd;
            pid_t pid = startCli(dir, launch);
            if (fd >= 0)
                close(fd);
            CliRun r = waitCli(dir, pid);
            const std::string what = args[0] + " to sink " + std::to_string(sink);
            EXPECT_EQ(r.signal, 0) << what;
            EXPECT_EQ(r.status, 1) << what;
            EXPECT_EQ(r.err.rfind("topicraft-cli: cannot write the output: ", 0), 0u)
                << what << ": " << r.err;
            EXPECT_EQ(countLines(r.err), 1) << r.err;
            // With stdout closed, the folder file must not take its place.
            EXPECT_EQ(readFileBytes(dir / "f.qxn"), folder) << what;
        }
    }
    // The same commands succeed where the output arrives.
    for (const auto& args : commands)
        EXPECT_EQ(cli(dir, args).status, 0) << args[0];
}
