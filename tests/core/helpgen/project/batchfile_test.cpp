/*
 * Checks the text that batchFileText builds for running the help compiler, and what writeBatchFile
 * and avoidBatchFile do with the file on disk. The text tests use the fixture's build as it
 * stands; the file tests call onDisk() after the shared set-up and take their expected bytes from
 * batchFileText, so the exact wording is pinned by kHints and the first test.
 */
#include "core/helpgen/project/batchfile.h"
#include "projectfixture.h"

#include <gtest/gtest.h>

namespace topicraft::testing {
namespace {

const std::string kHints =
    "ECHO OFF\r\n"
    "ECHO **** Windows 95 Hint: For auto-closing of this window under Windows\r\n"
    "ECHO 95, please set its 'Close on exit' property. Or, create a _DEFAULT.PIF\r\n"
    "ECHO file under Windows directory for universal auto-close behavior of BAT\r\n"
    "ECHO files.\r\n"
    "ECHO **** Windows 3.1 Hint: You can change behavior of this window by\r\n"
    "ECHO changing _DEFAULT.PIF file under Windows directory.\r\n"
    "\r\n"
    "ECHO .\r\n"
    "ECHO .\r\n";

class BatchFileTest : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        build->compiler.name = "HC31.EXE";
    }
};

TEST_F(BatchFileTest, TheBatchFileChangesToTheFolderAndRunsTheCompiler) {
    EXPECT_EQ(helpgen::batchFileText(*build, true),
              kHints + "REM Changing directory to location of QXN file\r\n"
                       "Z:\r\n"
                       "CD \\help\r\n"
                       "HC31.EXE Z:\\help\\HELP.HPJ\r\n"
                       "ECHO ON\r\n");
    // Without the ERRORLOG entry the compiler's output goes to the log.
    EXPECT_NE(helpgen::batchFileText(*build, false)
                  .find("HC31.EXE Z:\\help\\HELP.HPJ >Z:\\help\\HELP.HPO\r\nECHO ON\r\n"),
              std::string::npos);
}

TEST_F(BatchFileTest, PathsTakeTheirDosFormAndCharacterSet) {
    struct Case {
        const char* folder;
        const char* compiler;
        const char* lines;
    } cases[] = {
        {"/HELP.QXN", "HC31.EXE", "Z:\r\nCD \\\r\nHC31.EXE Z:\\HELP.HPJ\r\n"},
        {"/help/caf\xC3\xA9/HELP.QXN", "/opt/hc/HC31.EXE",
         "Z:\r\nCD \\help\\caf\x82\r\nZ:\\opt\\hc\\HC31.EXE Z:\\help\\caf\x82\\HELP.HPJ\r\n"},
        {"/help/HELP.QXN", "C:\\HC\\HCW.EXE",
         "Z:\r\nCD \\help\r\nC:\\HC\\HCW.EXE Z:\\help\\HELP.HPJ\r\n"},
    };
    // The UTF-8 pair C3 A9 in a folder name becomes the single DOS byte 82. A compiler given as
    // /opt/hc/HC31.EXE becomes Z:\opt\hc\HC31.EXE, while a bare name or one with its own drive
    // stays as it is. For a folder at the root the backslash after CD has to stay, because CD
    // alone just prints the current directory.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        build->paths = helpgen::BuildPaths::forFolder(c.folder, false, "/");
        build->compiler.name = c.compiler;
        const std::string text = helpgen::batchFileText(*build, true);
        // Searching from the end of the REM line through ECHO ON leaves no room for a stray line
        // between the commands.
        EXPECT_NE(text.find(std::string("QXN file\r\n") + c.lines + "ECHO ON\r\n"),
                  std::string::npos)
            << text;
    }
}

class BatchFileOnDiskTest : public BatchFileTest {
protected:
    void SetUp() override {
        BatchFileTest::SetUp();
        onDisk();
    }
};

TEST_F(BatchFileOnDiskTest, JustRunningTheCompilerKeepsTheAuthorsBatchFile) {
    writeFileBytes(build->paths.bat, "edited by hand\r\n");
    build->options.justCompile = true;
    ASSERT_TRUE(helpgen::writeBatchFile(*build, true));
    EXPECT_EQ(readFileBytes(build->paths.bat), "edited by hand\r\n");

    build->options.justCompile = false;
    ASSERT_TRUE(helpgen::writeBatchFile(*build, true));
    EXPECT_EQ(readFileBytes(build->paths.bat), helpgen::batchFileText(*build, true));

    // With justCompile set but no file present there is nothing to keep, so the batch file has to
    // be written after all.
    std::filesystem::remove(build->paths.bat);
    build->options.justCompile = true;
    ASSERT_TRUE(helpgen::writeBatchFile(*build, true));
    EXPECT_EQ(readFileBytes(build->paths.bat), helpgen::batchFileText(*build, true));
}

TEST_F(BatchFileOnDiskTest, AnUnwritableDirectoryFailsWithTheCreateMessage) {
    // The directory "missing" is not created, so the batch file cannot be created in it.
    build->paths = helpgen::BuildPaths::forFolder(dir / "missing" / "HELP.QXN", false, dir.path());
    messages.expect(msg::CantCreateKindFile);
    EXPECT_FALSE(helpgen::writeBatchFile(*build, true));
    // The 27 characters end just after the first letter of the path, since the rest depends on the
    // temporary directory.
    EXPECT_EQ(messages.recorded().back().text.substr(0, 27), "Can not create BAT file: /t");
}

TEST_F(BatchFileOnDiskTest, AWindowsCompilerLeavesNoBatchFile) {
    // An old file is put there first, so that its absence afterwards proves a removal.
    writeFileBytes(build->paths.bat, "old\r\n");
    helpgen::avoidBatchFile(*build);
    EXPECT_FALSE(std::filesystem::exists(build->paths.bat));
}

} // namespace
} // namespace topicraft::testing
