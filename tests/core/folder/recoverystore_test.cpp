// The recovery store on a real disk: entries of processes that are gone come
// back as they were written, the live ones' stay theirs, damage is set
// aside, links are never followed, and a kill in the middle of a write
// leaves the old copy or the new one.
#include "core/folder/recoverystore.h"
#include "faultinjector.h"
#include "tempdir.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace topicraft::folder {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

RecoveryEntry entry(std::string text, std::string topic = "Intro") {
    RecoveryEntry e;
    // Must come before the move below, which may leave topic empty and would then turn a topic
    // into a text file. The owner stays unset, so write has to accept an entry without one.
    e.kind = topic.empty() ? RecoveryEntry::Kind::TextFile : RecoveryEntry::Kind::Topic;
    e.document = "/data/help/MAIN.QXN";
    e.topic = std::move(topic);
    e.text = std::move(text);
    e.savedAt = 1000;
    return e;
}

// Runs `work` in a child process that then ends: what it wrote is what a
// program that was ended leaves behind.
void inGoneProcess(const std::function<void()>& work) {
    // The child leaves through _exit, so no destructor of the copied fixture runs there and the
    // parent keeps its temporary directory. The parent waits for the child because an ended
    // process keeps its pid until it is reaped.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
}

class RecoveryStoreTest : public ::testing::Test {
protected:
    fs::path dir() const { return m_tmp / "config" / "RECOVERY"; }
    RecoveryStore open() const {
        RecoveryStore::Problem problem{};
        RecoveryStore store = RecoveryStore::open(dir(), problem);
        EXPECT_EQ(problem, RecoveryStore::Problem::None);
        return store;
    }
    // Writes entries as a process that then ends; their names in order.
    std::vector<std::string> leaveBehind(const std::vector<RecoveryEntry>& entries) {
        // The child has its own copy of memory, so the names can only come back through a file. It
        // lies beside the store, not in it, where it would count as a stray file.
        const fs::path names = m_tmp / "names";
        inGoneProcess([&] {
            RecoveryStore store = open();
            std::string list;
            for (RecoveryEntry e : entries) {
                e.owner = "set by the writer";
                const std::string name = RecoveryStore::newEntryName();
                // A failed write ends the child before the names file is written, so that run
                // hands no names to the test.
                if (!store.write(name, e))
                    ::_exit(3);
                list += name + "\n";
            }
            writeFileBytes(names, list);
        });
        std::vector<std::string> out;
        std::string all = readFileBytes(names);
        // Each name ends with a newline, so "a\nbc\n" gives "a" from 0 and "bc" from 2; the search
        // from 5 then finds nothing and ends the loop without an empty name.
        for (std::size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
            out.push_back(all.substr(at, nl - at));
        return out;
    }
    // Opens the store afresh on each call, as a program starting up would. A caller that passes no
    // `damaged` states that it expects none, and a damaged entry then fails the test.
    std::vector<RecoveryStore::Listed>
    list(std::vector<RecoveryStore::Damaged>* damaged = nullptr) {
        std::vector<RecoveryStore::Damaged> d;
        auto out = open().leftBehind(d);
        if (damaged)
            *damaged = d;
        else
            EXPECT_TRUE(d.empty());
        return out;
    }

    TempDir m_tmp;
};

TEST_F(RecoveryStoreTest, GivesBackWhatAGoneProcessLeftOldestFirst) {
    RecoveryEntry later = entry("second text");
    later.savedAt = 2000;
    RecoveryEntry earlier = entry("first text", "");
    earlier.document = "/tmp/notes.txt";
    // The later entry is written first, so the order expected below can only come from savedAt
    // (1000 before 2000), not from the order of writing.
    const auto names = leaveBehind({later, earlier});
    ASSERT_EQ(names.size(), 2u);

    const auto listed = list();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, names[1]);
    EXPECT_EQ(listed[0].entry.text, "first text");
    EXPECT_EQ(listed[0].entry.kind, RecoveryEntry::Kind::TextFile);
    EXPECT_EQ(listed[1].entry.text, "second text");
    EXPECT_EQ(listed[1].entry.topic, "Intro");
    EXPECT_EQ(listed[1].entry.document, "/data/help/MAIN.QXN");

