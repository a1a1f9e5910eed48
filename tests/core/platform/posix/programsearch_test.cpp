/*
 * Looks up names with findProgram in two real directories, a before b on the path. Bare names take
 * the first match that suits the requested kind, so the plain file in a is passed over when an
 * executable is asked for.
 */
#include "core/platform/posix/programsearch.h"
#include "tempdir.h"
#include "testprograms.h"

#include <gtest/gtest.h>

namespace topicraft::platform {
namespace {

using testing::TempDir;
using testing::writeFileBytes;
using testing::writeScript;

TEST(ProgramSearch, BareNamesGoAlongThePathNamesWithADirectoryDoNot) {
    TempDir dir;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    writeFileBytes(dir / "a" / "HCW.EXE", "MZ");             // readable, not executable
    writeScript(dir / "b" / "HCW.EXE", "exit 0\n");          // both
    std::filesystem::create_directories(dir / "a" / "tool"); // a directory is no program
    writeScript(dir / "b" / "tool", "exit 0\n");
    const std::string path = (dir / "a").string() + ":" + (dir / "b").string();

    EXPECT_EQ(findProgram("HCW.EXE", path, SearchFor::AnyFile), dir / "a" / "HCW.EXE");
    EXPECT_EQ(findProgram("HCW.EXE", path, SearchFor::Executable), dir / "b" / "HCW.EXE");
    EXPECT_EQ(findProgram("tool", path, SearchFor::AnyFile), dir / "b" / "tool");
    // Spelling counts down to the case: HCW.EXE is in both directories, yet hcw.exe is not found.
    EXPECT_EQ(findProgram("hcw.exe", path, SearchFor::AnyFile), std::nullopt);
    EXPECT_EQ(findProgram((dir / "a" / "HCW.EXE").string(), "", SearchFor::AnyFile),
              dir / "a" / "HCW.EXE");
    // A name with a directory is looked for just there; the copies on the path do not count.
    EXPECT_EQ(findProgram((dir / "HCW.EXE").string(), path, SearchFor::AnyFile), std::nullopt);
    EXPECT_EQ(findProgram("", path, SearchFor::AnyFile), std::nullopt);
}

} // namespace
} // namespace topicraft::platform
