// The ways a run of topicraft-cli can end other than by its own doing: output
// that does not arrive, memory that runs out, a request to terminate.
#include "clirunner.h"
#include "core/base/ownedtemporary.h"
#include "folderbytes.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TOPICRAFT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOPICRAFT_ASAN 1
#endif
#endif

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

constexpr int kManyTopics = 200000;

// One folder of many topics for the tests of this file that need its size:
// reading it takes a second and some tens of megabytes.
const std::string& largeFolder() {
    static const std::string bytes = manyTopics(kManyTopics);
    return bytes;
}

const char kMessage5[] = "Topicraft Pro Error: Error detected due to possible memory shortage! "
                         "Please try to save your work and exit.\n";

// Whether the child has ended, without collecting it.
// The owner tag that the process `pid` puts into its temporary names.
std::string ownerTagOfPid(pid_t pid) {
    const std::string& ours = topicraft::fileio::ownerTag();
    return ours.substr(0, ours.find('-') + 1) + std::to_string(pid);
}

bool ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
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

// AddressSanitizer reserves terabytes of address space at start, so a limit
// on it ends the program before main; the test runs in builds without it.
TEST(CliOutput, RunningOutOfMemoryIsMessageFiveNeverAnAbort) {
#ifdef TOPICRAFT_ASAN
    GTEST_SKIP() << "RLIMIT_AS does not work under AddressSanitizer";
#else
    TempDir dir;
    writeFileBytes(dir / "small.qxn", manyTopics(2));
    writeFileBytes(dir / "big.qxn", largeFolder());
    constexpr rlim_t kMiB = 1 << 20;
    // The program's libraries (Qt's among them, for the PDF printout) take
    // address space before main: the limits count from the least one at
    // which a small folder lists.
    rlim_t base = 0;
    std::string lastError;
    for (rlim_t mib = 8; mib <= 1024 && base == 0; mib += 8) {
        CliRun small =
            cli(dir, {{"list", (dir / "small.qxn").string()}, CliLaunch::kCapture, {}, mib * kMiB});
        if (small.status == 0)
            base = mib * kMiB;
        else
            lastError = small.err;
    }
    ASSERT_NE(base, 0u) << "no limit leaves room to start: " << lastError;
    CliRun big = cli(dir, {{"list", (dir / "big.qxn").string()}, CliLaunch::kCapture, {}, base});
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.err, kMessage5);
    // Wherever the memory ends (reading, listing, saving, cleaning up), the
    // run fails with message 5 or succeeds in full.
    for (const char* command : {"list", "upgrade"}) {
        for (rlim_t mib = 0; mib <= 56; mib += 8) {
            writeFileBytes(dir / "big.qxn", largeFolder());
            CliRun r = cli(dir, {{command, (dir / "big.qxn").string()},
                                 CliLaunch::kCapture,
                                 {},
                                 base + mib * kMiB});
            const std::string what =
                std::string(command) + " at " + std::to_string(mib) + " MiB above the least";
            EXPECT_EQ(r.signal, 0) << what;
            if (r.status == 1) {
                EXPECT_EQ(r.err, kMessage5) << what;
            } else {
                EXPECT_EQ(r.status, 0) << what << ": " << r.err;
                if (std::string(command) == "list") {
                    EXPECT_EQ(countLines(r.out), kManyTopics + 1) << what;
                }
            }
        }
    }
#endif
}

TEST(CliOutput, TerminationDuringASaveLeavesTheFolderAndNoScratch) {
    TempDir dir;
    const std::filesystem::path tmp = dir / "tmp", folder = dir / "big.qxn";
    std::filesystem::create_directory(tmp);
    const CliLaunch launch{
        {"upgrade", folder.string()}, CliLaunch::kCapture, {"TMPDIR=" + tmp.string()}};
    bool interrupted = false;
    for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
        writeFileBytes(folder, largeFolder());
        std::filesystem::remove(dir / "big.QBK");
        pid_t pid = startCli(dir, launch);
        ASSERT_GT(pid, 0);
        // The temporary file beside the folder shows the save under way.
        const std::filesystem::path temp = dir / ("big." + ownerTagOfPid(pid) + ".$QX");
        while (!std::filesystem::exists(temp) && !ended(pid))
            usleep(200);
        kill(pid, SIGTERM);
        CliRun r = waitCli(dir, pid);
        ASSERT_EQ(r.signal, 0);
        if (r.status == 0)
            continue; // the save was done before the signal came: once more
        interrupted = true;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Topicraft Pro Error: This operation has been canceled.\n");
    }
    ASSERT_TRUE(interrupted) << "every save was done before the signal";
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".$QX") << e.path();
    const auto work = tmp / ("ZESTTEMP-" + std::to_string(getuid()));
    if (std::filesystem::exists(work)) {
        EXPECT_TRUE(std::filesystem::is_empty(work)) << "a scratch directory is left";
    }
    EXPECT_TRUE(readFileBytes(folder) == largeFolder()) << "the folder changed";
    CliRun info = cli(dir, {"info", folder.string()});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("topics: " + std::to_string(kManyTopics + 1)), std::string::npos);
}