    struct stat st {};
    ASSERT_EQ(::stat(dir().c_str(), &st), 0);
    // The entries hold the user's unsaved text, so the directory and the files must be closed to
    // everyone but their owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir() / names[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Discarding one leaves the other for later.
    open().remove(listed[0].name);
    const auto rest = list();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].name, listed[1].name);
}

TEST_F(RecoveryStoreTest, LeavesTheEntriesOfLiveProgramsAlone) {
    RecoveryStore store = open();
    const std::string own = RecoveryStore::newEntryName();
    ASSERT_TRUE(store.write(own, entry("mine")));

    // A second live program with the same store.
    int ready[2], hold[2];
    // `ready` tells the parent that the child's entry is on disk; `hold` keeps the child alive
    // until the parent closes its write end. The child must close its own copy of that end first,
    // or its read would never see the end of the pipe.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(hold[1]);
        // This store is a temporary, gone at the end of the statement, while the process lives on.
        // The entry must still count as live, so it belongs to the process and not to the store
        // object.
        const bool ok = open().write(RecoveryStore::newEntryName(), entry("theirs"));
        char c = ok ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(hold[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    // Neither entry may show up: not the child's, and not "mine", although list() asks through a
    // different store object than the one that wrote it.
    EXPECT_TRUE(list().empty());

    ::close(hold[1]);
    // Closing `hold` ended the child's read; only after this wait is its process really gone.
    // "mine" must stay hidden, which leaves one entry.
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    const auto listed = list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].entry.text, "theirs");
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(hold[0]);
}

TEST_F(RecoveryStoreTest, SetsDamagedEntriesAsideOnceAndKeepsTheSoundOnes) {
    const auto names = leaveBehind({entry("sound"), entry("to be cut"), entry("to be changed")});
    ASSERT_EQ(names.size(), 3u);
    const std::string cut = readFileBytes(dir() / names[1]);
    // The remaining half must still have room for the header and the digest, since the expected
    // defect is Length; a file of 40 bytes is already Short.
    writeFileBytes(dir() / names[1], cut.substr(0, cut.size() / 2));
    std::string changed = readFileBytes(dir() / names[2]);
    // The last 8 bytes are the digest, so this is the fourth byte from the end of the text:
    // "changed" becomes "chaNged". Lengths and fields stay valid, and only the digest can tell.
    changed[changed.size() - 12] ^= 0x20;
    writeFileBytes(dir() / names[2], changed);

    std::vector<RecoveryStore::Damaged> damaged;
    const auto listed = list(&damaged);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].entry.text, "sound");
    ASSERT_EQ(damaged.size(), 2u);
    for (const auto& d : damaged) {
        EXPECT_EQ(d.setAsideAs, d.name + ".damaged");
        EXPECT_TRUE(fs::exists(dir() / d.setAsideAs));
        EXPECT_FALSE(fs::exists(dir() / d.name));
        // The order of the damaged entries is not promised, so the reason is looked up by name.
        EXPECT_EQ(d.defect, d.name == names[1] ? RecoveryEntry::Defect::Length
                                               : RecoveryEntry::Defect::Digest);
    }
    // Told once: the next start finds only the sound entry.
    EXPECT_EQ(list().size(), 1u);
}

TEST_F(RecoveryStoreTest, NeverFollowsALink) {
    const auto names = leaveBehind({entry("the real one")});
    ASSERT_EQ(names.size(), 1u);
    // A link under an entry's name is not read, not set aside, not removed.
    const fs::path elsewhere = m_tmp / "elsewhere.QXR";
    // The link's target is a sound entry of a gone process under its proper name, so following the
    // link would list it. The empty result is therefore due to the link alone.
    fs::rename(dir() / names[0], elsewhere);
    fs::create_symlink(elsewhere, dir() / names[0]);
    std::vector<RecoveryStore::Damaged> damaged;
    EXPECT_TRUE(list(&damaged).empty());
    EXPECT_TRUE(damaged.empty());
    EXPECT_TRUE(fs::is_symlink(dir() / names[0]));

    // Writing under that name replaces the link, never the file it names.
    const std::string before = readFileBytes(elsewhere);
    ASSERT_TRUE(open().write(names[0], entry("new")));
    EXPECT_FALSE(fs::is_symlink(dir() / names[0]));
    EXPECT_EQ(readFileBytes(elsewhere), before);

    // The store itself behind a link, or open to others, is not used.
    const fs::path real = m_tmp / "real";
    fs::create_directory(real);
    ::chmod(real.c_str(), 0700);
    // The directory behind the link has the right mode, so the link is the only ground for
    // refusing it. Below, the same directory is opened by its real path with mode 0755, which
    // leaves the mode as the only ground.
    fs::create_symlink(real, m_tmp / "linked");
    RecoveryStore::Problem problem{};
    EXPECT_FALSE(RecoveryStore::open(m_tmp / "linked", problem));
    EXPECT_EQ(problem, RecoveryStore::Problem::Link);
    ::chmod(real.c_str(), 0755);
    EXPECT_FALSE(RecoveryStore::open(real, problem));
    EXPECT_EQ(problem, RecoveryStore::Problem::Open);
}

