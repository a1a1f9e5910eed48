// Kills a process in the middle of saving a folder, again and again at random
// instants, and checks after each kill that the folder's name holds a complete
// folder: exactly the one before that save or exactly the one it would have
// written, never no file and never a mixture or a cut-off file.
//
// Run it alone:      ctest --test-dir build -R CrashConsistency --output-on-failure
// Run it for longer: TOPICRAFT_CRASH_ITERATIONS=5000 build/tests/crash/test_crash_consistency
// Same kill delays:  TOPICRAFT_CRASH_SEED=<the seed a failure printed>; the timing
//                    of the machine still varies, so a failure may need several runs.
//
// A SIGKILL leaves the page cache intact, so this shows the ordering of the
// renames, not what survives a power cut; that would also need the new file
// and its directory flushed to the disk.
#include "core/folder/folder.h"
#include "folderbytes.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

using namespace topicraft;
using namespace topicraft::testing;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTopics = 20000;
// Each kill costs a child's opening of the folder plus up to one and a half
// saves, about a quarter of a second under the sanitizers: this many keeps
// the run near half a minute and still gives both outcomes many times over.
constexpr int kDefaultIterations = 120;
// Uninterrupted saves that measure the save and prove that the expected new
// state is what a save really produces.
constexpr int kMeasuringSaves = 3;
// Kills are spread over this multiple of the measured save, so that some land
// after the new file has taken the folder's name even when the machine is
// busier than it was while measuring: both outcomes must occur for the run to
// mean anything.
constexpr double kSpread = 1.5;
constexpr int kChildTimeoutMs = 60000;

// (name, text) of every topic, sorted by name.
using State = std::vector<std::pair<std::string, std::string>>;
using Topic = std::pair<std::string, std::string>;

State withTopic(State s, const Topic& t) {
    s.insert(std::lower_bound(s.begin(), s.end(), t), t);
    return s;
}

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

std::string number(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, '0') + s;
}

// The topic the save number `i` adds. Each name sorts before every earlier
// one, so each save moves every other topic's content to a new offset and a
// file mixing old and new bytes cannot pass as either state.
Topic addedTopic(int i) {
    return {"!" + number(9999999 - i, 7), "Added by save " + std::to_string(i) + ".\r\n"};
}

// The saving process, talked to over a socket; killed and reaped on
// destruction if still there, so a failing test leaves no process behind.
class Child {
public:
    Child(const fs::path& folderPath, const fs::path& scratchParent, const Topic& topic) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
            ADD_FAILURE() << "socketpair failed";
            return;
        }
        std::vector<std::string> args = {TOPICRAFT_SAVECHILD,    folderPath.string(),
                                         scratchParent.string(), topic.first,
                                         topic.second,           std::to_string(fds[1])};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << rc;
            ::close(fds[0]);
            m_pid = -1;
            return;
        }
        m_socket = fds[0];
    }
    ~Child() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            reap();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_pid > 0; }
    // Lets the child open the folder and start its save; it answers 'S'.
    char startSave() {
        const char go = 'G';
        if (send(m_socket, &go, 1, MSG_NOSIGNAL) != 1)
            return 0;
        return next();
    }
    // The next byte from the child; 0 once it has gone or after a long silence.
    char next() {
        pollfd p{m_socket, POLLIN, 0};
        char b = 0;
        if (poll(&p, 1, kChildTimeoutMs) != 1 || recv(m_socket, &b, 1, 0) != 1)
            return 0;
        return b;
    }
    void killNow() { kill(m_pid, SIGKILL); }
    // Waits for the child to end; its wait status.
    int reap() {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(m_socket);
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_socket = -1;
};

std::string describe(int status) {
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

bool savedCleanly(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Copies the file under the folder's name, alone, into an empty directory:
// opened there, neither a temporary file nor a backup beside it can stand in
// for it. The copy also lets the next save start while this one is checked.
std::optional<fs::path> snapshot(const fs::path& folderPath, const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(folderPath, ec))) {
        ADD_FAILURE() << "the folder's name " << folderPath << " holds no file";
        return std::nullopt;
    }
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "scratch");
    const fs::path copy = dir / folderPath.filename();
    fs::copy_file(folderPath, copy);
    return copy;
}

// A folder file as a fresh folder reads it: each topic's name from the index
// and its text as the bytes its content range covers.
struct ReadBack {
    std::string bytes;
    std::vector<std::pair<std::string, std::string_view>> topics; // sorted by name
};

