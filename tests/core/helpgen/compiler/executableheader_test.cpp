/*
 * Checks how a help compiler is recognised as a Windows program from the first bytes of its file.
 * One part feeds built headers straight to isWindowsProgram(). The others write such headers to
 * disk and let isWindowsHelpCompiler() find the file through a process runner, with either the
 * real path search or a fixed answer.
 */
#include "core/helpgen/compiler/executableheader.h"
#include "core/platform/posix/posixprocessrunner.h"
#include "tempdir.h"
#include "testprograms.h"

#include <gtest/gtest.h>
#include <vector>

namespace topicraft::helpgen {
namespace {

using Bytes = std::vector<unsigned char>;

// Stores the low byte first, as these headers do: 0x030A becomes 0A 03. The buffer grows if the
// word would not fit.
void putWord(Bytes& b, std::size_t at, unsigned v) {
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// An MZ header with relocation offset `reloc` and the new header at `at`,
// which begins with `sig` (and, for NE, the expected Windows version `ver`).
Bytes executable(unsigned reloc, unsigned at, const char* sig, unsigned ver = 0x030A,
                 std::size_t newHeaderSize = 64) {
    // The old header takes 64 bytes. The word at 24 is the relocation offset and the one at 60
    // says where the new header begins; its upper half stays zero, so offsets here fit in 16 bits.
    Bytes b(64, 0);
    b[0] = 'M';
    b[1] = 'Z';
    putWord(b, 24, reloc);
    putWord(b, 60, at);
    // Without a signature the file ends after 64 bytes, even if the offset points further. That is
    // how the case with the offset past the end is made.
    if (sig) {
        b.resize(std::max<std::size_t>(b.size(), at + newHeaderSize), 0);
        // A new header of size 1 gets only the first letter, so the signature is cut in half by
        // the end of the file.
        for (std::size_t i = 0; i < 2 && i < newHeaderSize; ++i)
            b[at + i] = static_cast<unsigned char>(sig[i]);
        // The version word fills bytes 62 and 63 of the new header. In a shorter one it is left
        // out, since putWord would lengthen the file again.
        if (newHeaderSize >= 64)
            putWord(b, at + 62, ver);
    }
    return b;
}

TEST(ExecutableHeader, OnlyNewStyleNeAndPeExecutablesAreWindowsPrograms) {
    Bytes dosOnly = executable(0x1E, 0, nullptr);
    // Forty bytes still hold the relocation offset at 24 but end before the offset field at 60.
    Bytes shortFile(dosOnly.begin(), dosOnly.begin() + 40);
    Bytes notMz = executable(0x40, 0x80, "PE");
    notMz[0] = 'Z';
    struct Case {
        const char* what;
        Bytes bytes;
        bool windows;
    } cases[] = {
        {"PE", executable(0x40, 0x80, "PE"), true},
        {"NE for Windows 3.10", executable(0x40, 0x80, "NE"), true},
        {"NE of OS/2 (no Windows version)", executable(0x40, 0x80, "NE", 0), false},
        {"NE cut before its version word", executable(0x40, 0x80, "NE", 0x030A, 10), false},
        {"PE signature, old relocation offset", executable(0x3F, 0x80, "PE"), false},
        {"MZ only", dosOnly, false},
        {"LE (a DOS extender)", executable(0x40, 0x80, "LE"), false},
        {"not MZ", notMz, false},
        {"truncated MZ header", shortFile, false},
        {"new header offset past the end", executable(0x40, 0x4000, nullptr), false},
        {"new header offset at the last byte", executable(0x40, 0x80, "PE", 0, 1), false},
        {"empty", Bytes{}, false},
    };
    // The relocation offset must be at least 0x40: the same PE header is accepted with 0x40 and
    // refused with 0x3F.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExecutableHeader::isWindowsProgram(c.bytes), c.windows);
    }
}

TEST(ExecutableHeader, TheCompilerFileIsFoundAlongThePathAndReadFromDisk) {
    testing::TempDir dir;
    auto write = [&](const char* name, const Bytes& b) {
        testing::writeFileBytes(
            dir / name, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    };
    // The new header far into the file: only its first bytes are read.
    write("HCW.EXE", executable(0x40, 0x9000, "PE"));
    // Differs from HCW.EXE only in its relocation offset, so the refusal below comes from the
    // header and not from the search.
    write("HC31.EXE", executable(0x1E, 0x9000, "PE"));
    write("HCNE.EXE", executable(0x40, 0x200, "NE", 0x0300));
    // The first directory on the path does not exist, so the search has to go on to the second.
    testing::ScopedPath path((dir / "nothing-here").string() + ":" + dir.path().string());

    const platform::PosixProcessRunner runner;
    EXPECT_TRUE(ExecutableHeader::isWindowsHelpCompiler("HCW.EXE", runner));
    // A name with a directory is found without the path. Version 3.00 is enough for an NE file.
    EXPECT_TRUE(ExecutableHeader::isWindowsHelpCompiler((dir / "HCNE.EXE").string(), runner));
    EXPECT_FALSE(ExecutableHeader::isWindowsHelpCompiler("HC31.EXE", runner));
    EXPECT_FALSE(ExecutableHeader::isWindowsHelpCompiler("MISSING.EXE", runner));
    EXPECT_FALSE(ExecutableHeader::isWindowsHelpCompiler((dir / "nothing-here").string(), runner));
}

// The runner decides where a compiler's file is, as it decides where a
// started program comes from: the header read is the file it names, whatever
// PATH holds.
TEST(ExecutableHeader, TheCompilerFileIsTheOneTheProcessRunnerFinds) {
    testing::TempDir dir;
    const Bytes windows = executable(0x40, 0x9000, "PE");
    testing::writeFileBytes(
        dir / "ELSEWHERE.EXE",
        std::string_view(reinterpret_cast<const char*>(windows.data()), windows.size()));
    testing::ScopedPath path((dir / "nothing-here").string());
    struct Runner : platform::PosixProcessRunner {
        std::filesystem::path file;
        std::optional<std::filesystem::path> findProgram(std::string_view name,
                                                         platform::SearchFor kind) const override {
            // Answers only a search for any file. If the compiler were looked up as an executable,
            // nothing would be found and the first check would fail.
            if (name == "HCW.EXE" && kind == platform::SearchFor::AnyFile)
                return file;
            return std::nullopt;
        }
    } runner;
    // The name asked for and the name of the file differ, so the header can only have been read
    // through the runner's answer.
    runner.file = dir / "ELSEWHERE.EXE";
    EXPECT_TRUE(ExecutableHeader::isWindowsHelpCompiler("HCW.EXE", runner));
    EXPECT_FALSE(ExecutableHeader::isWindowsHelpCompiler("OTHER.EXE", runner));
    // The process's PATH alone would not have found it.
    EXPECT_FALSE(
        ExecutableHeader::isWindowsHelpCompiler("ELSEWHERE.EXE", platform::PosixProcessRunner()));
}

} // namespace
} // namespace topicraft::helpgen