TEST_F(RecoveryStoreTest, AFailedWriteKeepsTheOldCopyAndLeavesNothingBehind) {
    RecoveryStore store = open();
    const std::string name = RecoveryStore::newEntryName();
    ASSERT_TRUE(store.write(name, entry("old text")));
    // A failed Write stops while the bytes are going out, a failed Sync once they have been
    // written, so the clean-up is tried at both stages. The faults last as long as the object in
    // the loop body, and the read below is undisturbed.
    for (fileio::Op failing : {fileio::Op::Write, fileio::Op::Sync}) {
        testing::ScriptedFaults faults(
            [failing](fileio::Op op, const fs::path&) { return op == failing ? EIO : 0; });
        EXPECT_FALSE(store.write(name, entry("new text")));
    }
    const auto back = store.read(name);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, "old text");
    std::size_t files = 0;
    // The iterator also gives names that start with a dot, so a leftover temporary would fail both
    // the name check and the count.
    for (const auto& e : fs::directory_iterator(dir())) {
        EXPECT_EQ(e.path().filename().string(), name);
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(RecoveryStoreTest, RefusesToWriteWhatNoReaderWouldTake) {
    RecoveryStore store = open();
    RecoveryEntry nameless = entry("text");
    nameless.topic.clear();
    nameless.kind = RecoveryEntry::Kind::Topic;
    EXPECT_FALSE(store.write(RecoveryStore::newEntryName(), nameless));
    // One name would lead out of the store; the next stays inside and has the right extension, but
    // not the form newEntryName gives.
    EXPECT_FALSE(store.write("../escape.QXR", entry("text")));
    EXPECT_FALSE(store.write("plain-name.QXR", entry("text")));
    EXPECT_TRUE(fs::is_empty(dir()));
}

TEST_F(RecoveryStoreTest, AKillInTheMiddleOfAWriteLeavesTheOldOrTheNewCopy) {
    // The lengths differ as well as the letters, so a new text written over the old one in place
    // would match neither.
    const std::string texts[] = {std::string(300000, 'a'), std::string(200000, 'b')};
    const fs::path nameFile = m_tmp / "name";
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RecoveryStore store = open();
            const std::string name = RecoveryStore::newEntryName();
            if (!store.write(name, entry(texts[0])))
                ::_exit(3);
            // Written only after the first copy is complete, so the parent can take the file's
            // appearance as the sign to start its delay. The loop below has no end; the kill is
            // what stops it.
            writeFileBytes(nameFile, name);
            for (int i = 1;; ++i)
                store.write(name, entry(texts[i % 2]));
        }
        // Wait until the first copy stands, then kill at some instant of
        // the rewrites that follow.
        while (!fs::exists(nameFile))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Between 0 and 19,999 microseconds. The fixed seed repeats the same delays in each run,
        // though where the kill lands still depends on the machine.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        const std::string name = readFileBytes(nameFile);
        // Otherwise the next round would find this file at once and kill its child before the
        // first copy stands.
        fs::remove(nameFile);

        // Called without a place for damaged entries, so a half-written copy under the entry's
        // name fails here too.
        const auto listed = list();
        ASSERT_EQ(listed.size(), 1u) << "round " << round;
        EXPECT_EQ(listed[0].name, name);
        const std::string& got = listed[0].entry.text;
        ASSERT_TRUE(got == texts[0] || got == texts[1]) << "round " << round;
        // The temporary a kill cut off is gone once the store is opened.
        for (const auto& e : fs::directory_iterator(dir()))
            EXPECT_FALSE(e.path().filename().string().starts_with('.'));
        // Each round uses a new name, so an entry left here would break the next round's count of
        // one.
        open().remove(name);
    }
}

} // namespace
} // namespace topicraft::folder