bool operator==(const ReadBack& got, const State& want) {
    return std::equal(
        got.topics.begin(), got.topics.end(), want.begin(), want.end(),
        [](const auto& g, const auto& w) { return g.first == w.first && g.second == w.second; });
}

// Null after the failure when the file does not open without a message or a
// topic's range lies outside it. Texts are cut from one read of the bytes,
// not read topic by topic, to keep checking every topic after every kill
// cheap enough.
std::unique_ptr<ReadBack> readBack(const fs::path& copy) {
    ScriptedMessages strict;
    folder::Folder f(copy.parent_path() / "scratch");
    if (!f.open(copy)) {
        ADD_FAILURE() << "the folder file under the folder's name does not open";
        return nullptr;
    }
    auto r = std::make_unique<ReadBack>();
    r->bytes = readFileBytes(copy);
    const std::vector<folder::QzAssociation*> topics = f.index().listTopics();
    r->topics.reserve(topics.size());
    for (const folder::QzAssociation* e : topics) {
        const std::int64_t start = e->value().contentStart();
        const std::int64_t end = e->value().contentEnd();
        if (start < 0 || end < start - 1 || end >= static_cast<std::int64_t>(r->bytes.size())) {
            ADD_FAILURE() << "topic '" << e->name() << "' has no content range in the file";
            return nullptr;
        }
        r->topics.emplace_back(e->name(),
                               std::string_view(r->bytes).substr(start, end + 1 - start));
    }
    // The list order ignores case; these names sort the same either way, so
    // this rarely has work to do.
    if (!std::is_sorted(r->topics.begin(), r->topics.end()))
        std::sort(r->topics.begin(), r->topics.end());
    auto twice =
        std::adjacent_find(r->topics.begin(), r->topics.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; });
    if (twice != r->topics.end())
        ADD_FAILURE() << "the folder lists topic '" << twice->first << "' twice";
    return r;
}

// Where the folder read back differs from a state, for the failure message.
std::string firstDifference(const ReadBack& got, const State& want) {
    auto [g, w] = std::mismatch(
        got.topics.begin(), got.topics.end(), want.begin(), want.end(),
        [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; });
    if (g == got.topics.end() && w == want.end())
        return "no difference";
    if (g == got.topics.end())
        return "topic '" + w->first + "' is missing";
    if (w == want.end() || g->first != w->first)
        return "topic '" + g->first + "' where '" +
               (w == want.end() ? std::string("nothing") : w->first) + "' should be";
    return "topic '" + g->first + "' holds '" + std::string(g->second) + "' instead of '" +
           w->second + "'";
}

class CrashConsistency : public ::testing::Test {
protected:
    fs::path folderPath() const { return m_dir / "crash.qxn"; }
    fs::path scratchParent() const { return m_dir / "scratch"; }
    fs::path inspectDir() const { return m_dir / "inspect"; }

    void SetUp() override {
        fs::create_directories(scratchParent());
        std::vector<TopicBytes> topics;
        topics.reserve(kTopics);
        for (int i = 0; i < kTopics; ++i) {
            std::string name = "Topic " + number(i, 5);
            std::string text = "Text of " + name + ".\r\n";
            m_state.emplace_back(name, text);
            topics.push_back({name, text, {}});
        }
        writeFileBytes(folderPath(), folderBytes(9049, 0, topics, newHeader834()));
    }

    // The folder as it stands now, which must be `want`.
    void expectState(const State& want, const char* after) {
        auto copy = snapshot(folderPath(), inspectDir());
        ASSERT_TRUE(copy);
        auto now = readBack(*copy);
        ASSERT_TRUE(now);
        ASSERT_TRUE(*now == want) << after << ": " << firstDifference(*now, want);
    }

    TempDir m_dir;
    State m_state; // what the folder's name holds
};

