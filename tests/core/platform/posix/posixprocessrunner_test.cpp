/*
 * Runs PosixProcessRunner against real scripts in a temporary directory and checks arguments,
 * working directory, exit codes, start errors and unwatching. The normal path is in runToEnd:
 * start() gives an id, watch() ties a callback to it, and dispatch() is called until that callback
 * has stored the exit code.
 */
#include "core/platform/posix/posixprocessrunner.h"
#include "tempdir.h"
#include "testprograms.h"

#include <gtest/gtest.h>
#include <optional>

namespace topicraft::platform {
namespace {

using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;
using testing::writeScript;

// Starts `request`, watches it and blocks until its exit code arrives.
std::optional<int> runToEnd(PosixProcessRunner& runner, const ProcessRequest& request) {
    const StartResult started = runner.start(request);
    EXPECT_TRUE(started.ok()) << "start code " << started.code;
    // Without a started program there is no id to watch, so the caller gets nullopt to compare
    // with.
    if (!started.ok())
        return std::nullopt;
    std::optional<int> code;
    EXPECT_TRUE(runner.watch(started.id, [&code](int c) { code = c; }));
    // The callback fills code while a blocking dispatch runs; a negative result ends the loop, so
    // an error gives nullopt instead of an endless wait.
    while (!code && runner.dispatch(true) >= 0) {
    }
    return code;
}

TEST(PosixProcessRunner, ArgumentsReachTheProgramUnsplitInItsWorkingDirectory) {
    TempDir dir;
    std::filesystem::create_directory(dir / "work dir");
    // printf writes one line for each argument, so a split argument would add a line to args.txt.
    // The relative file names land in the working directory, which shows where the script ran.
    writeScript(dir / "prog", "pwd > where.txt\nprintf '%s\\n' \"$@\" > args.txt\nexit 3\n");

    PosixProcessRunner runner;
    // Blanks, quotes, a semicolon and a dollar stay inside one argument: no
    // shell ever sees them.
    const ProcessRequest request{
        (dir / "prog").string(), {"/C /R", "a b;echo x", "$HOME", "'q'"}, dir / "work dir"};
    EXPECT_EQ(runToEnd(runner, request), 3);
    EXPECT_EQ(readFileBytes(dir / "work dir" / "args.txt"), "/C /R\na b;echo x\n$HOME\n'q'\n");
    EXPECT_EQ(readFileBytes(dir / "work dir" / "where.txt"),
              std::filesystem::canonical(dir / "work dir").string() + "\n");
}

TEST(PosixProcessRunner, ExitCodesArriveAsTheirLowByte) {
    TempDir dir;
    // A program ended by a signal has no exit code of its own: the script kills itself with signal
    // 9, and 128 + 9 = 137 is expected.
    struct Case {
        const char* body;
        int code;
    } cases[] = {
        {"exit 0\n", 0},
        {"exit 255\n", 255},
        {"kill -9 $$\n", 128 + 9},
    };
    PosixProcessRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        writeScript(dir / "prog", c.body);
        EXPECT_EQ(runToEnd(runner, {(dir / "prog").string(), {}, {}}), c.code);
    }
}

TEST(PosixProcessRunner, FailedStartsGiveTheWindowsCodes) {
    TempDir dir;
    writeFileBytes(dir / "plain.txt", "not a program\n");
    writeFileBytes(dir / "noformat", "no interpreter line\n");
    // With execute permission but no interpreter line the file gets past the access check and
    // fails on its format, unlike plain.txt.
    std::filesystem::permissions(dir / "noformat", std::filesystem::perms(0755));
    writeScript(dir / "prog", "exit 0\n");
    struct Case {
        std::string program;
        std::filesystem::path workingDirectory;
        int code;
    } cases[] = {
        {(dir / "missing").string(), {}, kFileNotFound},
        {"topicraft-no-such-program-anywhere", {}, kFileNotFound},
        {(dir / "plain.txt").string(), {}, kAccessDenied},
        {(dir / "noformat").string(), {}, kBadFormat},
        {(dir / "prog").string(), dir / "no such dir", kPathNotFound},
        {"", {}, kFileNotFound},
    };
    PosixProcessRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const StartResult r = runner.start({c.program, {}, c.workingDirectory});
        EXPECT_EQ(r.code, c.code);
        EXPECT_FALSE(r.ok());
    }
}

TEST(PosixProcessRunner, AnUnwatchedProgramIsCollectedWithoutNotice) {
    TempDir dir;
    writeScript(dir / "prog", "exit 4\n");
    PosixProcessRunner runner;
    const StartResult started = runner.start({(dir / "prog").string(), {}, {}});
    ASSERT_TRUE(started.ok());
    int calls = 0;
    ASSERT_TRUE(runner.watch(started.id, [&calls](int) { ++calls; }));
    runner.unwatch(started.id);
    // Nothing watched: a blocking dispatch returns at once instead of hanging.
    EXPECT_EQ(runner.dispatch(true), 0);
    EXPECT_EQ(calls, 0);
    // Ids that start() did not give out are refused: zero, and one far above the only id issued
    // here.
    EXPECT_FALSE(runner.watch(0, [](int) {}));
    EXPECT_FALSE(runner.watch(started.id + 100, [](int) {}));
}

} // namespace
} // namespace topicraft::platform
