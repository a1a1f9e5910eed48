// Kills smart builds of topicraft-cli at random moments, the folder changing
// between builds, and checks after each kill that the next smart build
// writes exactly what a full build of the folder writes: nothing a killed
// build left in the cache is trusted for more than it is.
//
// Run it for longer: TOPICRAFT_SMART_KILLS=500 build/tests/crash/test_smart_kill
// Same kill delays:  TOPICRAFT_CRASH_SEED=<the seed a failure printed>
#include "clirunner.h"
#include "folderbytes.h"
#include "tempdir.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTopics = 1500;
// A kill costs a killed build and a whole one, about half a second under
// the sanitizers.
constexpr int kDefaultKills = 30;
constexpr double kSpread = 1.5;
const char* const kOutputs[] = {"HELP.RTF", "HELP.HPJ", "HELP.BAT", "HELP.INC"};

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

std::string topicName(int i) {
    std::string n = std::to_string(i);
    return "Topic " + std::string(5 - n.size(), '0') + n;
}

// The folders the builds meet: 0 as generated, 1 and 2 with one ordinary
// topic changed, 3 with the help attributes changed (every topic stale).
std::string folderOf(int variant) {
    std::vector<TopicBytes> records;
    std::string attributes;
    for (int i = 0; i < kTopics; i += 100)
        attributes += "HelpTopic \"" + topicName(i) + "\" { Keywords = \"group " +
                      std::to_string(i / 100) + (variant == 3 ? "; changed" : "") + "\" }\r\n";
    records.push_back({"~HelpAttributes", attributes, newRecord36(false, false, 1)});
    for (int i = 0; i < kTopics; ++i) {
        std::string text;
        for (int line = 0; line < 12; ++line)
            text += "Line " + std::to_string(line) + " of " + topicName(i) + ", see [~JUMP " +
                    topicName((i * 7 + line) % kTopics) + "].\r\n";
        if ((variant == 1 && i == 700) || (variant == 2 && i == 1400))
            text = "Changed in folder " + std::to_string(variant) + ".\r\n";
        records.push_back({topicName(i), text, newRecord36(false, false, records.size() + 1)});
    }
    std::string header = newHeader834();
    header.replace(60, 2, word(1));
    return folderBytes(9049, 0, records, header);
}

using Outputs = std::map<std::string, std::string>;

class SmartKill : public ::testing::Test {
protected:
    fs::path folder() const { return m_dir / "HELP.QXN"; }

    // A save replaces the file: a new one under the name.
    void writeVariant(int variant) {
        fs::remove(folder());
        writeFileBytes(folder(), m_folders[variant]);
    }
    CliLaunch launch(bool smart) const {
        CliLaunch l{{"build", "--just-rtf", "--inc", folder().string()}};
        if (smart)
            l.args.push_back("--smart");
        l.env = {"TOPICRAFT_HOME=" + (m_dir / "config").string()};
        return l;
    }
    Outputs outputs() const {
        Outputs o;
        for (const char* name : kOutputs)
            o[name] = fs::exists(m_dir / name) ? readFileBytes(m_dir / name) : "(missing)";
        return o;
    }
    bool buildWhole(bool smart) {
        const CliRun r = cli(m_dir, launch(smart));
        EXPECT_EQ(r.status, 0) << r.err;
        return r.status == 0;
    }

    TempDir m_dir;
    std::string m_folders[4];
};

TEST_F(SmartKill, AfterAKillAtAnyMomentTheNextSmartBuildWritesWhatAFullBuildWrites) {
    const std::uint64_t seed = envNumber("TOPICRAFT_CRASH_SEED", std::random_device{}());
    const int kills = static_cast<int>(envNumber("TOPICRAFT_SMART_KILLS", kDefaultKills));
    SCOPED_TRACE("TOPICRAFT_CRASH_SEED=" + std::to_string(seed));
    std::mt19937_64 random(seed);

    // What a full build writes for each folder, with no cache at all.
    std::vector<Outputs> expected;
    for (int v = 0; v < 4; ++v) {
        m_folders[v] = folderOf(v);
        writeVariant(v);
        ASSERT_TRUE(buildWhole(false));
        expected.push_back(outputs());
    }
    ASSERT_NE(expected[0]["HELP.RTF"], expected[1]["HELP.RTF"]);
    ASSERT_NE(expected[0]["HELP.INC"], "(missing)");

    // How long a smart build takes after a change, to spread the kills over.
    int current = 0;
    writeVariant(current);
    ASSERT_TRUE(buildWhole(true));
    std::vector<double> micros;
    for (int v : {1, 0, 1}) {
        writeVariant(v);
        const auto start = Clock::now();
        ASSERT_TRUE(buildWhole(true));
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        current = v;
    }
    std::sort(micros.begin(), micros.end());
    std::uniform_real_distribution<double> delay(0.0, kSpread * micros[1]);
    std::uniform_int_distribution<int> variant(0, 3);

    int finished = 0;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        const int next = variant(random);
        if (next != current)
            writeVariant(next);
        current = next;
        const pid_t pid = startCli(m_dir, launch(true));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delay(random)));
        ::kill(pid, SIGKILL);
        const CliRun killed = waitCli(m_dir, pid);
        if (killed.signal == 0) {
            ASSERT_EQ(killed.status, 0) << "a build after a kill failed: " << killed.err;
            ++finished;
        }
        // Now and then the folder changes again before the next build.
        if (random() % 2) {
            current = variant(random);
            writeVariant(current);
        }
        ASSERT_TRUE(buildWhole(true));
        const Outputs got = outputs();
        for (const char* name : kOutputs)
            ASSERT_TRUE(got.at(name) == expected[current].at(name))
                << name << " of folder " << current << " differs from a full build's";
    }
    std::cout << "smart build takes " << micros[1] / 1000.0 << " ms; " << kills << " kills, "
              << finished << " builds had finished\n";
    // Kills that all land after the build are no test of it.
    EXPECT_LT(finished, kills);
}

} // namespace
