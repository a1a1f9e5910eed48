// Temporary names that tell their owner, and the clean-up that removes only
// what a process that is gone left behind.
#include "core/base/ownedtemporary.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace topicraft;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

std::string boot() {
    const std::string& tag = fileio::ownerTag();
    return tag.substr(0, tag.find('-'));
}

// The id of a process that has ended (and been reaped).
pid_t deadPid() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

void makeOld(const fs::path& p) {
    const struct timeval times[2] = {{1000, 0}, {1000, 0}};
    lutimes(p.c_str(), times);
}

} // namespace

TEST(OwnedTemporary, TheTagNamesThisBootAndProcess) {
    EXPECT_EQ(fileio::ownerTag(), boot() + "-" + std::to_string(getpid()));
    EXPECT_EQ(boot().size(), 8u);
    EXPECT_EQ(fileio::ownerTagOf(".K.RTF.0123abcd-42.new"), "0123abcd-42");
    EXPECT_EQ(fileio::ownerTagOf(".K.RTF.0123abcd-42.Ab3dEf.new"), "0123abcd-42");
    EXPECT_EQ(fileio::ownerTagOf("T.0123abcd-42.$QX"), "0123abcd-42");
    EXPECT_EQ(fileio::ownerTagOf(".K.RTF.new"), "");
    EXPECT_EQ(fileio::ownerTagOf(".K.RTF.0123abcd-.new"), "");
    EXPECT_EQ(fileio::ownerTagOf(".K.RTF.0123abcX-42.new"), "");
}

TEST(OwnedTemporary, OnlyWhatAGoneOwnerLeftIsRemoved) {
    TempDir dir;
    const std::string dead = boot() + "-" + std::to_string(deadPid());
    const std::string live = fileio::ownerTag();
    const std::string parent = boot() + "-" + std::to_string(getppid());
    const std::string otherBoot =
        std::string(boot() == "00000000" ? "11111111" : "00000000") + "-1";
    struct Case {
        std::string name;
        bool old; // last written long before this machine started
        bool removed;
    } cases[] = {
        {".K.RTF." + dead + ".new", false, true},
        {".K.RTF." + dead + ".Ab3dEf.new", false, true},
        {"K." + dead + ".$QX", false, true},
        {".K.RTF." + live + ".new", false, false},
        {".K.RTF." + parent + ".new", false, false},
        {".K.RTF." + otherBoot + ".new", false, false},
        {".H.HPJ." + otherBoot + ".new", true, true},
        {"notes." + dead + ".txt", false, false}, // not a name of ours
        {"visible." + dead + ".new", false, false},
        {".K.RTF.new", true, false}, // no owner to ask
    };
    for (const Case& c : cases) {
        writeFileBytes(dir / c.name, "x");
        if (c.old)
            makeOld(dir / c.name);
    }
    // A link never goes, whatever it is called; nor what it names.
    writeFileBytes(dir / "victim", "keep");
    fs::create_symlink(dir / "victim", dir / (".L." + dead + ".new"));
    // A killed run's scratch directory goes only where directories are asked for.
    const fs::path scratch = dir / (std::string(fileio::kScratchPrefix) + dead + ".aBcDeF");
    fs::create_directory(scratch);
    writeFileBytes(scratch / "T1.TMP", "topic");

    fileio::removeDeadTemporaries(dir.path());
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / (".L." + dead + ".new"))));
    EXPECT_EQ(readFileBytes(dir / "victim"), "keep");
    EXPECT_TRUE(fs::exists(scratch / "T1.TMP"));

    fileio::removeDeadTemporaries(dir.path(), true);
    EXPECT_FALSE(fs::exists(scratch));
}
