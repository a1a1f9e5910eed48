/*
 * Checks the scan of a help compiler's results file, which reports whether the file could be
 * opened and whether a line in it begins with "Error" or "Warning".
 */
#include "core/helpgen/compiler/compilerresults.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace topicraft::helpgen {
namespace {

TEST(CompilerResults, LinesThatBeginWithErrorOrWarningCountInAnyCase) {
    // "Error" stands 198 characters into the line with no line end before it. A scan that reads
    // long lines in pieces must remember that the next piece still belongs to the same line.
    const std::string longLine =
        std::string(198, 'x') + "Error where a piece begins of a long line\r\n";
    // The text with the NUL byte is built with an explicit length of 10, since a plain literal
    // would end at the NUL and lose the Error line.
    struct Case {
        const char* what;
        std::string text;
        bool errors;
        bool warnings;
    } cases[] = {
        {"clean", "Microsoft (R) Help Compiler\r\nCompiling file GUIDE.RTF\r\n", false, false},
        {"word in the middle", "No error found.\r\n  Error indented\r\nThe warning count: 0\r\n",
         false, false},
        {"error", "Compiling\r\nError P1039: bad topic\r\n", true, false},
        {"WARNING in capitals", "WARNING 4113: unresolved jump\r\n", false, true},
        {"both", "warning 1\nerror 2\n", true, true},
        {"last line without line end", "Compiling\nErrorless? no: Error", true, false},
        {"piece boundary is no line start", longLine, false, false},
        {"a line after a long one", longLine + "Warning: long lines\n", false, true},
        {"NUL bytes", std::string("x\0y\nError\n", 10), true, false},
        {"too short", "Erro\nWarn\n", false, false},
        {"empty", "", false, false},
    };
    testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::writeFileBytes(dir / "R.HPO", c.text);
        const CompilerResults r = CompilerResults::scan(dir / "R.HPO");
        EXPECT_TRUE(r.opened);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.warnings, c.warnings);
    }
    EXPECT_FALSE(CompilerResults::scan(dir / "MISSING.HPO").opened);
    // A directory reads as no bytes, a pipe would wait for a writer: neither
    // is a results file, least of all a clean one.
    std::filesystem::create_directory(dir / "DIR.HPO");
    // The pipe has no writer, so a plain blocking open for reading would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo((dir / "PIPE.HPO").c_str(), 0600), 0);
    for (const char* name : {"DIR.HPO", "PIPE.HPO"})
        EXPECT_FALSE(CompilerResults::scan(dir / name).opened) << name;
}

} // namespace
} // namespace topicraft::helpgen