TEST_F(CrashConsistency, FolderNameHoldsOldOrNewFolderAfterKillDuringSave) {
    const std::uint64_t seed = envNumber("TOPICRAFT_CRASH_SEED", std::random_device{}());
    const int iterations =
        static_cast<int>(envNumber("TOPICRAFT_CRASH_ITERATIONS", kDefaultIterations));
    const std::string runTrace = "TOPICRAFT_CRASH_SEED=" + std::to_string(seed) +
                                 " TOPICRAFT_CRASH_ITERATIONS=" + std::to_string(iterations);
    SCOPED_TRACE(runTrace);
    std::mt19937_64 random(seed);
    int saves = 0; // numbers the topic each save adds

    ASSERT_NO_FATAL_FAILURE(expectState(m_state, "the generated folder"));

    std::vector<double> saveMicros;
    for (int m = 0; m < kMeasuringSaves; ++m) {
        const Topic topic = addedTopic(saves++);
        Child c(folderPath(), scratchParent(), topic);
        ASSERT_TRUE(c.started());
        ASSERT_EQ(c.startSave(), 'S') << "child: " << describe(c.reap());
        const auto start = Clock::now();
        const char done = c.next();
        const auto took = Clock::now() - start;
        const int status = c.reap();
        ASSERT_TRUE(done == 'D' && savedCleanly(status))
            << "an uninterrupted save failed: " << describe(status);
        saveMicros.push_back(std::chrono::duration<double, std::micro>(took).count());
        m_state = withTopic(std::move(m_state), topic);
        ASSERT_NO_FATAL_FAILURE(expectState(m_state, "an uninterrupted save"));
    }
    std::sort(saveMicros.begin(), saveMicros.end());
    const double saveTime = saveMicros[saveMicros.size() / 2];
    std::uniform_real_distribution<double> delay(0.0, kSpread * saveTime);

    int endedOld = 0;
    int endedNew = 0;
    int finishedBeforeKill = 0;
    // What a kill left is read in the background while the next save runs:
    // reading a folder of this size costs about as much as a save.
    std::future<std::unique_ptr<ReadBack>> pending;
    Topic pendingTopic;
    auto judgePending = [&] {
        auto now = pending.get();
        if (!now)
            return false;
        if (*now == m_state) {
            ++endedOld;
            return true;
        }
        State after = withTopic(m_state, pendingTopic);
        if (*now == after) {
            ++endedNew;
            m_state = std::move(after);
        } else {
            ADD_FAILURE() << "the folder is neither the one before nor the one after the save: "
                             "against the old one "
                          << firstDifference(*now, m_state) << "; against the new one "
                          << firstDifference(*now, after);
            return false;
        }
        return true;
    };

    // The next child is started while the one before runs, and waits: its
    // start-up then costs no time of its own.
    auto spare = std::make_unique<Child>(folderPath(), scratchParent(), addedTopic(saves));
    for (int i = 0; i < iterations; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        const Topic topic = addedTopic(saves++);
        std::unique_ptr<Child> child = std::move(spare);
        Child& c = *child;
        ASSERT_TRUE(c.started());
        spare = std::make_unique<Child>(folderPath(), scratchParent(), addedTopic(saves));
        ASSERT_EQ(c.startSave(), 'S') << "child before its save: " << describe(c.reap());
        std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delay(random)));
        c.killNow();
        const int status = c.reap();
        if (pending.valid()) {
            SCOPED_TRACE("what the kill before left");
            ASSERT_TRUE(judgePending());
        }
        if (WIFEXITED(status)) {
            // The save ran to its end before the kill; a failing save would
            // mean a killed one left something behind that stops the next.
            ASSERT_TRUE(savedCleanly(status)) << "a save after a kill: " << describe(status);
            ++finishedBeforeKill;
        }
        // The killed save may leave its temporary file, the backup and its
        // scratch directory: it never got to clean them up. The next save
        // must overwrite or remove them, and no reader may need them, which
        // the snapshot makes sure of.
        auto copy = snapshot(folderPath(), inspectDir());
        ASSERT_TRUE(copy);
        pending = std::async(std::launch::async,
                             [copy = *copy, trace = runTrace + ", kill " + std::to_string(i)] {
                                 SCOPED_TRACE(trace);
                                 return readBack(copy);
                             });
        pendingTopic = topic;
    }
    if (pending.valid()) {
        SCOPED_TRACE("what the last kill left");
        ASSERT_TRUE(judgePending());
    }

    std::cout << "save of " << kTopics << " topics takes " << saveTime / 1000.0 << " ms; "
              << iterations << " kills: " << endedOld << " left the old folder, " << endedNew
              << " the new one (" << finishedBeforeKill << " saves had finished)\n";
    RecordProperty("endedOld", endedOld);
    RecordProperty("endedNew", endedNew);
    // Kills that all land before the new file takes the name, or all after
    // it, prove nothing.
    EXPECT_GT(endedOld, 0) << "no kill landed before the new file took the folder's name";
    EXPECT_GT(endedNew, 0) << "no kill landed after the new file took the folder's name";
}

} // namespace
