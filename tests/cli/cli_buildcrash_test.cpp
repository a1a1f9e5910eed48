// Kills help builds of a large folder at random moments and checks after each
// kill that every output is a complete file of one build or the other, never
// a cut-off or mixed one, that the folder is untouched, and at the end that a
// finished build leaves no temporary file of the killed ones behind.
//
// More kills: TOPICRAFT_CRASH_ITERATIONS=1000 build/tests/cli/test_cli
//             --gtest_filter='CrashConsistency.*'
#include "clirunner.h"
#include "folderbytes.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <thread>
#include <unistd.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTopics = 10000;
constexpr int kDefaultKills = 100;
const char* const kOutputs[] = {"BIG.RTF", "BIG.HPJ", "BIG.CNT", "BIG.BAT", "BIG.INC"};

std::string bigFolder() {
    std::vector<TopicBytes> topics;
    topics.push_back({"~CNTFileContents", ":Base BIG.HLP\r\n1 [~JUMP Contents]\r\n", {}});
    topics.push_back({"Contents", "[~IFTAG A]Built with A.[~ELSE]Built with B.[~ENDIF]\r\n", {}});
    for (int i = 0; i < kTopics; ++i)
        topics.push_back({"Topic " + std::to_string(i),
                          "Text of topic " + std::to_string(i) + ", see [~JUMP Contents].\r\n",
                          {}});
    return folderBytes(9049, 0, topics, newHeader834());
}

using Outputs = std::map<std::string, std::string>;

Outputs outputsIn(const fs::path& dir) {
    Outputs o;
    for (const char* name : kOutputs)
        if (fs::exists(dir / name))
            o[name] = readFileBytes(dir / name);
    return o;
}

std::vector<std::string> temporariesIn(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if ((name.starts_with('.') && name.ends_with(".new")) || name.ends_with(".$QX"))
            found.push_back(name);
    }
    return found;
}

} // namespace

TEST(CrashConsistency, AKilledBuildLeavesOldOrNewOutputsAndTheNextBuildNoTemporaries) {
    TempDir dir;
    const fs::path work = dir / "work", tmp = dir / "tmp";
    fs::create_directories(work);
    fs::create_directories(tmp);
    const fs::path folder = work / "BIG.QXN";
    const std::string folderBytes = bigFolder();
    writeFileBytes(folder, folderBytes);
    auto launch = [&](const char* tag) {
        CliLaunch l;
        l.args = {"build", "--just-rtf", "--inc", "--tags", tag, folder.string()};
        l.env = {"TOPICRAFT_HOME=" + (dir / "config").string(), "TMPDIR=" + tmp.string()};
        return l;
    };

    // The two complete states a kill may leave, and how long a build takes.
    Outputs built[2];
    const char* tags[2] = {"A", "B"};
    Clock::duration longest{};
    for (int t : {0, 1, 0, 1}) {
        const auto start = Clock::now();
        CliRun r = cli(dir, launch(tags[t]));
        longest = std::max(longest, Clock::now() - start);
        ASSERT_EQ(r.status, 0) << r.err;
        built[t] = outputsIn(work);
    }
    ASSERT_EQ(built[0].size(), std::size(kOutputs));
    ASSERT_NE(built[0]["BIG.RTF"], built[1]["BIG.RTF"]);

    const char* env = std::getenv("TOPICRAFT_CRASH_ITERATIONS");
    const int kills = env && *env ? std::atoi(env) : kDefaultKills;
    std::mt19937 random(std::random_device{}());
    const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(longest * 12 / 10);
    std::uniform_int_distribution<long long> delay(0, spread.count());
    int finished = 0;
    for (int i = 0; i < kills; ++i) {
        const pid_t pid = startCli(dir, launch(tags[i % 2]));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        const CliRun r = waitCli(dir, pid);
        if (r.signal == 0)
            ++finished;
        for (const auto& [name, bytes] : outputsIn(work))
            EXPECT_TRUE(bytes == built[0][name] || bytes == built[1][name])
                << name << " is neither build's after kill " << i;
        ASSERT_EQ(outputsIn(work).size(), std::size(kOutputs)) << "an output is gone";
        ASSERT_TRUE(readFileBytes(folder) == folderBytes) << "the folder changed";
    }
    EXPECT_LT(finished, kills) << "no build was ever killed";

    CliRun last = cli(dir, launch("A"));
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(outputsIn(work), built[0]);
    EXPECT_EQ(temporariesIn(work), std::vector<std::string>{});
    // Killed runs' scratch directories went when a later run started; the
    // last run removed its own.
    const fs::path scratch = tmp / ("ZESTTEMP-" + std::to_string(getuid()));
    if (fs::exists(scratch)) {
        EXPECT_TRUE(fs::is_empty(scratch)) << "a scratch directory is left";
    }
}
